/*
 * Turns the gameplay enumerations into log names, array indices, display colours and symbols.
 * Every conversion is a pure function of its argument and shares no state. A value outside the
 * enumerators, such as a bad cast, falls out of the switch and reaches ThrowUnexpectedEnum, so no
 * caller receives a made-up default. The two symbol text functions go through VSColorSymbolOf,
 * which alone decides which shape belongs to which colour.
 */
#include "game/gameplay/GameplayTypes.hpp"

#include "engine/UnexpectedEnum.hpp"

namespace vs {

std::string_view GameplayStateName(GameplayState state) {
  switch (state) {
    case GameplayState::Null:
      return "Null";
    case GameplayState::Lobby:
      return "Lobby";
    case GameplayState::GenerationLevel:
      return "GenerationLevel";
    case GameplayState::Game:
      return "Game";
    case GameplayState::Boss:
      return "Boss";
    case GameplayState::Pause:
      return "Pause";
    case GameplayState::Win:
      return "Win";
    case GameplayState::Lose:
      return "Lose";
  }
  // Placed after the switch instead of in a default case, so compilers that check enum switches
  // can still warn when a new state has no name here.
  engine::ThrowUnexpectedEnum("GameplayState", static_cast<std::int32_t>(state));
}

std::string_view VSColorName(VSColor color) {
  switch (color) {
    case VSColor::Blue:
      return "Blue";
    case VSColor::Yellow:
      return "Yellow";
    case VSColor::Red:
      return "Red";
  }
  engine::ThrowUnexpectedEnum("VSColor", static_cast<std::int32_t>(color));
}

std::string_view VectorDragName(VectorDrag drag) {
  switch (drag) {
    case VectorDrag::Up:
      return "Up";
    case VectorDrag::Down:
      return "Down";
    case VectorDrag::Left:
      return "Left";
    case VectorDrag::Right:
      return "Right";
  }
  engine::ThrowUnexpectedEnum("VectorDrag", static_cast<std::int32_t>(drag));
}

int ColorIndex(VSColor color) {
  // The check has to come before the cast: a raw value of 3 or -1 would otherwise become an index
  // outside a three-entry lane array.
  if (!IsValidColor(color))
    engine::ThrowUnexpectedEnum("VSColor", static_cast<std::int32_t>(color));
  return static_cast<int>(color);
}

engine::Color VSColorValue(VSColor color) {
  switch (color) {
    case VSColor::Blue:
      return engine::Color::FromRgb(0x2f7bff);
    case VSColor::Yellow:
      return engine::Color::FromRgb(0xffd21f);
    case VSColor::Red:
      return engine::Color::FromRgb(0xf0323c);
  }
  engine::ThrowUnexpectedEnum("VSColor", static_cast<std::int32_t>(color));
}

VSColorSymbol VSColorSymbolOf(VSColor color) {
  switch (color) {
    case VSColor::Blue:
      return VSColorSymbol::Circle;
    case VSColor::Yellow:
      return VSColorSymbol::Triangle;
    case VSColor::Red:
      return VSColorSymbol::Square;
  }
  engine::ThrowUnexpectedEnum("VSColor", static_cast<std::int32_t>(color));
}

std::string_view VSColorSymbolName(VSColor color) {
  // Switching on the symbol keeps the words tied to the shape: Yellow becomes Triangle, then
  // "triangle". Giving a colour another shape in VSColorSymbolOf changes this word and the glyph
  // with it.
  switch (VSColorSymbolOf(color)) {
    case VSColorSymbol::Circle:
      return "circle";
    case VSColorSymbol::Triangle:
      return "triangle";
    case VSColorSymbol::Square:
      return "square";
  }
  engine::ThrowUnexpectedEnum("VSColorSymbol", static_cast<std::int32_t>(color));
}

std::string_view VSColorSymbolGlyph(VSColor color) {
  switch (VSColorSymbolOf(color)) {
    case VSColorSymbol::Circle:
      return "\u25CF";
    case VSColorSymbol::Triangle:
      return "\u25B2";
    case VSColorSymbol::Square:
      return "\u25A0";
  }
  engine::ThrowUnexpectedEnum("VSColorSymbol", static_cast<std::int32_t>(color));
}

}  // namespace vs
