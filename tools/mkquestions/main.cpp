// mkquestions: builds the sixty question files from their descriptions.
//
//   mkquestions write CONTENT_DIR DATA_DIR   writes DATA_DIR/N.iqc for every item, unless
//                                            a matrix fails the checks of its answer set
//                                            or its pixels, or a pattern item's pieces
//                                            leave one the centre of their changes, or two
//                                            matrices show one sequence (repeat_check.h)
//                                            (DATA_DIR holds the driver file they draw with)
//   mkquestions source CONTENT_DIR N         prints item N in the assembler's source form
//   mkquestions report CONTENT_DIR DATA_DIR  the solver's and the baselines' view
//                                            of every item, and the baselines' rate
//                                            per set (DATA_DIR: the driver file)
//   mkquestions render CONTENT_DIR DATA_DIR N OUT.png
//                                            the question screen of item N, as a
//                                            4:3 display shows it (640 x 480)
//   mkquestions difficulty CONTENT [PARAMETER_FILE]
//                                            the difficulty model's prediction for the
//                                            items of CONTENT/questions against the
//                                            norms, with the parameters of
//                                            PARAMETER_FILE (by default
//                                            CONTENT/difficulty/parameters.txt;
//                                            content/difficulty/README.md)
//   mkquestions fits CONTENT_DIR DATA_DIR N OUT.png
//                                            pattern item N's pieces beside the
//                                            picture at their best places
//
// tools/make-questions builds it and runs `write content/questions data`.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "answer_set.h"
#include "baseline.h"
#include "common/png_io.h"
#include "common/write_file.h"
#include "difficulty.h"
#include "fit_sheet.h"
#include "item_description.h"
#include "matrix_item.h"
#include "panel_checks.h"
#include "pattern_check.h"
#include "piece_changes.h"
#include "question_build.h"
#include "question_render.h"
#include "repeat_check.h"
#include "solver.h"

