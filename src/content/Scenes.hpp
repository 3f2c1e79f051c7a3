#pragma once
// The scenes an editor would hold, registered with the engine by name.
namespace content {

// The scene the game opens first.
const char* FirstSceneName();
// Registers every scene; safe to call again (a name is simply registered anew).
void RegisterScenes();

}  // namespace content
