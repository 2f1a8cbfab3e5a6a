// Starting and closing graphics, the modes, defaults, viewports and settings.
#include <climits>
#include <filesystem>
#include <functional>
#include <vector>

#include "graphics_fixture.h"
#include "platform/costs.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace iq {
namespace {

using test::GraphicsTest;

void ExpectGraphicsNotInitialized(const std::function<void()>& draw, const char* what) {
  try {
    draw();
    ADD_FAILURE() << what << " drew without graphics";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 1) << what;
    EXPECT_EQ(end.message, kGraphicsNotInitialized) << what;
    EXPECT_EQ(end.stream, ProgramEnd::Stream::kStdout) << what;
  }
}

void ExpectEveryDrawingEnds() {
  std::vector<uint8_t> buffer(64, 0);
  const std::pair<const char*, std::function<void()>> draws[] = {
      {"Line", [] { Line(0, 0, 5, 5); }},
      {"Rectangle", [] { Rectangle(0, 0, 5, 5); }},
      {"PutPixel", [] { PutPixel(1, 1, 15); }},
      {"Circle", [] { Circle(50, 50, 10); }},
      {"Ellipse", [] { Ellipse(50, 50, 0, 90, 10, 5); }},
      {"Bar", [] { Bar(0, 0, 5, 5); }},
      {"Bar3D", [] { Bar3D(10, 10, 50, 50, 5, true); }},
      {"FloodFill", [] { FloodFill(5, 5, 15); }},
      {"OutTextXY", [] { OutTextXY(0, 0, "A"); }},
      {"ClearViewPort", [] { ClearViewPort(); }},
      {"GetImage", [&buffer] { GetImage(0, 0, 3, 3, buffer.data()); }},
      {"PutImage", [&buffer] { PutImage(0, 0, buffer.data(), 0); }},
  };
  for (const auto& [name, draw] : draws) ExpectGraphicsNotInitialized(draw, name);
}

TEST_F(GraphicsTest, DetectGraphReportsTheHostsAdapterAndItsDetectedMode) {
  struct Case {
    int16_t host_driver, mode;
  };
  constexpr Case kCases[] = {{kCga, 4},     {kMcga, 5},    {kEga, 1},      {kEga64, 1},
                             {kEgaMono, 3}, {kIbm8514, 0}, {kHercMono, 0}, {kAtt400, 5},
                             {kVga, 2},     {kPc3270, 0}};
  for (const Case& c : kCases) {
    host.options().driver = c.host_driver;
    int16_t driver = -99, mode = -99;
    DetectGraph(driver, mode);
    EXPECT_EQ(driver, c.host_driver);
    EXPECT_EQ(mode, c.mode) << "driver " << c.host_driver;
    EXPECT_EQ(GraphResult(), kGrOk);
  }
  host.options().driver = 0;
  int16_t driver = -99, mode = -99;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, kDetect);
  EXPECT_EQ(GraphResult(), kGrNotDetected);
}

TEST_F(GraphicsTest, AutodetectEntersTheDetectedModeWithItsRealSize) {
  struct Case {
    int16_t driver;
    int max_x, max_y, colors;
  };
  constexpr Case kCases[] = {
      {kCga, 639, 199, 2},      {kMcga, 639, 479, 2},    {kEga, 639, 349, 16},
      {kEga64, 639, 349, 4},    {kEgaMono, 639, 349, 2}, {kIbm8514, 639, 479, 256},
      {kHercMono, 719, 347, 2}, {kAtt400, 639, 399, 2},  {kVga, 639, 479, 16},
      {kPc3270, 719, 349, 2},
  };
  for (const Case& c : kCases) {
    host.options().driver = c.driver;
    int16_t driver = kDetect, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_TRUE(GraphicsActive()) << c.driver;
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(GetMaxX(), c.max_x) << c.driver;
    EXPECT_EQ(GetMaxY(), c.max_y) << c.driver;
    EXPECT_EQ(Screen().colors, c.colors) << c.driver;
    EXPECT_EQ(Screen().pixels.size(), static_cast<size_t>((c.max_x + 1) * (c.max_y + 1)));
    // Clipping follows the real size: the last pixel takes paint, beyond it nothing exists.
    Bar(0, 0, INT_MAX, INT_MAX);
    EXPECT_EQ(GetPixel(c.max_x, c.max_y), 15);
    EXPECT_EQ(GetPixel(c.max_x + 1, c.max_y), -1);
  }
}

