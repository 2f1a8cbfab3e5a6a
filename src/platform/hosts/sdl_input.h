// The window host's input: SDL events delivered to the machine as the period
// keyboard and mouse driver would see them, and what the window itself must
// do in answer (close, go fullscreen, redraw, show or hide the system
// pointer). Needs no window, so it is tested with events made by hand.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace iq {

// The window as the pointer mapping needs it, read by the host at each event.
struct WindowMetrics {
  int window_w_pt = 0;  // SDL's window size, in the points mouse events use
  int window_h_pt = 0;
  int output_w_px = 0;  // the renderer's output, in pixels (HiDPI: more)
  int output_h_px = 0;
  bool focused = true;  // the window has keyboard focus
};

// What an event asks of the window.
struct WindowRequests {
  bool quit = false;                          // the window was closed
  bool toggle_fullscreen = false;             // Alt+Enter or F11
  bool redraw = false;                        // shown, exposed or resized: present again
  std::optional<bool> system_cursor_visible;  // the pointer crossed the picture's edge
};

class SdlInput {
 public:
  // Delivers `event` to the machine and says what the window must do.
  WindowRequests Handle(const SDL_Event& event, const WindowMetrics& metrics);

 private:
  void HandleKey(const SDL_KeyboardEvent& key, WindowRequests& requests);
  void HandleButton(const SDL_MouseButtonEvent& button, const WindowMetrics& metrics);
  void HandleWindowEvent(const SDL_WindowEvent& window_event, WindowRequests& requests);
  void MovePointer(int x_pt, int y_pt, const WindowMetrics& metrics, WindowRequests& requests);

  uint16_t buttons_ = 0;            // the buttons the program sees down
  uint16_t swallowed_buttons_ = 0;  // pressed by the focusing click; their release is ignored
  std::optional<uint32_t> focus_gained_ms_;  // SDL ticks of the last focus gain
  bool system_cursor_visible_ = true;
};

}  // namespace iq
