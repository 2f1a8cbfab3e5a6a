// The window host's input, fed with events made by hand: key bytes, the
// pointer mapped from window points to picture pixels, buttons with the
// focusing click left out, and what the window is asked to do.
#include "platform/hosts/sdl_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/machine.h"
#include "support/harness.h"

namespace iq {
namespace {

SDL_Event KeyDown(SDL_Scancode scancode, uint16_t modifiers = 0, uint8_t repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = modifiers;
  event.key.repeat = repeat;
  return event;
}

SDL_Event KeyEventAt(bool down, SDL_Scancode scancode, uint32_t at_ms, uint8_t repeat = 0) {
  SDL_Event event = KeyDown(scancode, 0, repeat);
  event.type = event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.timestamp = at_ms;
  return event;
}

SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

SDL_Event Motion(int x_pt, int y_pt) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x_pt;
  event.motion.y = y_pt;
  return event;
}

SDL_Event Button(bool down, uint8_t button, uint32_t at_ms, int x_pt = 640, int y_pt = 480) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.type = event.type;
  event.button.button = button;
  event.button.timestamp = at_ms;
  event.button.x = x_pt;
  event.button.y = y_pt;
  return event;
}

SDL_Event Window(uint8_t what, uint32_t at_ms = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  event.window.timestamp = at_ms;
  return event;
}

constexpr WindowMetrics kFirstWindow{1280, 960, 1280, 960, true};

class SdlInputTest : public test::MachineTest {
 protected:
  std::vector<uint8_t> DrainKeys() {
    std::vector<uint8_t> bytes;
    while (PendingKeyBytes() > 0) bytes.push_back(ReadKey());
    return bytes;
  }

  MachineView machine;
  SdlInput input;
};

TEST_F(SdlInputTest, KeysBecomeKeyBytes) {
  input.Handle(KeyDown(SDL_SCANCODE_UP), kFirstWindow, machine);
  input.Handle(KeyDown(SDL_SCANCODE_A), kFirstWindow, machine);  // the letter comes as text
  input.Handle(Text("a"), kFirstWindow, machine);
  input.Handle(KeyDown(SDL_SCANCODE_RETURN), kFirstWindow, machine);
  input.Handle(Text("N\xc4\x8d"), kFirstWindow, machine);  // N and a letter with no key byte
  input.Handle(KeyDown(SDL_SCANCODE_ESCAPE), kFirstWindow, machine);
  EXPECT_EQ(DrainKeys(), (std::vector<uint8_t>{0, 72, 'a', 13, 'N', 27}));
}

// The period keyboard's typematic: the first repeat 500 ms after the press,
// then one each 92 ms (10.9 a second), until the key is released; the window
// system's own repeats give nothing.
TEST_F(SdlInputTest, HeldKeyRepeatsAsThePeriodKeyboard) {
  const std::vector<uint8_t> up = {0, kScanUp};
  input.Handle(KeyEventAt(true, SDL_SCANCODE_UP, 1000), kFirstWindow, machine);
  EXPECT_EQ(DrainKeys(), up);
  struct Step {
    uint32_t now_ms;
    int repeats;
  };
  const Step steps[] = {{1499, 0}, {1500, 1}, {1591, 0}, {1592, 1}, {1592 + 3 * 92, 3}};
  for (const Step& step : steps) {
    input.Tick(step.now_ms, machine);
    std::vector<uint8_t> expected;
    for (int i = 0; i < step.repeats; ++i) expected.insert(expected.end(), up.begin(), up.end());
    EXPECT_EQ(DrainKeys(), expected) << "at " << step.now_ms << " ms";
  }
  input.Handle(KeyEventAt(true, SDL_SCANCODE_UP, 1900, 1), kFirstWindow, machine);
  EXPECT_EQ(PendingKeyBytes(), 0u) << "the window system's repeat";
  input.Handle(KeyEventAt(false, SDL_SCANCODE_UP, 1950), kFirstWindow, machine);
  input.Tick(5000, machine);
  EXPECT_EQ(PendingKeyBytes(), 0u) << "released";
}

