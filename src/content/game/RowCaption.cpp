/*
 * Writes the caption once, at Start, so moving the row later leaves its number unchanged.
 */
#include "content/game/RowCaption.hpp"

#include "engine/Transform.hpp"
#include "engine/ui/Text.hpp"

namespace content::game {

void RowCaption::Start() {
  if (text) text->text = prefix + std::to_string(GetTransform().GetSiblingIndex() + 1);
}

}  // namespace content::game
