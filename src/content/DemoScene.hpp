#pragma once
// The demo scene "demo": coloured boxes on a track, a number hanging over a wall, texts, a
// button that counts its clicks, gauges half filled and a minimap camera. It shows what the
// renderer and the UI can do on their own, apart from the game (`--scene demo` opens it).
namespace content {

inline constexpr const char* kDemoSceneName = "demo";

// Registers the scene builder (once; later calls do nothing).
void RegisterDemoScene();

}  // namespace content