TEST_F(SdlInputTest, HeldCharacterRepeatsItsText) {
  input.Handle(KeyEventAt(true, SDL_SCANCODE_A, 0), kFirstWindow, machine);
  input.Handle(Text("a"), kFirstWindow, machine);
  input.Handle(KeyEventAt(true, SDL_SCANCODE_A, 40, 1), kFirstWindow,
               machine);  // the desktop repeats
  input.Handle(Text("a"), kFirstWindow, machine);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'a'});
  input.Tick(500, machine);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'a'});
  // A second key takes over; the first no longer repeats.
  input.Handle(KeyEventAt(true, SDL_SCANCODE_N, 550), kFirstWindow, machine);
  input.Handle(Text("n"), kFirstWindow, machine);
  input.Tick(1050, machine);
  EXPECT_EQ(DrainKeys(), (std::vector<uint8_t>{'n', 'n'}));
  // Releasing the first key does not stop the second.
  input.Handle(KeyEventAt(false, SDL_SCANCODE_A, 1060), kFirstWindow, machine);
  input.Tick(1142, machine);
  EXPECT_EQ(DrainKeys(), std::vector<uint8_t>{'n'});
}

TEST_F(SdlInputTest, NoRepeatAfterFocusLossOrForTheFullscreenKey) {
  input.Handle(KeyEventAt(true, SDL_SCANCODE_DOWN, 0), kFirstWindow, machine);
  input.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST), kFirstWindow, machine);
  DrainKeys();
  input.Tick(2000, machine);
  EXPECT_EQ(PendingKeyBytes(), 0u) << "focus lost";
  input.Handle(KeyEventAt(true, SDL_SCANCODE_F11, 3000), kFirstWindow, machine);
  input.Tick(5000, machine);
  EXPECT_EQ(PendingKeyBytes(), 0u) << "F11 held";
  // A long stall gives one repeat, not a burst.
  input.Handle(KeyEventAt(true, SDL_SCANCODE_LEFT, 6000), kFirstWindow, machine);
  DrainKeys();
  input.Tick(20000, machine);
  EXPECT_EQ(DrainKeys(), (std::vector<uint8_t>{0, kScanLeft}));
}

TEST_F(SdlInputTest, FullscreenKeysOnlyAskTheWindow) {
  EXPECT_TRUE(input.Handle(KeyDown(SDL_SCANCODE_RETURN, KMOD_LALT), kFirstWindow, machine)
                  .toggle_fullscreen);
  EXPECT_TRUE(input.Handle(KeyDown(SDL_SCANCODE_F11), kFirstWindow, machine).toggle_fullscreen);
  // A held key repeats; the window toggles once.
  EXPECT_FALSE(
      input.Handle(KeyDown(SDL_SCANCODE_F11, 0, 1), kFirstWindow, machine).toggle_fullscreen);
  EXPECT_FALSE(input.Handle(KeyDown(SDL_SCANCODE_RETURN), kFirstWindow, machine).toggle_fullscreen);
  EXPECT_EQ(DrainKeys(), (std::vector<uint8_t>{13}));
}

TEST_F(SdlInputTest, PointerMapsOntoThePicture) {
  struct Case {
    WindowMetrics metrics;
    int x_pt, y_pt;
    int expected_x, expected_y;
  };
  const Case cases[] = {
      {kFirstWindow, 640, 480, 320, 175},
      {kFirstWindow, 0, 0, 0, 0},
      {kFirstWindow, 1279, 959, 639, 349},
      {kFirstWindow, 5000, -20, 639, 0},                   // outside the window: clamped
      {{1920, 1080, 1920, 1080, true}, 100, 540, 0, 175},  // in the bar left of the picture
      {{1920, 1080, 1920, 1080, true}, 241, 0, 0, 0},
      {{960, 540, 1920, 1080, true}, 480, 270, 320, 175},  // HiDPI: two pixels a point
      {{960, 540, 1920, 1080, true}, 839, 539, 639, 349},
  };
  for (const Case& c : cases) {
    input.Handle(Motion(c.x_pt, c.y_pt), c.metrics, machine);
    EXPECT_EQ(Pointer().x, c.expected_x) << c.x_pt << "," << c.y_pt;
    EXPECT_EQ(Pointer().y, c.expected_y) << c.x_pt << "," << c.y_pt;
  }
}

