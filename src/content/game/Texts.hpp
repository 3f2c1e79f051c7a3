#pragma once
// The player-facing texts in the chosen language. Every text the player reads is written in
// English in the code and looked up here; the translations live in the JSON tables under
// assets/resources/texts/, one table per feature, each an object of "English": "translation".
#include <string>
#include <string_view>

namespace content::game {

// The text in the player's language; the English text itself where no translation exists.
// Format texts ("DAY {0}") are looked up before their arguments are filled in.
std::string Tr(std::string_view english);

}  // namespace content::game
