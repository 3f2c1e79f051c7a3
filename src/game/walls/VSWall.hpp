#pragma once
// A marker component: tells walls apart in the scene, nothing more.
#include "engine/Component.hpp"

namespace vs {

class VSWall : public engine::Component {};

}  // namespace vs
