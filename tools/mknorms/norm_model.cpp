#include "mknorms/norm_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <sstream>

namespace iq::norms {
namespace {

constexpr int kAgeTwelveColumn = 8;  // the youngest column with published figures
constexpr int kYoungColumns = 8;     // columns 0..7 come from the model
constexpr double kYearsBelowTwelveAtEight = 4;

// ---- The norm file -------------------------------------------------------------

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t\r", at)) != std::string_view::npos) {
    const size_t stop = std::min(line.find_first_of(" \t\r", at), line.size());
    words.push_back(line.substr(at, stop - at));
    at = stop;
  }
  return words;
}

std::optional<double> Number(std::string_view word) {
  double value = 0;
  const auto [end, code] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (code != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> Column(std::string_view word) {
  const std::optional<double> value = Number(word);
  if (!value || *value != std::floor(*value) || *value < 0 || *value >= kColumns) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

// Parses one statement into `file`; an error message or empty.
class StatementParser {
 public:
  explicit StatementParser(NormFile& file) : file_(file) {}

  std::string Parse(const std::vector<std::string_view>& words) {
    const std::string_view key = words[0];
    if (key == "points") return Points(words);
    if (key == "between") return Between(words);
    if (key == "young-median-age8") return Scalar(words, file_.young_median_age8);
    if (key == "young-median-slope") return Scalar(words, file_.young_median_slope);
    if (key == "young-widen-age8") return Scalar(words, file_.young_widen_age8);
    return "unknown statement '" + std::string(key) + "'";
  }

 private:
  std::string Points(const std::vector<std::string_view>& words) {
    if (words.size() != 2 + kPoints) return "points takes a column and 7 raw scores";
    const std::optional<int> column = Column(words[1]);
    if (!column) return "'" + std::string(words[1]) + "' is not a column (0..12)";
    PercentilePoints points{};
    for (int k = 0; k < kPoints; ++k) {
      const std::optional<double> value = Number(words[static_cast<size_t>(2 + k)]);
      if (!value || *value < 0 || *value > kMaxRawScore) {
        return "'" + std::string(words[static_cast<size_t>(2 + k)]) +
               "' is not a raw score (0..60)";
      }
      if (k > 0 && *value <= points[static_cast<size_t>(k - 1)]) {
        return "the raw scores must rise from P1 to P99";
      }
      points[static_cast<size_t>(k)] = *value;
    }
    file_.measured[static_cast<size_t>(*column)].push_back(points);
    return "";
  }

  std::string Between(const std::vector<std::string_view>& words) {
    if (words.size() != 4) return "between takes a column and the two columns around it";
    std::array<int, 3> columns{};
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::optional<int> column = Column(words[i + 1]);
      if (!column) return "'" + std::string(words[i + 1]) + "' is not a column (0..12)";
      columns[i] = *column;
    }
    if (!(columns[1] < columns[0] && columns[0] < columns[2])) {
      return "the column must lie between the other two";
    }
    file_.between.push_back({columns[0], columns[1], columns[2]});
    return "";
  }

  static std::string Scalar(const std::vector<std::string_view>& words, double& target) {
    const std::optional<double> value = words.size() == 2 ? Number(words[1]) : std::nullopt;
    if (!value) return std::string(words[0]) + " takes one number";
    target = *value;
    return "";
  }

  NormFile& file_;
};

// ---- The model -----------------------------------------------------------------

// Logit of the share of right answers, with half a point of continuity, so
// that the scale never reaches 0 or 60.
double Logit(double raw) { return std::log((raw + 0.5) / (kMaxRawScore + 0.5 - raw)); }
double FromLogit(double logit) { return (kMaxRawScore + 1) / (1 + std::exp(-logit)) - 0.5; }

PercentilePoints Mean(const std::vector<PercentilePoints>& lines) {
  PercentilePoints mean{};
  for (const PercentilePoints& line : lines) {
    for (size_t k = 0; k < mean.size(); ++k) mean[k] += line[k] / static_cast<double>(lines.size());
  }
  return mean;
}

PercentilePoints Blend(const PercentilePoints& a, const PercentilePoints& b, double share_of_b) {
  PercentilePoints blend{};
  for (size_t k = 0; k < blend.size(); ++k) blend[k] = a[k] + share_of_b * (b[k] - a[k]);
  return blend;
}

// Columns 0..7: the age-12 distribution's shape on the logit scale, moved to
// a median that rises along a parabola from age 8.0 to 12 and widened
// linearly toward age 8.0.
PercentilePoints YoungColumn(const NormFile& file, const PercentilePoints& age12, int column) {
  const double years_below = 12 - ColumnAge(column);
  const double median12 = age12[3];
  const double curvature =
      (median12 - file.young_median_slope * kYearsBelowTwelveAtEight - file.young_median_age8) /
      (kYearsBelowTwelveAtEight * kYearsBelowTwelveAtEight);
  const double median =
      median12 - file.young_median_slope * years_below - curvature * years_below * years_below;
  const double widen = 1 + (file.young_widen_age8 - 1) * years_below / kYearsBelowTwelveAtEight;
  PercentilePoints points{};
  for (size_t k = 0; k < points.size(); ++k) {
    points[k] = FromLogit(Logit(median) + widen * (Logit(age12[k]) - Logit(median12)));
  }
  return points;
}

}  // namespace

ParseResult ParseNormFile(std::string_view text) {
  NormFile file;
  StatementParser parser(file);
  int line_number = 0;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t stop = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, stop - at);
    at = stop + 1;
    ++line_number;
    const std::vector<std::string_view> words = Words(line.substr(0, line.find('#')));
    if (words.empty()) continue;
    const std::string error = parser.Parse(words);
    if (!error.empty()) return {std::nullopt, {line_number, error}};
  }
  return {file, {}};
}

