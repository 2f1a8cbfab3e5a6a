#pragma once

namespace iq {

void AnswerSelection();
void DrawCursorFrame();
void EraseCursorFrame();
void UpdateClock();

}  // namespace iq
