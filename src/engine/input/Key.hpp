#pragma once
// The game's key codes and key events. A printable key is its character (lower case); every
// other key is its USB HID usage with bit 30 set. Recordings store these numbers, so they
// never change.
#include <cstdint>

namespace engine {

namespace key_code {
constexpr std::int32_t Usage(std::int32_t usage) { return usage | (1 << 30); }
}  // namespace key_code

enum class Key : std::int32_t {
  Unknown = 0,
  Backspace = '\b',
  Tab = '\t',
  Return = '\r',
  Escape = '\x1b',
  Space = ' ',
  Quote = '\'',
  Comma = ',',
  Minus = '-',
  Period = '.',
  Slash = '/',
  Num0 = '0',
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Semicolon = ';',
  Equals = '=',
  LeftBracket = '[',
  Backslash = '\\',
  RightBracket = ']',
  Backquote = '`',
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = '\x7f',
  CapsLock = key_code::Usage(57),
  F1 = key_code::Usage(58),
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  PrintScreen = key_code::Usage(70),
  ScrollLock = key_code::Usage(71),
  Pause = key_code::Usage(72),
  Insert = key_code::Usage(73),
  Home = key_code::Usage(74),
  PageUp = key_code::Usage(75),
  End = key_code::Usage(77),
  PageDown = key_code::Usage(78),
  Right = key_code::Usage(79),
  Left = key_code::Usage(80),
  Down = key_code::Usage(81),
  Up = key_code::Usage(82),
  KeypadEnter = key_code::Usage(88),
  LeftCtrl = key_code::Usage(224),
  LeftShift = key_code::Usage(225),
  LeftAlt = key_code::Usage(226),
  LeftMeta = key_code::Usage(227),
  RightCtrl = key_code::Usage(228),
  RightShift = key_code::Usage(229),
  RightAlt = key_code::Usage(230),
  RightMeta = key_code::Usage(231),
};

// The letter or digit key for a character ('a'..'z', 'A'..'Z', '0'..'9'); Unknown otherwise.
constexpr Key KeyOfCharacter(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<Key>(c);
  return Key::Unknown;
}

struct KeyEvent {
  Key key = Key::Unknown;
  bool down = true;
  double time = -1;  // seconds; negative when injecting: stamped when queued
};

}  // namespace engine
