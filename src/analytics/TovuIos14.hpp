#pragma once
// The place of the tracking-authorization request on iOS; on the desktop it has nothing to do.
#include "core/TovuSingleton.hpp"

namespace tovu {

class TovuIos14 : public TovuSingleton<TovuIos14> {};

}  // namespace tovu
