#include "engine/UrlForLog.hpp"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool IsScheme(std::string_view text) {
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

std::string UrlForLog(std::string_view url) {
  // Without a scheme the text is taken as starting with its authority, so "user:pw@host"
  // (or anything that only looks like a scheme) is masked all the same.
  std::size_t start = 0;
  if (auto separator = url.find("://");
      separator != std::string_view::npos && IsScheme(url.substr(0, separator)))
    start = separator + 3;
  const std::size_t authorityEnd = std::min(url.find_first_of("/?#", start), url.size());
  const std::size_t queryStart = std::min(url.find_first_of("?#", authorityEnd), url.size());
  std::string_view authority = url.substr(start, authorityEnd - start);

  std::string kept;
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    kept.append(url.substr(0, start));
    kept.append("***");
    kept.append(url.substr(start + at, queryStart - start - at));
  } else {
    kept.append(url.substr(0, queryStart));
  }
  if (kept.size() > kUrlForLogMaxLength) kept.resize(kUrlForLogMaxLength);
  for (char& c : kept)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return kept;
}

}  // namespace engine
