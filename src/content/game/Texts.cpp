/*
 * Gives content code one entry to the game's language lookup.
 */
#include "content/game/Texts.hpp"

#include "game/ui/VSLanguage.hpp"

namespace content::game {

std::string Tr(std::string_view english) { return vs::VSLanguage::Tr(english); }

}  // namespace content::game
