#pragma once
// The window the game is shown in: its place on the desktop and fullscreen. What happens to it
// (focus, minimising, the close button) reaches the engine as WindowEvents.
namespace engine {

// The window's outer frame on the desktop and the size of its inside, in desktop pixels.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

enum class WindowEvent { FocusLost, FocusGained, Minimised, Restored, CloseRequested };

// Focus lost or minimised pauses the game, focus back or restored resumes it, and the close
// button asks the engine to stop (the current engine; nothing without one).
void DeliverWindowEvent(WindowEvent event);

class Window {
 public:
  virtual ~Window() = default;
  // Borderless fullscreen with bars round the logical screen, or back to the window.
  virtual bool Fullscreen() const = 0;
  virtual void ToggleFullscreen() = 0;
  virtual WindowPlace Place() const = 0;
  virtual void SetSize(int width, int height) = 0;
  // Whether a point of the desktop lies on one of its displays now.
  virtual bool OnADisplay(int x, int y) const = 0;
  virtual void SetPosition(int x, int y) = 0;
};

}  // namespace engine
