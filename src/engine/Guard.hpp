#pragma once
// The engine calls game code at many points; an error thrown there is logged with where it
// happened and the frame goes on, as a player's game must.
#include <exception>
#include <string>
#include <utility>

#include "engine/Log.hpp"

namespace engine {

template <class F>
void Guarded(const char* where, const std::string& who, F&& f) {
  try {
    std::forward<F>(f)();
  } catch (const std::exception& e) {
    Log::Error(std::string("Error in ") + where + (who.empty() ? "" : " of " + who) + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("Error in ") + where + (who.empty() ? "" : " of " + who) + ": unknown error");
  }
}

}  // namespace engine
