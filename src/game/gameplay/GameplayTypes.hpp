#pragma once
// The game's shared enumerations: the gameplay state, the three colours and the drag
// directions. Each colour also carries a symbol (circle, triangle, square) so that towers,
// walls, portals and shots can be told apart without telling the colours apart.
#include <cstdint>
#include <string_view>

#include "engine/Math.hpp"

namespace vs {

enum class GameplayState : std::int32_t {
  Null = 0,
  Lobby = 1,
  GenerationLevel = 2,
  Game = 3,
  Boss = 4,
  Pause = 5,
  Win = 6,
  Lose = 7,
};

enum class VSColor : std::int32_t {
  Blue = 0,
  Yellow = 1,
  Red = 2,
};

enum class VectorDrag : std::int32_t {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
};

// The shape shown beside a colour.
enum class VSColorSymbol : std::int32_t {
  Circle = 0,
  Triangle = 1,
  Square = 2,
};

// Three lanes side by side: one tank, one tower and one colour to each.
inline constexpr int kLaneCount = 3;

// Names as the log shows them ("Lobby", "Blue"); an unknown value throws std::out_of_range.
std::string_view GameplayStateName(GameplayState state);
std::string_view VSColorName(VSColor color);
std::string_view VectorDragName(VectorDrag drag);

// Whether a raw value is one of the three colours.
constexpr bool IsValidColor(VSColor color) {
  return static_cast<std::int32_t>(color) >= 0 && static_cast<std::int32_t>(color) < kLaneCount;
}
// 0, 1, 2 for Blue, Yellow, Red (array index); throws std::out_of_range for anything else.
int ColorIndex(VSColor color);

// The strong, distinct colour of each lane colour (towers, walls, portals, shots).
engine::Color VSColorValue(VSColor color);
// Circle for blue, triangle for yellow, square for red.
VSColorSymbol VSColorSymbolOf(VSColor color);
// "circle", "triangle", "square".
std::string_view VSColorSymbolName(VSColor color);
// The symbol as one glyph for labels ("●", "▲", "■"; DejaVu Sans has all three).
std::string_view VSColorSymbolGlyph(VSColor color);

}  // namespace vs