namespace {

namespace mkq = iq::mkq;

constexpr const char* kUsage =
    "usage: mkquestions write CONTENT_DIR DATA_DIR\n"
    "       mkquestions source CONTENT_DIR N\n"
    "       mkquestions report CONTENT_DIR DATA_DIR\n"
    "       mkquestions render CONTENT_DIR DATA_DIR N OUT.png\n"
    "       mkquestions fits CONTENT_DIR DATA_DIR N OUT.png\n"
    "       mkquestions difficulty CONTENT [PARAMETER_FILE]\n";

// A pattern item's pieces must not leave one of them the centre of the
// others' changes (piece_changes.h).
std::vector<std::string> PatternFaults(const mkq::PatternDescription& desc) {
  const std::string imbalance = mkq::ChangeImbalance(mkq::BuildPatternItem(desc).candidates);
  if (imbalance.empty()) return {};
  return {imbalance};
}

// Every item's faults (a matrix's answer set and drawn pixels, a pattern
// item's changes, a sequence another matrix shows), printed; the number of
// them.
int FaultCount(iq::HeadlessHost& host, const std::vector<mkq::ItemDescription>& descs) {
  int count = 0;
  std::vector<mkq::MatrixItem> matrices;
  for (const mkq::ItemDescription& desc : descs) {
    if (const auto* pattern = std::get_if<mkq::PatternDescription>(&desc)) {
      for (const std::string& fault : PatternFaults(*pattern)) {
        std::cerr << "mkquestions: item " << pattern->number << ": " << fault << "\n";
        ++count;
      }
    }
    const auto* matrix = std::get_if<mkq::MatrixDescription>(&desc);
    if (matrix == nullptr) continue;
    const mkq::MatrixItem item = mkq::BuildMatrixItem(*matrix);
    matrices.push_back(item);
    std::vector<std::string> faults = mkq::PixelFaults(host, item);
    for (std::string& fault : mkq::AnswerSetFaults(item, matrix->rules)) {
      faults.push_back(std::move(fault));
    }
    for (const std::string& fault : faults) {
      std::cerr << "mkquestions: item " << matrix->number << ": " << fault << "\n";
      ++count;
    }
  }
  for (const std::string& fault : mkq::RepeatedSequences(matrices)) {
    std::cerr << "mkquestions: " << fault << "\n";
    ++count;
  }
  return count;
}

int Write(const std::filesystem::path& content, const std::filesystem::path& data_dir) {
  const std::filesystem::path data = std::filesystem::absolute(data_dir);
  const std::vector<mkq::ItemDescription> descs = mkq::ReadItemFolder(content);
  {
    mkq::RenderSession session(data);
    if (FaultCount(session.host(), descs) != 0) return 1;
  }
  for (const mkq::ItemDescription& desc : descs) {
    const mkq::Question question = mkq::BuildQuestion(desc);
    const std::vector<uint8_t> bytes = question.Bytes();
    const auto path = data / (std::to_string(question.number) + ".iqc");
    if (!iq::WriteBytesToFile(path, bytes)) {
      std::cerr << "mkquestions: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}

int Source(const std::filesystem::path& content, int number) {
  for (const mkq::ItemDescription& desc : mkq::ReadItemFolder(content)) {
    if (mkq::Number(desc) == number) {
      std::cout << mkq::BuildQuestion(desc).Source();
      return 0;
    }
  }
  std::cerr << "mkquestions: no item " << number << "\n";
  return 1;
}

// The expected hits of the guesses that need no rule, summed per set.
struct Hits {
  double typical = 0;
  double elimination = 0;
  double whole = 0;
  double changes = 0;  // the change baseline of the pattern items
  double twins = 0;  // the twin baselines: of the matrices; of the pattern items, moved and turned
  double moved_twins = 0;
  double novelty = 0;  // the novelty baseline of the matrices
  int items = 0;
  int candidates = 0;  // of the last item; every item of a set has as many
  bool matrix = false;
};

void ReportMatrix(const mkq::MatrixDescription& desc, Hits& hits) {
  const mkq::MatrixItem item = mkq::BuildMatrixItem(desc);
  const mkq::Matrix context = mkq::Context(item);
  const mkq::Solution solution = mkq::Solve(context, item.candidates);
  const int right = item.answer - 1;
  const double typical = mkq::AttributeBaseline(item.candidates).HitChance(right);
  const mkq::BaselinePick left = mkq::EliminationBaseline(context, item.candidates);
  const double elimination = left.HitChance(right);
  const mkq::BaselinePick whole_left = mkq::WholeFigureBaseline(context, item.candidates);
  const double whole = whole_left.HitChance(right);
  const mkq::BaselinePick twin_pick = mkq::TwinBaseline(item.candidates);
  const double twin = twin_pick.HitChance(right);
  const mkq::BaselinePick novel_pick = mkq::NoveltyBaseline(context, item.candidates);
  const double novel = novel_pick.HitChance(right);
  std::printf("%2d answer %d solver", item.number, item.answer);
  for (const int c : solution.consistent) std::printf(" %d", c + 1);
  std::printf("  typical %.3f  elimination %.3f (left", typical, elimination);
  for (const int c : left.best) std::printf(" %d", c + 1);
  std::printf(")  whole %.3f (left", whole);
  for (const int c : whole_left.best) std::printf(" %d", c + 1);
  std::printf(")  twins %.3f (most", twin);
  for (const int c : twin_pick.best) std::printf(" %d", c + 1);
  std::printf(")  novelty %.3f (most", novel);
  for (const int c : novel_pick.best) std::printf(" %d", c + 1);
  std::printf(" of unseen");
  for (const mkq::Panel& candidate : item.candidates) {
    std::printf(" %d", mkq::NovelPairings(context, candidate));
  }
  std::printf(")  %s\n", item.title.c_str());
  for (const auto& [attr, values] : solution.predictions) {
    if (values.size() != 1) std::printf("   %s has %zu predictions\n", attr.c_str(), values.size());
  }
  for (const std::string& fault : mkq::AnswerSetFaults(item, desc.rules)) {
    std::printf("   answer set: %s\n", fault.c_str());
  }
  hits.typical += typical;
  hits.elimination += elimination;
  hits.whole += whole;
  hits.twins += twin;
  hits.novelty += novel;
  hits.candidates = static_cast<int>(item.candidates.size());
  hits.matrix = true;
}

// The twin pairs (1-based) with the turn and move that match them, and how
// near the nearest other pair comes.
void ReportTwins(const mkq::PatternCheck& check) {
  constexpr std::array<const char*, 4> kTurnNames{"moved", "mirrored", "flipped", "turned"};
  const std::vector<mkq::LitMap> maps = mkq::CandidateMaps(check.candidates);
  std::printf("   twins:");
  double others = 100;
  for (size_t i = 0; i < maps.size(); ++i) {
    for (size_t j = i + 1; j < maps.size(); ++j) {
      const mkq::TwinMatch m = mkq::NearestTwinMatch(maps[i], maps[j], mkq::kEveryTurn);
      const double share = 100.0 * m.differing / std::max(1, m.lit);
      if (!mkq::AreTwins(m)) {
        others = std::min(others, share);
        continue;
      }
      std::printf(" %zu~%zu (%s %d,%d, %.1f %%)", i + 1, j + 1,
                  kTurnNames[static_cast<size_t>(m.turn)], m.dx, m.dy, share);
    }
  }
  if (std::all_of(check.twins.begin(), check.twins.end(),
                  [](const std::vector<int>& t) { return t.empty(); })) {
    std::printf(" none");
  }
  std::printf("; every other pair at least %.1f %% different\n", others);
}

// One line for the item, then one per candidate: the pixels in which it
// differs from the hole's content at the right piece's window, its best
// place over the hole with what still differs there, and its changes from
// the right piece; then the twin pairs.
void ReportPattern(iq::HeadlessHost& host, const mkq::PatternDescription& desc, Hits& hits) {
  const mkq::PatternItem item = mkq::BuildPatternItem(desc);
  const mkq::PatternCheck check = mkq::CheckPattern(host, item);
  const int right = item.answer - 1;
  const double hit = check.baseline.HitChance(right);
  const mkq::BaselinePick central = mkq::ChangeBaseline(item.candidates);
  const double changes = central.HitChance(right);
  const mkq::BaselinePick one_offs = mkq::TwinBaseline(check.twins);
  const mkq::BaselinePick moved_one_offs = mkq::TwinBaseline(check.moved_twins);
  std::printf("%2d answer %d window %d,%d  typical", item.number, item.answer, item.window.x,
              item.window.row);
  for (const int b : check.baseline.best) std::printf(" %d", b + 1);
  std::printf("  baseline %.3f  changes %.3f  twins %.3f (left", hit, changes,
              one_offs.HitChance(right));
  for (const int b : one_offs.best) std::printf(" %d", b + 1);
  std::printf(")  moved twins %.3f (left", moved_one_offs.HitChance(right));
  for (const int b : moved_one_offs.best) std::printf(" %d", b + 1);
  std::printf(")  %s\n", item.title.c_str());
  const mkq::PieceDescription& right_piece = item.candidates[static_cast<size_t>(right)];
  for (size_t i = 0; i < check.fits.size(); ++i) {
    const mkq::Placement& fit = check.fits[i];
    std::string changed;
    for (const std::string& c : mkq::ChangesFrom(right_piece, item.candidates[i])) {
      changed += " " + c;
    }
    std::printf("   %zu %-5s at window %4d  best fit %4d at %3d,%3d  %-40s changes:%s\n", i + 1,
                static_cast<int>(i) + 1 == item.answer ? "right" : "", check.distances[i],
                fit.distance, fit.x0, fit.y0, item.candidates[i].text.c_str(),
                changed.empty() ? " none" : changed.c_str());
  }
  if (check.nearest_wrong >= 0) {
    const int margin = check.fits[static_cast<size_t>(check.nearest_wrong)].distance;
    std::printf("   nearest wrong piece %d, %d from the picture (at least %d)%s\n",
                check.nearest_wrong + 1, margin, mkq::kFitMargin,
                margin >= mkq::kFitMargin ? "" : ": TOO NEAR");
  }
  ReportTwins(check);
  hits.typical += hit;
  hits.changes += changes;
  hits.twins += one_offs.HitChance(right);
  hits.moved_twins += moved_one_offs.HitChance(right);
  hits.candidates = static_cast<int>(item.candidates.size());
}

constexpr int kSetSize = 12;

int Report(const std::filesystem::path& content, const std::filesystem::path& data) {
  const std::vector<mkq::ItemDescription> descs = mkq::ReadItemFolder(content);
  mkq::RenderSession session(data);
  std::map<int, Hits> sets;  // first item of the set -> its hits
  for (const mkq::ItemDescription& desc : descs) {
    Hits& hits = sets[1 + (mkq::Number(desc) - 1) / kSetSize * kSetSize];
    ++hits.items;
    if (const auto* matrix = std::get_if<mkq::MatrixDescription>(&desc)) {
      ReportMatrix(*matrix, hits);
    } else {
      ReportPattern(session.host(), std::get<mkq::PatternDescription>(desc), hits);
    }
  }
  for (const auto& [first, hits] : sets) {
    std::printf("items %d-%d: chance %.3f, typical %.3f", first, first + kSetSize - 1,
                1.0 / hits.candidates, hits.typical / hits.items);
    if (hits.matrix) {
      std::printf(", elimination %.3f, whole figures %.3f, twins %.3f, novelty %.3f",
                  hits.elimination / hits.items, hits.whole / hits.items, hits.twins / hits.items,
                  hits.novelty / hits.items);
    } else {
      std::printf(", changes %.3f, twins %.3f, moved twins %.3f", hits.changes / hits.items,
                  hits.twins / hits.items, hits.moved_twins / hits.items);
    }
    std::printf("\n");
  }
  return 0;
}

// The screen as a 4:3 display shows it: 640 x 480, each row repeated.
bool WriteStretchedPng(const iq::Framebuffer& screen, const std::filesystem::path& path) {
  constexpr int kHeight = 480;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < kHeight; ++y) {
    const int row = y * screen.height_px / kHeight;
    for (int x = 0; x < screen.width_px; ++x) {
      const iq::Rgb c = iq::DisplayColor(screen.At(x, row));
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  return iq::WritePng(path, screen.width_px, kHeight, rgb);
}

int Render(const std::filesystem::path& content, const std::filesystem::path& data, int number,
           const std::filesystem::path& out) {
  const std::filesystem::path out_path = std::filesystem::absolute(out);
  for (const mkq::ItemDescription& desc : mkq::ReadItemFolder(content)) {
    if (mkq::Number(desc) != number) continue;
    mkq::RenderSession session(data);
    const iq::Framebuffer screen =
        mkq::DrawQuestion(session.host(), mkq::BuildQuestion(desc).Bytes(), number);
    return WriteStretchedPng(screen, out_path) ? 0 : 1;
  }
  std::cerr << "mkquestions: no item " << number << "\n";
  return 1;
}

int Fits(const std::filesystem::path& content, const std::filesystem::path& data, int number,
         const std::filesystem::path& out) {
  const std::filesystem::path out_path = std::filesystem::absolute(out);
  for (const mkq::ItemDescription& desc : mkq::ReadItemFolder(content)) {
    const auto* pattern = std::get_if<mkq::PatternDescription>(&desc);
    if (pattern == nullptr || pattern->number != number) continue;
    mkq::RenderSession session(data);
    const mkq::PatternItem item = mkq::BuildPatternItem(*pattern);
    const mkq::RgbImage sheet =
        mkq::FitSheet(session.host(), item, mkq::CheckPattern(session.host(), item));
    return iq::WritePng(out_path, sheet.width_px, sheet.height_px, sheet.rgb) ? 0 : 1;
  }
  std::cerr << "mkquestions: no pattern item " << number << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "write") return Write(args[1], args[2]);
    if (args.size() == 3 && args[0] == "source") return Source(args[1], std::stoi(args[2]));
    if (args.size() == 3 && args[0] == "report") return Report(args[1], args[2]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "difficulty") {
      std::cout << mkq::DifficultyReportOfContent(args[1], args.size() == 3 ? args[2] : "");
      return 0;
    }
    if (args.size() == 5 && args[0] == "render") {
      return Render(args[1], args[2], std::stoi(args[3]), args[4]);
    }
    if (args.size() == 5 && args[0] == "fits")
      return Fits(args[1], args[2], std::stoi(args[3]), args[4]);
  } catch (const std::exception& e) {
    std::cerr << "mkquestions: " << e.what() << "\n";
    return 1;
  }
  std::cerr << kUsage;
  return 2;
}
