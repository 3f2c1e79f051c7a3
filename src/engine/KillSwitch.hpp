#pragma once
// A hook for the kill soaks (scripts/soak-purchase): with VARDO_KILL_AT=NAME:STEP in the
// environment the game kills itself with SIGKILL, as a crash or a power cut would stop it, the
// first time the flow NAME reaches STEP. Unset, as it is for every player, nothing happens.
//
// The purchase flow ("purchase") has four steps:
//   1  the player said Buy; the store has not kept the transaction yet
//   2  the store kept the transaction (it is paid for); the game has not heard of it
//   3  the processors delivered it; delivery and confirmation are not saved yet
//   4  delivery and confirmation are saved; the shop is not refreshed yet
#include <string_view>

namespace engine {

void KillSwitchReached(std::string_view flow, int step);

}  // namespace engine
