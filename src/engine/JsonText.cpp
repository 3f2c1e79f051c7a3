#include "engine/JsonText.hpp"

#include <algorithm>

namespace engine::json {

int NestingDepth(std::string_view text, bool comments) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      const std::size_t end = text.find('\n', i);
      i = end == std::string_view::npos ? text.size() : end;
    } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> ParseText(std::string_view text, std::string& problem, bool comments,
                                        int maxNesting) {
  if (NestingDepth(text, comments) > maxNesting) {
    problem = "nested deeper than " + std::to_string(maxNesting) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text, nullptr, true, comments);
  } catch (const nlohmann::json::exception& error) {
    // The parser's message without its "[json.exception.parse_error.101] " tag.
    std::string_view what = error.what();
    if (auto tagEnd = what.find("] ");
        what.starts_with("[json.exception") && tagEnd != std::string_view::npos)
      what.remove_prefix(tagEnd + 2);
    problem = "not JSON: " + std::string(what);
    return std::nullopt;
  }
}

}  // namespace engine::json
