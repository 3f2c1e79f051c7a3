#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/EnumNames.hpp"
#include "engine/UnexpectedEnum.hpp"

enum class EnumTableTestPiece { Rook = 1, Knight = 4 };

template <>
struct engine::EnumNames<EnumTableTestPiece> {
  static constexpr std::string_view type = "Piece";
  static constexpr engine::EnumName<EnumTableTestPiece> entries[] = {
      {EnumTableTestPiece::Rook, "Rook"}, {EnumTableTestPiece::Knight, "Knight"}};
};

namespace {

TEST(UnexpectedEnumTest, TheErrorNamesTheTypeTheValueAndTheParameter) {
  struct Case {
    const char* type;
    long long value;
    const char* parameter;
    const char* message;
  };
  for (const Case& c : {
           Case{"VSColor", 7, "", "VSColor value out of range: 7"},
           Case{"DamageFrom", -1, "from", "DamageFrom value out of range: -1 (parameter \"from\")"},
       }) {
    try {
      engine::ThrowUnexpectedEnum(c.type, c.value, c.parameter);
      ADD_FAILURE() << "no throw for " << c.type;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// A table has holes: only the values it lists have names, every other one is an error.
TEST(UnexpectedEnumTest, TheNameTableNamesItsValuesAndRefusesTheRest) {
  using Piece = EnumTableTestPiece;
  EXPECT_EQ(engine::NameOf(Piece::Knight), "Knight");
  EXPECT_EQ(engine::FindName(static_cast<Piece>(2)), "");
  EXPECT_THROW(
      {
        try {
          engine::NameOf(static_cast<Piece>(2), "piece");
        } catch (const std::out_of_range& e) {
          EXPECT_STREQ(e.what(), "Piece value out of range: 2 (parameter \"piece\")");
          throw;
        }
      },
      std::out_of_range);
  static constexpr engine::EnumEntry<Piece, int> kMoves[] = {{Piece::Rook, 14}, {Piece::Knight, 8}};
  EXPECT_EQ(engine::EnumLookup("Piece", Piece::Rook, kMoves), 14);
  EXPECT_THROW(engine::EnumLookup("Piece", static_cast<Piece>(0), kMoves), std::out_of_range);
}

}  // namespace