TEST_F(SdlInputTest, SystemPointerHiddenOverThePictureOnly) {
  const WindowMetrics wide{1920, 1080, 1920, 1080, true};  // picture from x 240 to 1679
  EXPECT_EQ(input.Handle(Motion(960, 500), wide, machine).system_cursor_visible, false);
  EXPECT_EQ(input.Handle(Motion(970, 510), wide, machine).system_cursor_visible, std::nullopt);
  EXPECT_EQ(input.Handle(Motion(100, 510), wide, machine).system_cursor_visible, true);
  EXPECT_EQ(input.Handle(Motion(90, 510), wide, machine).system_cursor_visible, std::nullopt);
  EXPECT_EQ(input.Handle(Motion(240, 510), wide, machine).system_cursor_visible, false);
  EXPECT_EQ(input.Handle(Window(SDL_WINDOWEVENT_LEAVE), wide, machine).system_cursor_visible, true);
  EXPECT_EQ(input.Handle(Window(SDL_WINDOWEVENT_LEAVE), wide, machine).system_cursor_visible,
            std::nullopt);
}

TEST_F(SdlInputTest, ButtonsAreHeldAndReleased) {
  input.Handle(Button(true, SDL_BUTTON_LEFT, 5000, 1279, 0), kFirstWindow, machine);
  EXPECT_EQ(Pointer().buttons, 1);
  EXPECT_EQ(Pointer().x, 639);  // a press also moves the pointer to where it happened
  input.Handle(Button(true, SDL_BUTTON_RIGHT, 5010), kFirstWindow, machine);
  EXPECT_EQ(Pointer().buttons, 3);
  input.Handle(Button(false, SDL_BUTTON_LEFT, 5020), kFirstWindow, machine);
  EXPECT_EQ(Pointer().buttons, 2);
  input.Handle(Button(true, SDL_BUTTON_MIDDLE, 5030), kFirstWindow, machine);
  EXPECT_EQ(Pointer().buttons, 6);
  input.Handle(Button(true, SDL_BUTTON_X1, 5040), kFirstWindow, machine);  // no such button then
  EXPECT_EQ(Pointer().buttons, 6);
}

TEST_F(SdlInputTest, TheClickThatFocusesTheWindowIsNotThePrograms) {
  // Focus arrives, then the click that brought it.
  input.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED, 1000), kFirstWindow, machine);
  input.Handle(Button(true, SDL_BUTTON_LEFT, 1040), kFirstWindow, machine);
  EXPECT_EQ(Pointer().buttons, 0);
  input.Handle(Button(true, SDL_BUTTON_RIGHT, 1600), kFirstWindow,
               machine);  // a later click counts
  EXPECT_EQ(Pointer().buttons, 2);
  input.Handle(Button(false, SDL_BUTTON_LEFT, 1700), kFirstWindow,
               machine);  // the focusing release
  EXPECT_EQ(Pointer().buttons, 2);
  input.Handle(Button(true, SDL_BUTTON_LEFT, 1800), kFirstWindow, machine);
  EXPECT_EQ(Pointer().buttons, 3);

  // The click arrives while the window does not have focus yet.
  WindowMetrics unfocused = kFirstWindow;
  unfocused.focused = false;
  input.Handle(Button(false, SDL_BUTTON_LEFT, 1900), kFirstWindow, machine);
  input.Handle(Button(false, SDL_BUTTON_RIGHT, 1900), kFirstWindow, machine);
  input.Handle(Button(true, SDL_BUTTON_LEFT, 3000), unfocused, machine);
  EXPECT_EQ(Pointer().buttons, 0);
  input.Handle(Button(false, SDL_BUTTON_LEFT, 3100), kFirstWindow, machine);
  input.Handle(Button(true, SDL_BUTTON_LEFT, 3200), kFirstWindow, machine);
  EXPECT_EQ(Pointer().buttons, 1);
}

TEST_F(SdlInputTest, WindowRequests) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(input.Handle(quit, kFirstWindow, machine).quit);
  for (const uint8_t what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN,
                             SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
    EXPECT_TRUE(input.Handle(Window(what), kFirstWindow, machine).redraw) << int{what};
  }
  const WindowRequests motion = input.Handle(Motion(1, 1), kFirstWindow, machine);
  EXPECT_FALSE(motion.quit || motion.redraw || motion.toggle_fullscreen);
}

}  // namespace
}  // namespace iq