TEST_F(GraphicsTest, ExplicitModesHaveTheirOwnSizes) {
  struct Case {
    int16_t driver, mode;
    int width, height;
  };
  constexpr Case kCases[] = {{kVga, 1, 640, 350}, {kVga, 0, 640, 200},      {kEga, 1, 640, 350},
                             {kCga, 0, 320, 200}, {kIbm8514, 1, 1024, 768}, {kMcga, 5, 640, 480}};
  for (const Case& c : kCases) {
    Start(c.driver, c.mode);
    EXPECT_EQ(Screen().width_px, c.width);
    EXPECT_EQ(Screen().height_px, c.height);
  }
}

TEST_F(GraphicsTest, FailedStartsLeaveGraphicsInactiveWithTheReason) {
  enum class File { kGood, kMissing, kShort, kBadMagic };
  struct Case {
    const char* what;
    int16_t host_driver, driver, mode;
    File file;
    GraphError error;
  };
  const Case kCases[] = {
      {"no adapter", 0, kDetect, 0, File::kGood, kGrNotDetected},
      {"driver 11", kVga, 11, 0, File::kGood, kGrInvalidDriver},
      {"negative driver", kVga, -5, 0, File::kGood, kGrInvalidDriver},
      {"VGA mode 3", kVga, kVga, 3, File::kGood, kGrInvalidMode},
      {"EGA mono mode 0", kVga, kEgaMono, 0, File::kGood, kGrInvalidMode},
      {"missing driver file", kVga, kVga, 1, File::kMissing, kGrFileNotFound},
      {"short driver file", kVga, kVga, 1, File::kShort, kGrInvalidDriver},
      {"wrong magic", kVga, kVga, 1, File::kBadMagic, kGrInvalidDriver},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Start();  // failures also end graphics that was active
    std::vector<uint8_t> bytes = EncodeDriverFile(test::TestDriver());
    if (c.file == File::kShort) bytes.pop_back();
    if (c.file == File::kBadMagic) bytes[1] = 'X';
    std::filesystem::remove(temp_dir / kDriverFileName);
    if (c.file != File::kMissing) WriteFile(kDriverFileName, bytes);
    host.options().driver = c.host_driver;
    int16_t driver = c.driver, mode = c.mode;
    InitGraph(driver, mode, "");
    EXPECT_FALSE(GraphicsActive());
    EXPECT_EQ(driver, c.error);
    EXPECT_EQ(GraphResult(), c.error);
    EXPECT_EQ(GraphResult(), kGrOk);  // reading the result clears it
    ExpectEveryDrawingEnds();
    WriteFile(kDriverFileName, EncodeDriverFile(test::TestDriver()));
  }
}

TEST_F(GraphicsTest, CloseGraphEndsDrawing) {
  CloseGraph();
  EXPECT_FALSE(GraphicsActive());
  ExpectEveryDrawingEnds();
}

TEST_F(GraphicsTest, PowerOnStateDrawsNothing) {
  ResetMachine();
  EXPECT_FALSE(GraphicsActive());
  EXPECT_TRUE(InTextMode());
  EXPECT_EQ(Screen().width_px, 640);
  EXPECT_EQ(Screen().height_px, 350);
  ExpectEveryDrawingEnds();
}

