// The program's global state: one instance for the whole program, every
// field named as the routines that own and read it name it.
#pragma once

#include <cstdint>
#include <string>

namespace iq {

// The questions of one run, 1.iqc to 60.iqc; score counts the right answers.
inline constexpr int kQuestionCount = 60;

struct AnswerCursorWords {
  int16_t column = 1;  // 1..2
  int16_t row = 1;     // 1..4
};

struct ProgramState {
  // Main program and run loop.
  int16_t keepRunning = 0;
  int16_t score = 0;
  int16_t questionNumber = 0;
  std::string questionNumberText;
  int16_t graphDriver = 0;
  int16_t graphMode = 0;
  int16_t colorDisplay = 0;
  uint16_t quitSaveSize = 0;

  // Question interpreter.
  int16_t correctAnswer = 0;
  int16_t answerCount = 0;
  uint8_t lastCode = 0;

  // Answer selection.
  AnswerCursorWords AnswerCursor;  // also scratch for other screens
  int16_t cursorCell = 0;
  int16_t blinkPhase = 1;
  std::string ClockText;  // empty at program start
  uint16_t lastSecond = 0;

  // Age entry.
  double age = 0.0;
  std::string ageText;

  // IQ computation.
  int16_t AgeColumn = 0;
  int16_t tableValue = 0;
  int16_t iq = 0;
  std::string iqText;
  std::string errorsText;
  std::string correctText;

  // Result screens.
  int16_t IqCategory = 0;
  std::string categoryLabel;
  int16_t menuChoice = 0;

  // Key bytes.
  uint8_t lastByte = 0;  // title screen, age entry, quit dialog
  uint8_t lastKey = 0;   // intro, answer selection, result screens
};

// The one instance. Tests reset it with `state = ProgramState{}`.
inline ProgramState state;

}  // namespace iq
