#pragma once
// Addresses are written to the log as UrlForLog gives them, never as they stand: a user name
// and password, an API key in the query or a token in the fragment have no place in a log.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kUrlForLogMaxLength = 200;

// The address with everything before the last '@' of its authority shown as "***", the query
// and the fragment left out, and every byte that is not printable ASCII shown as '?' (so the
// line stays one line); at most kUrlForLogMaxLength characters. What is masked is decided on
// the address as given, before any byte is replaced or cut.
std::string UrlForLog(std::string_view url);

}  // namespace engine
