#pragma once
// A marker component: it has no fields and does nothing.
#include "engine/Component.hpp"

namespace vs {

class VSStartKiller : public engine::Component {};

}  // namespace vs
