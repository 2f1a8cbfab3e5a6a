#pragma once

#include <cstdint>

namespace iq {

// Opcodes of a question file. Every other byte (0 and 9..254) is ignored.
enum class Opcode : uint8_t {
  kCircle = 1,      // x, y, r
  kLine = 2,        // x1, y1, x2, y2, t
  kRectangle = 3,   // x1, y1, x2, y2
  kFill = 4,        // x, y, p
  kSelectCell = 5,  // c
  kArc = 6,         // x1, y1, x2, y2, h
  kLayout = 7,      // l (1 hole screen, 2 matrix screen); the screen reads one more byte
  kEllipse = 8,     // x, y, rx, ry, a0, a1
  kEnd = 255,
};

// Opens the question file named by state.questionNumberText + ".iqc" on the
// question channel (left open; the main loop closes it), reads
// correctAnswer and answerCount, executes the drawing commands until the
// last byte read is 255, runs the answer selection and adds 1 to score when
// the confirmed cell is correctAnswer. A file that reaches its end before
// its 255 ends the commands there.
void RunQuestion();

// Executes one command whose opcode has just been read into lastCode,
// reading its operands with ReadCode.
void ExecuteCommand();

}  // namespace iq
