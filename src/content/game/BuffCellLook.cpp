/*
 * Runs once per cell: Start takes the buff from the VSBuffUI found among its children, tints the
 * gauge and writes the caption. The buff has to be assigned before Start, since a cell without one
 * returns early and is not retried here.
 */
#include "content/game/BuffCellLook.hpp"

#include <string>

#include "content/game/GameUiKit.hpp"
#include "content/game/Texts.hpp"
#include "engine/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSBuffUI.hpp"

namespace content::game {

namespace {
const char* Caption(vs::VSMyBuff::TypeBuff kind) {
  switch (kind) {
    case vs::VSMyBuff::TypeBuff::SpeedFire:
      return "SPEED";
    case vs::VSMyBuff::TypeBuff::BustDamage:
      return "POWER";
    case vs::VSMyBuff::TypeBuff::TimeDilation:
      return "SLOW";
    case vs::VSMyBuff::TypeBuff::StarKiller:
      return "STAR";
  }
  // A kind outside the four gives an empty string, not null, so the std::string built from it
  // stays valid.
  return "";
}
}  // namespace

void BuffCellLook::Start() {
  const auto* cell = Owner().GetComponentInChildren<vs::VSBuffUI>(true);
  if (!cell || !cell->mybuff) return;
  const vs::VSBuff& buff = *cell->mybuff;
  if (gauge && buff.color) gauge->color = buff.color->color;
  if (caption) {
    std::string english = Caption(buff.TypeBuff);
    if (buff.TypeUseBuff == vs::VSMyBuff::TypeUseBuff::Passive) english += " \u2605";
    // A passive buff's cell outlives the level: its caption follows a change of language.
    if (auto* follow = caption->Owner().GetComponent<FollowLanguage>()) {
      // The untranslated text is stored, star included, so it can be translated again later.
      follow->english = english;
      follow->Apply();
    } else {
      caption->text = Tr(english);
    }
  }
}

}  // namespace content::game
