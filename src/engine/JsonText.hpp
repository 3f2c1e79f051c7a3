#pragma once
// JSON text from outside the program (settings assets, the store's lists, recordings, answers
// from a server) is parsed here and nowhere else, so every reader has the same bound on how
// deep arrays and objects may nest: copying, printing and freeing a parsed document recurse
// once per level, and a file of a few thousand brackets would otherwise run the stack out.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// Far deeper than anything the game writes or authors (a few levels), far below what the stack
// holds even in a sanitised build.
inline constexpr int kMaxNesting = 64;

// The deepest nesting of arrays and objects in text, counted outside strings (and outside
// comments when they are allowed). Unbalanced text counts as far as it goes.
int NestingDepth(std::string_view text, bool comments = false);

// The document in text, or nullopt with problem saying what was wrong: "not JSON: …", or
// "nested deeper than 64 levels" (checked before anything is parsed).
std::optional<nlohmann::json> ParseText(std::string_view text, std::string& problem,
                                        bool comments = false, int maxNesting = kMaxNesting);

}  // namespace engine::json
