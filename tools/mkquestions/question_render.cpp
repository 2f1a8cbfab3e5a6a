#include "question_render.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "common/write_file.h"
#include "formats/draw_cells.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "program/start_graphics.h"
#include "question/backgrounds.h"
#include "question/run_question.h"
#include "state/program_state.h"

namespace iq::mkq {
namespace {

// The adapter each rendition is drawn for: its screen is the one the
// program sets up there.
constexpr int16_t AdapterOf(Rendition rendition) {
  return rendition == Rendition::kColor ? kVga : kEgaMono;
}

void StartRendition(HeadlessHost& host, Rendition rendition = Rendition::kColor) {
  host.options().driver = AdapterOf(rendition);
  if (!StartGraphics()) throw std::runtime_error("graphics did not start (no IQVGA.DRV?)");
}

// The screen with its colours, taken while its mode is still set.
ScreenImage TakeScreen() {
  ScreenImage image{Screen(), {}};
  image.rgb.reserve(image.indices.pixels.size() * 3);
  for (const uint8_t index : image.indices.pixels) {
    const Rgb c = DisplayColor(index);
    image.rgb.insert(image.rgb.end(), {c.r, c.g, c.b});
  }
  return image;
}

// Thrown by the host's watcher to leave RunQuestion at its first poll.
struct SelectionStarts {};

// The interpreter over the file, confirming the answer selection with ENTER
// as soon as it polls the keyboard.
void RunFile(HeadlessHost& host, const std::vector<uint8_t>& bytes, int number) {
  state.questionNumber = static_cast<int16_t>(number);
  state.questionNumberText = std::to_string(number);
  WriteBytesToFileOrThrow(state.questionNumberText + ".iqc", bytes);
  host.At(VirtualNow_us() + 1000, [] { PushKeyByte(13); });
  RunQuestion();
  QuestionChannel().Close();
}

}  // namespace

Framebuffer DrawQuestion(HeadlessHost& host, const std::vector<uint8_t>& bytes, int number) {
  StartRendition(host);
  RunFile(host, bytes, number);
  return Screen();
}

ScreenImage DrawQuestionScreen(HeadlessHost& host, const std::vector<uint8_t>& bytes,
                               const std::string& number_text, Rendition rendition) {
  StartRendition(host, rendition);
  int number = 0;
  for (const char c : number_text) number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : 0;
  state.questionNumber = static_cast<int16_t>(std::min(number, 9999));
  state.questionNumberText = number_text;
  WriteBytesToFileOrThrow(number_text + ".iqc", bytes);
  ScreenImage screen;
  host.SetWatcher([&screen](int64_t, bool waiting) {
    if (!waiting) return;
    screen = TakeScreen();
    throw SelectionStarts{};
  });
  try {
    RunQuestion();
  } catch (const SelectionStarts&) {
  } catch (...) {
    host.SetWatcher(nullptr);
    QuestionChannel().Close();
    throw;
  }
  host.SetWatcher(nullptr);
  QuestionChannel().Close();
  return screen;
}

ScreenImage DrawText(HeadlessHost& host, const std::string& text, int size) {
  StartRendition(host);
  SetColor(15);
  SetTextStyle(0, 0, size);
  OutTextXY(0, 0, text);
  return TakeScreen();
}

Framebuffer DrawCommands(HeadlessHost& host, const std::vector<Command>& commands) {
  std::vector<uint8_t> bytes{1, 6};
  for (const Command& command : commands) {
    bytes.push_back(static_cast<uint8_t>(command.op));
    for (const int operand : command.operands) {
      if (!IsStorableOperand(operand)) throw std::invalid_argument("operand not storable");
      bytes.push_back(static_cast<uint8_t>(operand));
    }
  }
  bytes.push_back(kEndCode);
  StartRendition(host);
  RunFile(host, bytes, 99);
  return Screen();
}

Framebuffer DrawBackgroundOnly(HeadlessHost& host, int design) {
  StartRendition(host);
  SetColor(15);
  SetViewPort(0, 0, 639, 347, true);
  Rectangle(8, 8, 385, 259);
  for (const BackgroundDesign& entry : kBackgroundDispatch) {
    if (entry.design == design) entry.draw();
  }
  return Screen();
}

CellPixels WindowOf(const Framebuffer& screen, int x0, int y0) {
  CellPixels pixels;
  pixels.reserve(static_cast<size_t>(kCellWidth_px * kCellHeight_px));
  for (int y = 0; y < kCellHeight_px; ++y) {
    for (int x = 0; x < kCellWidth_px; ++x) pixels.push_back(screen.At(x0 + x, y0 + y));
  }
  return pixels;
}

CellPixels CellOf(const Framebuffer& screen, int cell) {
  const CellViewport v = DrawCell(cell).value();
  return WindowOf(screen, v.x1, v.y1);
}

int DifferingPixels(const CellPixels& a, const CellPixels& b) {
  if (a.size() != b.size()) throw std::invalid_argument("cell sizes differ");
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

RenderSession::RenderSession(const std::filesystem::path& data_dir) {
  old_dir_ = std::filesystem::current_path();
  std::random_device random;
  dir_ = std::filesystem::temp_directory_path() / ("mkquestions-" + std::to_string(random()));
  std::filesystem::create_directories(dir_);
  std::filesystem::copy_file(data_dir / kDriverFileName, dir_ / kDriverFileName);
  std::filesystem::current_path(dir_);
  session_.emplace();
  state = ProgramState{};
}

RenderSession::~RenderSession() {
  session_.reset();
  std::filesystem::current_path(old_dir_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace iq::mkq
