#include "services/notifications/NotificationPresenter.hpp"

#include <algorithm>

#include "engine/Log.hpp"

namespace services {

std::size_t Utf8CharLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned lead = byte(at);
  if (at >= text.size()) return 0;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

std::string NotificationTextCut(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  constexpr std::string_view ellipsis = "\u2026";
  const std::size_t room = maxBytes > ellipsis.size() ? maxBytes - ellipsis.size() : 0;
  std::size_t end = 0;
  while (end < room) {
    const std::size_t length = std::max<std::size_t>(Utf8CharLength(text, end), 1);
    if (end + length > room) break;
    end += length;
  }
  return std::string(text.substr(0, end)) + std::string(ellipsis);
}

std::string NotificationForLog(const LocalNotificationContent& content) {
  const std::string cut =
      NotificationTextCut(content.title + ": " + content.body, kNotificationLogBytes);
  std::string shown;
  shown.reserve(cut.size() + 2);
  shown += '"';
  for (std::size_t i = 0; i < cut.size();) {
    const std::size_t length = Utf8CharLength(cut, i);
    const auto c = static_cast<unsigned char>(cut[i]);
    if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7f))) {
      shown += '?';
      ++i;
    } else {
      shown.append(cut, i, length);
      i += length;
    }
  }
  shown += '"';
  return shown;
}

void LoggingNotificationPresenter::Show(const LocalNotificationContent& content) {
  engine::Log::Info("Notification " + NotificationForLog(content) +
                    " is due; no notification service runs here, nothing is shown");
}

}  // namespace services
