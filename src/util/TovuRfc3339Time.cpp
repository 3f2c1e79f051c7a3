#include "util/TovuRfc3339Time.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace tovu {

namespace {

// Reads exactly count decimal digits at pos.
bool ReadRfcDigits(std::string_view text, std::size_t& pos, std::size_t count,
                   std::int64_t& value) {
  // The length is checked before any character is read. On failure pos stays where it was, but
  // value may already hold the digits read so far.
  if (pos + count > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  return true;
}

// A zone at pos: "Z", "+hh:mm" or "-hh:mm", or nothing at all (then the text is UTC).
bool ReadRfcZone(std::string_view text, std::size_t& pos, std::int64_t& offsetMinutes) {
  offsetMinutes = 0;
  if (pos >= text.size()) return true;
  if (text[pos] == 'Z') {
    ++pos;
    return true;
  }
  // Any other character is left unread and still counts as "no zone"; the check for leftover text
  // at the end of TryParseExact refuses it.
  if (text[pos] != '+' && text[pos] != '-') return true;
  const bool negative = text[pos] == '-';
  // Reads on a copy, so pos moves only when the whole zone has been accepted.
  std::size_t at = pos + 1;
  std::int64_t hours = 0, minutes = 0;
  if (!ReadRfcDigits(text, at, 2, hours) || at >= text.size() || text[at] != ':') return false;
  ++at;
  if (!ReadRfcDigits(text, at, 2, minutes) || hours > 14 || minutes > 59) return false;
  // Offsets end at 14:00 exactly: "+14:00" passes, "+14:01" does not.
  if (hours == 14 && minutes > 0) return false;
  // The sign covers hours and minutes together: "-03:30" gives -(3 * 60 + 30) = -210.
  offsetMinutes = (negative ? -1 : 1) * (hours * 60 + minutes);
  pos = at;
  return true;
}

// Writes an offset as sign, hours and minutes; seconds of the offset are dropped. For -12600 s the
// minutes are 210, so the digits are 0, 3, 3, 0 and the text "-03:30".
std::string ZoneText(std::chrono::seconds offset) {
  const bool negative = offset < std::chrono::seconds(0);
  const long long minutes = std::llabs(static_cast<long long>(offset.count())) / 60;
  char buf[8];
  buf[0] = negative ? '-' : '+';
  buf[1] = static_cast<char>('0' + minutes / 600 % 10);
  buf[2] = static_cast<char>('0' + minutes / 60 % 10);
  buf[3] = ':';
  buf[4] = static_cast<char>('0' + minutes % 60 / 10);
  buf[5] = static_cast<char>('0' + minutes % 10);
  // The buffer has no terminating zero, so the length is given.
  return std::string(buf, 6);
}

}  // namespace

const std::array<std::string_view, 10>& TovuRfc3339Time::DateTimePatterns() {
  static const std::array<std::string_view, 10> rfc3339Formats = {
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK", "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffffK",
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffK",   "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffK",
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffK",     "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffK",
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fK",       "yyyy'-'MM'-'dd'T'HH':'mm':'ssK",
      "yyyy'-'MM'-'dd HH':'mm':'ss'Z'",           "yyyy'-'MM'-'dd'T'HH':'mm':'ss",
  };
  return rfc3339Formats;
}

std::string TovuRfc3339Time::ToRfc3339(const DateTime& dateTime) {
  if (dateTime.ticks == DateTime::MinValue().ticks) return std::string(MinRfc339Value);
  const auto wall = std::chrono::floor<std::chrono::seconds>(dateTime.SinceEpoch());
  std::string out = TovuTime::FormatWallTime(wall, 'T');
  switch (dateTime.kind) {
    case DateTimeKind::Utc:
      out += 'Z';
      break;
    case DateTimeKind::Local: {
      // The offset the zone has at that moment; a reading the clocks skipped is written as the
      // reading it stands for, the gap's length later.
      const DateTime::Ticks utc = TovuTime::LocalToUtc(dateTime.SinceEpoch());
      const std::chrono::seconds offset = TovuTime::LocalOffsetAt(utc);
      const auto shown = std::chrono::floor<std::chrono::seconds>(utc + offset);
      out = TovuTime::FormatWallTime(shown, 'T') + ZoneText(offset);
      break;
    }
    case DateTimeKind::Unspecified:
      break;
  }
  return out;
}

bool TovuRfc3339Time::TryParseExact(std::string_view text, std::string_view pattern,
                                    DateTime& utc) {
  std::int64_t year = -1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
  std::int64_t offsetMinutes = 0;
  std::size_t pos = 0, p = 0;
  while (p < pattern.size()) {
    const char c = pattern[p];
    std::size_t run = 1;
    while (p + run < pattern.size() && pattern[p + run] == c) ++run;
    if (c == '\'') {
      const std::size_t close = pattern.find('\'', p + 1);
      if (close == std::string_view::npos) return false;
      const std::string_view literal = pattern.substr(p + 1, close - p - 1);
      if (text.substr(pos, literal.size()) != literal) return false;
      pos += literal.size();
      p = close + 1;
      continue;
    }
    bool ok = true;
    switch (c) {
      case 'y':
        ok = ReadRfcDigits(text, pos, run, year);
        break;
      case 'M':
        ok = ReadRfcDigits(text, pos, run, month);
        break;
      case 'd':
        ok = ReadRfcDigits(text, pos, run, day);
        break;
      case 'H':
        ok = ReadRfcDigits(text, pos, run, hour);
        break;
      case 'm':
        ok = ReadRfcDigits(text, pos, run, minute);
        break;
      case 's':
        ok = ReadRfcDigits(text, pos, run, second);
        break;
      case 'f': {
        ok = run <= 7 && ReadRfcDigits(text, pos, run, fraction);
        for (std::size_t i = run; i < 7; ++i) fraction *= 10;  // to ticks
        break;
      }
      case 'K':
        ok = run == 1 && ReadRfcZone(text, pos, offsetMinutes);
        break;
      default:
        for (std::size_t i = 0; i < run && ok; ++i, ++pos) ok = pos < text.size() && text[pos] == c;
        break;
    }
    if (!ok) return false;
    p += run;
  }
  if (pos != text.size() || year < 1 || year > 9999) return false;
  const std::chrono::year_month_day ymd{std::chrono::year{static_cast<int>(year)},
                                        std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) return false;
  const auto wall = std::chrono::duration_cast<DateTime::Ticks>(
                        std::chrono::sys_days{ymd}.time_since_epoch() + std::chrono::hours(hour) +
                        std::chrono::minutes(minute) + std::chrono::seconds(second)) +
                    DateTime::Ticks(fraction);
  const auto moment =
      wall - std::chrono::duration_cast<DateTime::Ticks>(std::chrono::minutes(offsetMinutes));
  const std::int64_t ticks = moment.count() + DateTime::UnixEpochTicks;
  if (ticks < 0 || ticks > DateTime::MaxTicks) return false;
  utc = DateTime{ticks, DateTimeKind::Utc};
  return true;
}

bool TovuRfc3339Time::TryParseRfc3339(std::string_view text, DateTime& result) {
  // Set before the first return, so every failure path leaves the current time.
  result = TovuTime::LocalNow();
  if (text.empty()) return false;
  DateTime utc;
  for (std::string_view pattern : DateTimePatterns()) {
    if (!TryParseExact(text, pattern, utc)) continue;
    result = utc.ToLocalTime();
    return true;
  }
  return false;
}

}  // namespace tovu
