#pragma once
// The engine calls game code at many points; an error thrown there is logged with where it
// happened and the frame goes on, as a player's game must.
#include <exception>
#include <string>
#include <utility>

#include "engine/Log.hpp"

namespace engine {

// `who` is only asked for when something went wrong, so the happy path costs nothing.
template <class Who, class F>
void Guarded(const char* where, Who&& who, F&& f) {
  auto report = [&](const char* what) {
    std::string name = who();
    Log::Error(std::string("Error in ") + where + (name.empty() ? "" : " of " + name) + ": " +
               what);
  };
  try {
    std::forward<F>(f)();
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown error");
  }
}

}  // namespace engine
