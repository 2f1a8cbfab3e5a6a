// The question file interpreter.
#include "question/run_question.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "formats/draw_cells.h"
#include "formats/question_code.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "question/answer_selection.h"
#include "question/arc.h"
#include "question/layouts.h"
#include "question/read_code.h"
#include "state/program_state.h"

namespace iq {
namespace {

using Operands = std::array<int, kMaxOperands>;

constexpr int FlipY(int y) { return kCellTopRow - y; }

void DoCircle(const Operands& o) { Circle(o[0], FlipY(o[1]), o[2]); }

void DoLine(const Operands& o) {
  SetLineStyle(kSolidLn, kUnusedPattern, o[4]);
  Line(o[0], FlipY(o[1]), o[2], FlipY(o[3]));
  SetLineStyle(kSolidLn, kUnusedPattern, kNormWidth);
}

void DoRectangle(const Operands& o) { Rectangle(o[0], FlipY(o[1]), o[2], FlipY(o[3])); }

void DoFill(const Operands& o) {
  SetFillStyle(o[2], kWhite);
  FloodFill(o[0], FlipY(o[1]), kWhiteBorder);
}

void DoSelectCell(const Operands& o) {
  if (const std::optional<CellViewport> cell = DrawCell(o[0])) {
    SetViewPort(cell->x1, cell->y1, cell->x2, cell->y2, true);
  }
}

void DoArc(const Operands& o) { ArcThroughPoints(o[0], FlipY(o[1]), o[2], FlipY(o[3]), o[4]); }

void DoLayout(const Operands& o) {
  if (o[0] == kLayoutHole) HolePicture();
  if (o[0] == kLayoutMatrix) MatrixPicture();
}

void DoEllipse(const Operands& o) { Ellipse(o[0], FlipY(o[1]), o[4], o[5], o[2], o[3]); }

// How each command draws, in the order of the format's table.
struct Command {
  Opcode opcode;
  void (*draw)(const Operands&);
};

constexpr std::array<Command, kCommandFormats.size()> kCommands = {{
    {Opcode::kCircle, DoCircle},
    {Opcode::kLine, DoLine},
    {Opcode::kRectangle, DoRectangle},
    {Opcode::kFill, DoFill},
    {Opcode::kSelectCell, DoSelectCell},
    {Opcode::kArc, DoArc},
    {Opcode::kLayout, DoLayout},
    {Opcode::kEllipse, DoEllipse},
}};

// Each entry draws the command of the format's entry beside it.
constexpr bool CommandsFollowTheFormat() {
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (kCommands[i].opcode != kCommandFormats[i].opcode) return false;
  }
  return true;
}
static_assert(CommandsFollowTheFormat());

// The channel's end test is true at the physical end of the file, where
// every read yields 26 for ever, and also before a byte 26 inside it, which
// as an opcode is ignored like 0 and 9..254 and must not end the commands.
// A run of end tests that hold in a row (each followed by the read of a 26)
// can only outlast the file's size at its physical end, so that is where
// the command loop stops.
class EndOfCommands {
 public:
  explicit EndOfCommands(const std::string& name) {
    std::error_code failed;
    const std::uintmax_t size = std::filesystem::file_size(name, failed);
    size_ = failed ? 0 : size;
  }

  // Called before each opcode is read.
  bool Reached() {
    if (!QuestionChannel().Eof()) {
      ends_in_a_row_ = 0;
      return false;
    }
    return ++ends_in_a_row_ > size_;
  }

 private:
  std::uintmax_t size_ = 0;
  std::uintmax_t ends_in_a_row_ = 0;
};

}  // namespace

void ExecuteCommand() {
  const CommandFormat* format = FindCommandFormat(state.lastCode);
  if (format == nullptr) return;  // ignored opcode: the next byte is the next opcode
  Operands operands{};
  for (int i = 0; i < format->operandCount; ++i) {
    ReadCode();
    operands[static_cast<std::size_t>(i)] = state.lastCode;
  }
  kCommands[static_cast<std::size_t>(format - kCommandFormats.data())].draw(operands);
}

void RunQuestion() {
  // 1. Open the question file.
  const std::string name = state.questionNumberText + ".iqc";
  QuestionChannel().Open(name);
  EndOfCommands end_of_commands(name);
  // 2. Header.
  ReadCode();
  state.correctAnswer = state.lastCode;
  ReadCode();
  state.answerCount = state.lastCode;
  // 3. Commands until the last byte read is 255.
  while (state.lastCode < kEndCode) {
    if (end_of_commands.Reached()) break;
    ReadCode();
    ExecuteCommand();
  }
  // 4.-6. The answer, its cell number and the score.
  AnswerSelection();
  SetCursorCell();
  if (state.cursorCell == state.correctAnswer) ++state.score;
}

}  // namespace iq
