#include "game/gameplay/GameplayTypes.hpp"

#include <cstdint>

#include "engine/EnumNames.hpp"
#include "engine/UnexpectedEnum.hpp"

// The names of the enumerations this file names.
template <>
struct engine::EnumNames<vs::GameplayState> {
  static constexpr std::string_view type = "GameplayState";
  static constexpr engine::EnumName<vs::GameplayState> entries[] = {
      {vs::GameplayState::Null, "Null"},
      {vs::GameplayState::Lobby, "Lobby"},
      {vs::GameplayState::GenerationLevel, "GenerationLevel"},
      {vs::GameplayState::Game, "Game"},
      {vs::GameplayState::Boss, "Boss"},
      {vs::GameplayState::Pause, "Pause"},
      {vs::GameplayState::Win, "Win"},
      {vs::GameplayState::Lose, "Lose"},
  };
};

template <>
struct engine::EnumNames<vs::VSColor> {
  static constexpr std::string_view type = "VSColor";
  static constexpr engine::EnumName<vs::VSColor> entries[] = {
      {vs::VSColor::Blue, "Blue"},
      {vs::VSColor::Yellow, "Yellow"},
      {vs::VSColor::Red, "Red"},
  };
};

template <>
struct engine::EnumNames<vs::VectorDrag> {
  static constexpr std::string_view type = "VectorDrag";
  static constexpr engine::EnumName<vs::VectorDrag> entries[] = {
      {vs::VectorDrag::Up, "Up"},
      {vs::VectorDrag::Down, "Down"},
      {vs::VectorDrag::Left, "Left"},
      {vs::VectorDrag::Right, "Right"},
  };
};

namespace vs {

std::string_view GameplayStateName(GameplayState state) { return engine::NameOf(state); }

std::string_view VSColorName(VSColor color) { return engine::NameOf(color); }

std::string_view VectorDragName(VectorDrag drag) { return engine::NameOf(drag); }

int ColorIndex(VSColor color) {
  // The check has to come before the cast: a raw value of 3 or -1 would otherwise become an index
  // outside a three-entry lane array.
  if (!IsValidColor(color))
    engine::ThrowUnexpectedEnum("VSColor", static_cast<std::int32_t>(color));
  return static_cast<int>(color);
}

namespace {

// A tower colour's paint, shape and the shape's name and glyph.
struct ColorLook {
  std::uint32_t rgb;
  VSColorSymbol symbol;
  std::string_view symbolName;
  std::string_view glyph;
};
constexpr engine::EnumEntry<VSColor, ColorLook> kColorLooks[] = {
    {VSColor::Blue, {0x2f7bff, VSColorSymbol::Circle, "circle", "\u25CF"}},
    {VSColor::Yellow, {0xffd21f, VSColorSymbol::Triangle, "triangle", "\u25B2"}},
    {VSColor::Red, {0xf0323c, VSColorSymbol::Square, "square", "\u25A0"}},
};

const ColorLook& LookOf(VSColor color) { return engine::EnumLookup("VSColor", color, kColorLooks); }

}  // namespace

engine::Color VSColorValue(VSColor color) { return engine::Color::FromRgb(LookOf(color).rgb); }

VSColorSymbol VSColorSymbolOf(VSColor color) { return LookOf(color).symbol; }

std::string_view VSColorSymbolName(VSColor color) { return LookOf(color).symbolName; }

std::string_view VSColorSymbolGlyph(VSColor color) { return LookOf(color).glyph; }

}  // namespace vs
