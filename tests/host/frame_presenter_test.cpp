// The frame presenter on the real machine: what it owes, and that its
// partial presents add up to the picture scaled whole, pointer included,
// after any drawing, pointer moves and output sizes.
#include "platform/hosts/frame_presenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/graphics.h"
#include "platform/hosts/pointer_image.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "support/harness.h"

namespace iq {
namespace {

TEST(PackColor, PutsTheChannelsWhereEachOutputWantsThem) {
  const Rgb c{0x12, 0x34, 0x56};
  EXPECT_EQ(PackColor(c, PixelOrder::kArgb), 0xFF123456u);
  EXPECT_EQ(PackColor(c, PixelOrder::kAbgr), 0xFF563412u);
}

class FramePresenterTest : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    StartGraphics();
  }

  // An output of w x h pixels with rows of `pitch` (a window surface may
  // have more pixels per row than it shows).
  void Resize(int w, int h, int pitch = 0) {
    out_w = w;
    out_h = h;
    out_pitch = pitch > 0 ? pitch : w;
    output.assign(static_cast<std::size_t>(out_pitch) * static_cast<std::size_t>(h), 0x12345678u);
  }

  FramePresenter::Presented Present() {
    return presenter.Present(machine, {output, out_pitch, out_w, out_h});
  }

  // The screen in colours with the pointer over it, scaled whole: what the
  // output must show.
  std::vector<uint32_t> Expected(PixelOrder order, bool with_pointer = true) const {
    const Framebuffer& screen = Screen();
    std::vector<uint32_t> picture(screen.pixels.size());
    for (std::size_t i = 0; i < picture.size(); ++i) {
      picture[i] = PackColor(DisplayColor(screen.pixels[i]), order);
    }
    if (with_pointer && Pointer().Visible()) {
      OverlayPointer(picture, screen.width_px, screen.height_px, Pointer().x, Pointer().y);
    }
    std::vector<uint32_t> scaled(output.size(), 0);
    ScaleSharp(picture, screen.width_px, screen.height_px, scaled, out_pitch, out_h,
               ComputeDrawRect(out_w, out_h, screen.width_px, screen.height_px));
    return scaled;
  }

  int Mismatches(PixelOrder order = PixelOrder::kArgb, bool with_pointer = true) const {
    const std::vector<uint32_t> expected = Expected(order, with_pointer);
    int differing = 0;
    for (int y = 0; y < out_h; ++y) {
      for (int x = 0; x < out_w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * out_pitch + x);
        differing += output[i] != expected[i];
      }
    }
    return differing;
  }

  MachineView machine;
  FramePresenter presenter{PixelOrder::kArgb};
  std::vector<uint32_t> output;
  int out_w = 0, out_h = 0, out_pitch = 0;
};

TEST_F(FramePresenterTest, OwesOnlyWhatIsNotYetShown) {
  Resize(640, 480);
  EXPECT_TRUE(presenter.Owes(machine)) << "nothing shown yet";
  EXPECT_TRUE(Present().whole);
  EXPECT_FALSE(presenter.Owes(machine));

  const struct {
    const char* what;
    void (*act)();
    bool owes;
  } steps[] = {
      {"nothing drawn", [] {}, false},
      {"a text drawn where it stands", [] {}, false},  // set up below
      {"a pixel changed", [] { PutPixel(5, 5, 14); }, true},
      {"the same pixel again", [] { PutPixel(5, 5, 14); }, false},
      {"the pointer shown", [] { MouseShow(); }, true},
      {"the pointer moved", [] { SetMousePosition(100, 100); }, true},
      {"the pointer hidden", [] { MouseHide(); }, true},
      {"a hidden pointer moved", [] { SetMousePosition(200, 200); }, false},
  };
  SetColor(15);
  OutTextXY(250, 330, "12:00:00");
  Present();
  for (const auto& step : steps) {
    if (std::string(step.what) == "a text drawn where it stands") OutTextXY(250, 330, "12:00:00");
    step.act();
    EXPECT_EQ(presenter.Owes(machine), step.owes) << step.what;
    Present();
    EXPECT_FALSE(presenter.Owes(machine)) << step.what << ": shown";
    EXPECT_EQ(Mismatches(), 0) << step.what;
  }
  presenter.RedrawWhole();
  EXPECT_TRUE(presenter.Owes(machine)) << "a redraw asked for";
}

