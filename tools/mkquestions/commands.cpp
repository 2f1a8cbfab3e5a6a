#include "commands.h"

#include <array>
#include <stdexcept>

namespace iq::mkq {
namespace {

struct OpInfo {
  Op op;
  const char* name;
  int operands;
};

constexpr std::array<OpInfo, 8> kOps{{
    {Op::kCircle, "circle", 3},
    {Op::kLine, "line", 5},
    {Op::kRectangle, "rect", 4},
    {Op::kFill, "fill", 3},
    {Op::kSelectCell, "cell", 1},
    {Op::kArc, "arc", 5},
    {Op::kLayout, "layout", 2},
    {Op::kEllipse, "ellipse", 6},
}};

const OpInfo& Info(Op op) {
  for (const OpInfo& info : kOps) {
    if (info.op == op) return info;
  }
  throw std::logic_error("unknown opcode");
}

std::string LayoutLine(const Command& command) {
  const bool matrix = command.operands.at(0) == 2;
  return std::string(matrix ? "layout matrix marked " : "layout hole ") +
         std::to_string(command.operands.at(1));
}

}  // namespace

int OperandCount(Op op) { return Info(op).operands; }

std::string SourceLine(const Command& command) {
  if (command.operands.size() != static_cast<size_t>(OperandCount(command.op))) {
    throw std::logic_error("wrong number of operands");
  }
  if (command.op == Op::kLayout) return LayoutLine(command);
  std::string line = Info(command.op).name;
  for (const int value : command.operands) line += " " + std::to_string(value);
  return line;
}

std::string QuestionSource(int correct_answer, int answer_count,
                           const std::vector<Command>& commands) {
  std::string text =
      "answer " + std::to_string(correct_answer) + "\ncount " + std::to_string(answer_count) + "\n";
  for (const Command& command : commands) text += SourceLine(command) + "\n";
  return text + "end\n";
}

bool IsStorableOperand(int value) { return value >= 0 && value <= 254 && value != 227; }

}  // namespace iq::mkq
