// No password, query or fragment survives in a logged address. The input is split at new lines
// into scheme, user information, host, path, query and fragment; the address built from them
// must be logged as exactly scheme://[***@]host/path, whatever bytes the pieces hold. The raw
// input is also logged as given, and must come out short and printable.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/UrlForLog.hpp"

namespace {

using engine::UrlForLog;

void Require(bool holds, const char* what, const std::string& url, const std::string& logged) {
  if (holds) return;
  std::fprintf(stderr, "scrubber broken: %s\n  address: %s\n  logged:  %s\n", what, url.c_str(),
               logged.c_str());
  std::abort();
}

std::string Without(std::string_view text, std::string_view banned) {
  std::string out;
  for (char c : text)
    if (banned.find(c) == std::string_view::npos) out += c;
  return out;
}

std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return text;
}

void CheckPrintableAndShort(const std::string& url, const std::string& logged) {
  Require(logged.size() <= engine::kUrlForLogMaxLength, "too long", url, logged);
  for (char c : logged)
    Require(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f,
            "unprintable byte", url, logged);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string raw(input);
  CheckPrintableAndShort(raw, UrlForLog(raw));

  std::vector<std::string_view> parts;
  while (parts.size() < 6) {
    auto end = input.find('\n');
    parts.push_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  parts.resize(6);
  // A scheme is a letter and then letters, digits, '+', '-' or '.'.
  std::string scheme = "h";
  for (char c : parts[0])
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')
      scheme += c;
  // The user information may hold anything but the characters that end an authority.
  const std::string user = Without(parts[1], "/?#");
  const bool hasUser = !parts[1].empty();
  const std::string host = Without(parts[2], "@/?#");
  const std::string path = parts[3].empty() ? "" : "/" + Without(parts[3], "?#");
  const std::string query(parts[4]);
  const std::string fragment(parts[5]);

  std::string url = scheme + "://" + (hasUser ? user + "@" : "") + host + path;
  if (!query.empty()) url += "?" + query;
  if (!fragment.empty()) url += "#" + fragment;
  std::string expected = scheme + "://" + (hasUser ? "***@" : "") + host + path;
  if (expected.size() > engine::kUrlForLogMaxLength) expected.resize(engine::kUrlForLogMaxLength);
  expected = Printable(expected);

  const std::string logged = UrlForLog(url);
  CheckPrintableAndShort(url, logged);
  Require(logged == expected, "not scheme://[***@]host/path", url, logged);
  return 0;
}