TEST_F(GraphicsTest, StartingAgainClearsTheScreenAndRestoresEveryDefault) {
  SetViewPort(100, 100, 200, 200, false);
  SetColor(4);
  SetBkColor(2);
  SetLineStyle(kDottedLn, 0, kThickWidth);
  SetFillStyle(9, 1);
  SetTextStyle(kDefaultFont, 0, 3);
  Bar(0, 0, 50, 50);
  Start();
  EXPECT_FALSE(InTextMode());
  EXPECT_EQ(Changed(std::vector<uint8_t>(640 * 350, 0)), 0) << "screen not cleared";
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(TextWidth("ab"), 16);
  EXPECT_EQ(TextHeight("ab"), 8);
  // Whole-screen viewport with clipping, solid thin line, solid fill in 15.
  Line(-5, 0, 639, 0);
  EXPECT_EQ(CountColor(0, 0, 639, 0, 15), 640);
  EXPECT_EQ(CountColor(0, 1, 639, 1, 15), 0);
  Bar(10, 10, 17, 17);
  EXPECT_EQ(CountColor(10, 10, 17, 17, 15), 64);
  OutTextXY(0, 20, "\x01");
  EXPECT_EQ(Art(0, 20, 7, 20), std::vector<std::string>{".......F"});  // glyph 1 row 0
}

TEST_F(GraphicsTest, DriverFileComesFromTheGivenDirectory) {
  const std::filesystem::path dir = temp_dir / "bgi";
  std::filesystem::create_directories(dir);
  std::filesystem::rename(temp_dir / kDriverFileName, dir / kDriverFileName);
  int16_t driver = kVga, mode = 1;
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, kGrFileNotFound);
  for (const std::string& path : {dir.string(), dir.string() + "/"}) {
    Start(kVga, 1, path);
    EXPECT_EQ(GraphResult(), kGrOk);
  }
}

