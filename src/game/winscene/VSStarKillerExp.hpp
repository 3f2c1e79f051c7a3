#pragma once
// A marker component: it has no fields and does nothing.
#include "engine/Component.hpp"

namespace vs {

class VSStarKillerExp : public engine::Component {};

}  // namespace vs
