#include "question_build.h"

#include <stdexcept>

#include "fill_phase.h"
#include "formats/draw_cells.h"
#include "iqc/question_code.h"
#include "panel_render.h"
#include "piece.h"

namespace iq::mkq {
namespace {

constexpr int kLayoutHole = 1;
constexpr int kLayoutMatrix = 2;

CellDrawing PanelDrawing(const Panel& panel, int cell, int number, const PairRoom& room) {
  try {
    return PanelInCell(panel, cell, room);
  } catch (const std::exception& e) {
    throw std::runtime_error("item " + std::to_string(number) + ", panel " + FormatPanel(panel) +
                             ": " + e.what());
  }
}

}  // namespace

PairRoom MatrixPairRoom(const MatrixItem& item) {
  std::vector<Panel> panels(item.panels.begin(), item.panels.end());
  panels.insert(panels.end(), item.candidates.begin(), item.candidates.end());
  return ItemPairRoom(panels);
}

CellDrawing PanelInCell(const Panel& panel, int cell, const PairRoom& room) {
  CellDrawing drawing;
  RenderPanel(panel, drawing, room);
  const CellViewport viewport = DrawCell(cell).value();
  AlignFillPatterns(drawing, {viewport.x1, viewport.y1});
  return drawing;
}

void AppendCell(int cell, const CellDrawing& drawing, std::vector<Command>& commands) {
  commands.push_back({Op::kSelectCell, {cell}});
  commands.insert(commands.end(), drawing.Commands().begin(), drawing.Commands().end());
}

PatternItem BuildPatternItem(const PatternDescription& desc) {
  const auto fail = [&](const std::string& why) {
    throw std::runtime_error("item " + std::to_string(desc.number) + ": " + why);
  };
  if (desc.candidates != 6 && desc.candidates != 8) fail("6 or 8 candidates");
  if (static_cast<int>(desc.wrong.size()) != desc.candidates - 1) fail("wrong piece count");
  if (desc.answer < 1 || desc.answer > desc.candidates) fail("answer out of range");
  if (desc.right.design != desc.background || !desc.right.params.empty() ||
      !desc.right.edits.empty()) {
    fail("the right piece is the background itself");
  }
  try {
    RightPieceWindow(desc);
  } catch (const std::exception& e) {
    fail(e.what());
  }
  PatternItem item{
      desc.number, desc.title, desc.background, desc.answer, Pixel{desc.window[0], desc.window[1]},
      desc.wrong};
  item.candidates.insert(item.candidates.begin() + (desc.answer - 1), desc.right);
  return item;
}

std::string Question::Source() const { return QuestionSource(answer, candidates, commands); }

std::vector<uint8_t> Question::Bytes() const {
  const qcode::AssembleResult result = qcode::Assemble(Source());
  if (!result.ok()) {
    throw std::runtime_error("question " + std::to_string(number) + ", line " +
                             std::to_string(result.errors.front().line) + ": " +
                             result.errors.front().message);
  }
  return result.bytes;
}

Question MatrixQuestion(const MatrixItem& item) {
  Question q{item.number, item.answer, static_cast<int>(item.candidates.size()), {}};
  q.commands.push_back({Op::kLayout, {kLayoutMatrix, item.empty}});
  PairRoom room;
  try {
    room = MatrixPairRoom(item);
  } catch (const std::exception& e) {
    throw std::runtime_error("item " + std::to_string(item.number) + ": " + e.what());
  }
  for (int position = 1; position <= 9; ++position) {
    if (position == item.empty) continue;
    const int cell = MatrixDrawCell(position);
    AppendCell(
        cell, PanelDrawing(item.panels[static_cast<size_t>(position - 1)], cell, item.number, room),
        q.commands);
  }
  for (size_t i = 0; i < item.candidates.size(); ++i) {
    const int cell = kFirstAnswerCell + static_cast<int>(i);
    AppendCell(cell, PanelDrawing(item.candidates[i], cell, item.number, room), q.commands);
  }
  return q;
}

Question PatternQuestion(const PatternItem& item) {
  Question q{item.number, item.answer, static_cast<int>(item.candidates.size()), {}};
  q.commands.push_back({Op::kLayout, {kLayoutHole, item.background}});
  const Window window = PieceWindow(item.background, item.window);
  for (size_t i = 0; i < item.candidates.size(); ++i) {
    AppendCell(kFirstAnswerCell + static_cast<int>(i), DrawPiece(item.candidates[i], window),
               q.commands);
  }
  return q;
}

Question BuildQuestion(const ItemDescription& desc) {
  if (const auto* matrix = std::get_if<MatrixDescription>(&desc)) {
    return MatrixQuestion(BuildMatrixItem(*matrix));
  }
  return PatternQuestion(BuildPatternItem(std::get<PatternDescription>(desc)));
}

}  // namespace iq::mkq
