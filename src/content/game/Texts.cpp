#include "content/game/Texts.hpp"

namespace content::game {

std::string Tr(std::string_view english) { return std::string(english); }

}  // namespace content::game