TEST_F(FramePresenterTest, PartialPresentsAddUpToThePictureScaledWhole) {
  std::mt19937 rng(15);
  const auto random = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  // Window surfaces of several shapes, one with a row longer than it shows.
  const struct {
    int w, h, pitch;
  } outputs[] = {{640, 480, 0}, {1400, 1050, 0}, {933, 700, 960}, {1920, 1080, 0}, {500, 900, 0}};
  for (const auto& o : outputs) {
    Resize(o.w, o.h, o.pitch);
    Present();
    ASSERT_EQ(Mismatches(), 0) << o.w << " x " << o.h << " whole";
    for (int round = 0; round < 12; ++round) {
      SetColor(random(0, 15));
      SetFillStyle(random(0, 11), random(0, 15));
      switch (random(0, 4)) {
        case 0:
          Line(random(0, 639), random(0, 349), random(0, 639), random(0, 349));
          break;
        case 1:
          Bar(random(0, 639), random(0, 349), random(0, 639), random(0, 349));
          break;
        case 2:
          Rectangle(random(380, 520), random(0, 100), random(500, 639), random(80, 340));
          break;
        case 3:
          if (random(0, 1) == 0) {
            MouseShow();
          } else {
            MouseHide();
          }
          break;
        default:
          SetMousePosition(random(-20, 660), random(-20, 370));
          break;
      }
      const FramePresenter::Presented presented = Present();
      EXPECT_FALSE(presented.whole);
      ASSERT_EQ(Mismatches(), 0) << o.w << " x " << o.h << " round " << round;
    }
  }
}

// A pointer the host does not allow is never drawn, however the program
// shows and moves it; allowing it shows it at its place, and taking that
// back removes it again.
TEST_F(FramePresenterTest, APointerNotAllowedIsNotDrawn) {
  Resize(933, 700);
  presenter.AllowPointer(false);
  MouseShow();
  SetMousePosition(100, 100);
  Present();
  EXPECT_EQ(Mismatches(PixelOrder::kArgb, false), 0) << "no pointer";
  EXPECT_GT(Mismatches(PixelOrder::kArgb, true), 0) << "the pointer would show";
  SetMousePosition(300, 200);
  EXPECT_FALSE(presenter.Owes(machine)) << "a pointer not drawn moved";
  presenter.AllowPointer(true);
  EXPECT_TRUE(presenter.Owes(machine));
  EXPECT_FALSE(Present().whole);
  EXPECT_EQ(Mismatches(), 0) << "the pointer at 300, 200";
  presenter.AllowPointer(false);
  EXPECT_TRUE(presenter.Owes(machine));
  Present();
  EXPECT_EQ(Mismatches(PixelOrder::kArgb, false), 0) << "the pointer gone";
}

TEST_F(FramePresenterTest, NothingChangedWritesNothing) {
  Resize(1400, 1050);
  Present();
  const std::vector<uint32_t> before = output;
  const FramePresenter::Presented presented = Present();
  EXPECT_TRUE(presented.output_rects.empty());
  EXPECT_TRUE(presented.picture_changed.Empty());
  EXPECT_EQ(output, before);
}

TEST_F(FramePresenterTest, APixelIsScaledIntoLittleMoreThanItsOwnPlace) {
  Resize(1400, 1050);
  Present();
  PutPixel(320, 175, 14);
  const FramePresenter::Presented presented = Present();
  EXPECT_EQ(presented.picture_changed, (PictureArea{320, 175, 320, 175}));
  ASSERT_EQ(presented.output_rects.size(), 1u);
  const DrawRect& r = presented.output_rects[0];
  // 1400 / 640 and 1050 / 350 window pixels per picture pixel, and a seam.
  EXPECT_LE(r.w_px, 4);
  EXPECT_LE(r.h_px, 4);
  EXPECT_EQ(Mismatches(), 0);
}

TEST_F(FramePresenterTest, AnotherOutputSizeOrModeIsPresentedWhole) {
  Resize(640, 480);
  Present();
  Resize(800, 600);
  FramePresenter::Presented presented = Present();
  EXPECT_TRUE(presented.whole);
  EXPECT_EQ(presented.output_rects, (std::vector<DrawRect>{{0, 0, 800, 600}}));
  EXPECT_EQ(Mismatches(), 0);

  StartGraphics(7);  // Hercules: 720 x 348, two colours
  EXPECT_TRUE(presenter.Owes(machine));
  presented = Present();
  EXPECT_TRUE(presented.whole);
  EXPECT_EQ(presenter.PictureWidth(), 720);
  EXPECT_EQ(presenter.PictureHeight(), 348);
  EXPECT_EQ(Mismatches(), 0);
}

TEST_F(FramePresenterTest, TheCanvasOrderPacksTheSameColours) {
  FramePresenter canvas{PixelOrder::kAbgr};
  Resize(640, 480);
  SetFillStyle(1, 12);
  Bar(10, 10, 100, 100);
  MouseShow();
  canvas.Present(machine, {output, out_pitch, out_w, out_h});
  EXPECT_EQ(Mismatches(PixelOrder::kAbgr), 0);
  const std::span<const uint32_t> picture = canvas.Picture();
  EXPECT_EQ(picture[50 * 640 + 50], PackColor(DisplayColor(12), PixelOrder::kAbgr));
}

}  // namespace
}  // namespace iq
