// iqtest in a browser tab: the same program on the web host. The page
// (web/index.html) loads this module with the data files in the current
// directory of its file system, feeds it input and shows how it ended; for
// its touch buttons, its spoken text and its end message it asks which
// screen is up and what it shows (program/page_view.h).
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "platform/hosts/web_host.h"
#include "platform/screen_kind.h"
#include "program/main_program.h"
#include "program/page_view.h"
#include "state/program_state.h"

// Tells the page that another screen is up (it then asks which).
EM_JS(void, iq_js_screen_changed, (), {
  if (Module.iqtestScreenChanged) Module.iqtestScreenChanged();
});

namespace {

// Texts handed to the page stay valid until the next call.
const char* Handed(std::string text) {
  static std::string handed;
  handed = std::move(text);
  return handed.c_str();
}

}  // namespace

extern "C" {

// The number of the question being asked, 0 before the first.
EMSCRIPTEN_KEEPALIVE int iq_web_question_number() { return iq::state.questionNumber; }

// The screen that is up, by name: "title", "age", "question", "quit",
// "summary", "categories", "menu", "busy" (a wipe: no screen takes keys) or
// "none".
EMSCRIPTEN_KEEPALIVE const char* iq_web_screen() {
  return iq::ScreenKindName(iq::CurrentScreen()).data();
}

// What the screen shows, in Czech words (UTF-8); empty while busy.
EMSCRIPTEN_KEEPALIVE const char* iq_web_screen_words() {
  return Handed(iq::ScreenWords(iq::CurrentScreen()));
}

// The run's result in words, once the summary has been shown.
EMSCRIPTEN_KEEPALIVE const char* iq_web_result_words() { return Handed(iq::ResultWords()); }

// A touch tap at pixel (x, y) of the canvas: what the screen takes from a tap
// on the picture, as keys or as a click there. Returns 1 when it did anything.
EMSCRIPTEN_KEEPALIVE int iq_web_tap(int canvas_x_px, int canvas_y_px) {
  const iq::PicturePoint point = iq::CanvasToPicture(canvas_x_px, canvas_y_px);
  if (!point.inside) return 0;
  const iq::TapAction action = iq::TapOn(iq::CurrentScreen(), point.x_px, point.y_px);
  switch (action.what) {
    case iq::TapAction::What::kKeys:
      iq::PushKeys(action.keys);
      return 1;
    case iq::TapAction::What::kClick:
      iq::TapAt(point.x_px, point.y_px);
      return 1;
    case iq::TapAction::What::kNothing:
      break;
  }
  return 0;
}

}  // extern "C"

int main() {
  iq::WebHost host;
  iq::SetScreenObserver([](iq::ScreenKind) { iq_js_screen_changed(); });
  const int exit_code = iq::RunProgram(host);
  host.ProgramEnded(exit_code);
  return exit_code;
}