TEST_F(GraphicsTest, DisplayColorsComeFromTheDriverPalette) {
  EXPECT_EQ(DisplayColor(3), (Rgb{1, 2, 3}));
  EXPECT_EQ(DisplayColor(15), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(DisplayColor(0x13), (Rgb{1, 2, 3}));
  Start(kEgaMono, 3);
  EXPECT_EQ(DisplayColor(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(DisplayColor(3), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(DisplayColor(14), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST_F(GraphicsTest, GetPixelIsAbsoluteFreeAndWorksWithoutGraphics) {
  SetViewPort(100, 50, 200, 150, true);
  PutPixel(0, 0, 9);
  const int64_t before = VirtualNow_us();
  EXPECT_EQ(GetPixel(100, 50), 9);
  EXPECT_EQ(GetPixel(-1, 0), -1);
  EXPECT_EQ(GetPixel(0, -1), -1);
  EXPECT_EQ(GetPixel(640, 0), -1);
  EXPECT_EQ(GetPixel(0, 350), -1);
  EXPECT_EQ(GetPixel(INT_MIN, INT_MAX), -1);
  CloseGraph();
  EXPECT_EQ(GetPixel(100, 50), 9);
  EXPECT_EQ(VirtualNow_us() - before, cost::kCallOverhead_us);  // only CloseGraph
}

TEST_F(GraphicsTest, ViewportMovesTheOriginAndClips) {
  SetViewPort(100, 50, 109, 59, true);
  Bar(-5, -5, 100, 100);
  EXPECT_EQ(CountColor(0, 0, 639, 349, 15), 100);
  EXPECT_EQ(CountColor(100, 50, 109, 59, 15), 100);
  Line(0, 20, 0, 20);  // outside the viewport: clipped
  EXPECT_EQ(GetPixel(100, 70), 0);
  SetViewPort(100, 50, 109, 59, false);
  PutPixel(0, 20, 4);  // clipping off: the screen is the only limit
  EXPECT_EQ(GetPixel(100, 70), 4);
}

TEST_F(GraphicsTest, ViewportsOffTheScreenAreClampedWhateverTheArguments) {
  struct Case {
    int x1, y1, x2, y2;
    int painted;  // pixels a huge bar paints
  };
  constexpr Case kCases[] = {
      {600, 300, 700, 400, 40 * 50},
      {-100, -100, 9, 9, 100},
      {-500, -500, -100, -100, 0},
      {700, 400, 800, 500, 0},
      {-10, -10, INT_MAX, INT_MAX, 640 * 350},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},  // the bar ends at absolute -1
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0},
  };
  for (const Case& c : kCases) {
    Start();
    SetViewPort(c.x1, c.y1, c.x2, c.y2, true);
    Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(CountColor(0, 0, 639, 349, 15), c.painted) << c.x1 << "," << c.y1;
    // Nothing else may reach outside the framebuffer either.
    Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    Circle(0, 0, INT_MAX);
    Ellipse(INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX);
    Bar3D(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, true);
    FloodFill(0, 0, 15);
    PutPixel(INT_MAX, INT_MIN, 15);
    OutTextXY(INT_MAX, INT_MAX, "abc");
    ClearViewPort();
  }
}

TEST_F(GraphicsTest, InvertedViewportIsRefused) {
  SetViewPort(10, 10, 20, 20, true);
  SetViewPort(30, 10, 20, 20, true);
  EXPECT_EQ(GraphResult(), kGrError);
  SetViewPort(10, 30, 20, 20, true);
  EXPECT_EQ(GraphResult(), kGrError);
  Bar(0, 0, 1000, 1000);
  EXPECT_EQ(CountColor(0, 0, 639, 349, 15), 121);
}

TEST_F(GraphicsTest, RefusedStylesKeepTheStyleInForce) {
  SetLineStyle(kDashedLn, 0, kNormWidth);
  for (const int thickness : {0, 2, 4, -1}) {
    SetLineStyle(kSolidLn, 0, thickness);
    EXPECT_EQ(GraphResult(), kGrError) << thickness;
  }
  SetLineStyle(5, 0xFFFF, kNormWidth);
  EXPECT_EQ(GraphResult(), kGrError);
  Line(0, 0, 15, 0);
  EXPECT_EQ(Art(0, 0, 15, 1), (std::vector<std::string>{"...FFFFF...FFFFF", "................"}));
  SetFillStyle(2, 4);
  for (const int pattern : {12, 13, 255, -1}) {
    SetFillStyle(pattern, 9);
    EXPECT_EQ(GraphResult(), kGrError) << pattern;
  }
  Bar(0, 8, 7, 11);
  EXPECT_EQ(Art(0, 8, 7, 11),
            (std::vector<std::string>{"44444444", "44444444", "........", "........"}));
}

TEST_F(GraphicsTest, EverySettingsCallChargesTheCallOverhead) {
  int16_t d = 0, m = 0;
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"SetViewPort", [] { SetViewPort(0, 0, 10, 10, true); }},
      {"SetColor", [] { SetColor(3); }},
      {"GetColor", [] { (void)GetColor(); }},
      {"SetBkColor", [] { SetBkColor(0); }},
      {"GetBkColor", [] { (void)GetBkColor(); }},
      {"SetLineStyle", [] { SetLineStyle(1, 0, 1); }},
      {"SetFillStyle", [] { SetFillStyle(1, 1); }},
      {"SetTextStyle", [] { SetTextStyle(0, 0, 2); }},
      {"GetMaxX", [] { (void)GetMaxX(); }},
      {"GetMaxY", [] { (void)GetMaxY(); }},
      {"GraphResult", [] { (void)GraphResult(); }},
      {"DetectGraph", [&] { DetectGraph(d, m); }},
      {"TextWidth", [] { (void)TextWidth("abc"); }},
      {"TextHeight", [] { (void)TextHeight("abc"); }},
      {"ImageSize", [] { (void)ImageSize(0, 0, 9, 9); }},
  };
  for (const auto& [name, call] : calls) {
    EXPECT_EQ(Cost(call), cost::kCallOverhead_us) << name;
  }
}

TEST_F(GraphicsTest, ColoursKeepTheirLowFourBits) {
  SetColor(255);
  EXPECT_EQ(GetColor(), 15);
  SetColor(0x1C);
  EXPECT_EQ(GetColor(), 12);
  PutPixel(0, 0, 0x19);
  EXPECT_EQ(GetPixel(0, 0), 9);
}

}  // namespace
}  // namespace iq