double ColumnAge(int column) { return column == kColumns - 1 ? 16.0 : 8.0 + 0.5 * column; }

double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

double NormalQuantile(double p) {
  // Acklam's rational approximation, then one Halley step on the exact
  // distribution function for full double precision.
  constexpr std::array<double, 6> a = {-3.969683028665376e+01, 2.209460984245205e+02,
                                       -2.759285104469687e+02, 1.383577518672690e+02,
                                       -3.066479806614716e+01, 2.506628277459239e+00};
  constexpr std::array<double, 5> b = {-5.447609879822406e+01, 1.615858368580409e+02,
                                       -1.556989798598866e+02, 6.680131188771972e+01,
                                       -1.328068155288572e+01};
  constexpr std::array<double, 6> c = {-7.784894002430293e-03, -3.223964580411365e-01,
                                       -2.400758277161838e+00, -2.549732539343734e+00,
                                       4.374664141464968e+00,  2.938163982698783e+00};
  constexpr std::array<double, 4> d = {7.784695709041462e-03, 3.224671290700398e-01,
                                       2.445134137142996e+00, 3.754408661907416e+00};
  constexpr double kLow = 0.02425;
  double x = 0;
  if (p < kLow || p > 1 - kLow) {
    const double q = std::sqrt(-2 * std::log(p < kLow ? p : 1 - p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    if (p > 1 - kLow) x = -x;
  } else {
    const double q = p - 0.5;
    const double r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  }
  const double e = NormalCdf(x) - p;
  const double u = e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
  return x - u / (1 + x * u / 2);
}

Columns DerivePoints(const NormFile& file) {
  Columns result;
  std::array<bool, kColumns> done{};
  for (size_t c = 0; c < kColumns; ++c) {
    if (file.measured[c].empty()) continue;
    result.points[c] = Mean(file.measured[c]);
    done[c] = true;
  }
  for (const NormFile::Between& between : file.between) {
    const auto column = static_cast<size_t>(between.column);
    if (done[column]) return {{}, "column " + std::to_string(column) + " is given twice"};
    if (!done[static_cast<size_t>(between.from)] || !done[static_cast<size_t>(between.to)]) {
      return {{}, "column " + std::to_string(column) + " lies between columns not yet given"};
    }
    const double share = static_cast<double>(between.column - between.from) /
                         static_cast<double>(between.to - between.from);
    result.points[column] = Blend(result.points[static_cast<size_t>(between.from)],
                                  result.points[static_cast<size_t>(between.to)], share);
    done[column] = true;
  }
  if (!done[kAgeTwelveColumn]) return {{}, "the model needs column 8 (age 12)"};
  for (int column = 0; column < kYoungColumns; ++column) {
    if (done[static_cast<size_t>(column)]) {
      return {{}, "column " + std::to_string(column) + " is given and modelled"};
    }
    result.points[static_cast<size_t>(column)] =
        YoungColumn(file, result.points[kAgeTwelveColumn], column);
    done[static_cast<size_t>(column)] = true;
  }
  for (size_t c = 0; c < kColumns; ++c) {
    if (!done[c]) return {{}, "column " + std::to_string(c) + " is not given"};
  }
  return result;
}

int IqFor(const PercentilePoints& points, int raw_score) {
  const double raw = raw_score;
  size_t segment = 0;  // the segment from point `segment` to the next
  while (segment + 2 < points.size() && raw > points[segment + 1]) ++segment;
  const double z0 = NormalQuantile(kPercentRanks[segment] / 100);
  const double z1 = NormalQuantile(kPercentRanks[segment + 1] / 100);
  const double z =
      z0 + (raw - points[segment]) * (z1 - z0) / (points[segment + 1] - points[segment]);
  const long iq = std::lround(100 + 15 * z);
  return static_cast<int>(std::clamp<long>(iq, kLowestIq, kHighestIq));
}

ScoreTable BuildScoreTable(const std::array<PercentilePoints, kColumns>& columns) {
  ScoreTable table{};
  for (int raw = 1; raw <= kRows; ++raw) {
    for (int c = 0; c < kColumns; ++c) {
      table[static_cast<size_t>(kColumns * (raw - 1) + c)] =
          static_cast<uint8_t>(IqFor(columns[static_cast<size_t>(c)], raw));
    }
  }
  return table;
}

std::vector<std::string> CheckScoreTable(const ScoreTable& table) {
  std::vector<std::string> problems;
  const auto cell = [](int raw, int c) {
    return "score " + std::to_string(raw) + ", column " + std::to_string(c);
  };
  for (int raw = 1; raw <= kRows; ++raw) {
    for (int c = 0; c < kColumns; ++c) {
      const int value = TableValue(table, raw, c);
      if (value < kLowestIq || value > kHighestIq) {
        problems.push_back(cell(raw, c) + ": " + std::to_string(value) + " outside 40..160");
      }
      if (value == 227) problems.push_back(cell(raw, c) + ": 227 reads as 27");
      if (raw > 1 && value < TableValue(table, raw - 1, c)) {
        problems.push_back(cell(raw, c) + ": lower than for one point less");
      }
      if (c > 0 && value > TableValue(table, raw, c - 1)) {
        problems.push_back(cell(raw, c) + ": higher than for the younger column");
      }
    }
  }
  return problems;
}

}  // namespace iq::norms
