// The norm model behind the result table tabvys.iqc: percentile points of
// raw scores by age column, read from a text file, completed for the
// columns without published figures, and turned into IQs (mean 100, SD 15).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iq::norms {

inline constexpr int kColumns = 13;  // AgeColumn 0..12
inline constexpr int kRows = 60;     // raw scores 1..60
inline constexpr int kPoints = 7;
inline constexpr int kMaxRawScore = 60;
inline constexpr int kLowestIq = 40;
inline constexpr int kHighestIq = 160;

// The percentile ranks of the seven points, in percent.
inline constexpr std::array<double, kPoints> kPercentRanks = {1, 10, 25, 50, 75, 90, 99};

// Raw scores at the seven percentile ranks, rising.
using PercentilePoints = std::array<double, kPoints>;

// The model's inputs, as the norm file states them.
struct NormFile {
  // Published points by column; several lines of one column are averaged.
  std::array<std::vector<PercentilePoints>, kColumns> measured;
  // Columns placed between two others, in proportion to their distance.
  struct Between {
    int column = 0;
    int from = 0;
    int to = 0;
  };
  std::vector<Between> between;
  // Columns 0..7 (ages 8.0 to 11.5): median at age 8.0, slope of the median
  // curve (raw points a year) where it joins column 8, and the widening of
  // the spread at age 8.0.
  double young_median_age8 = 0;
  double young_median_slope = 0;
  double young_widen_age8 = 0;
};

struct ParseError {
  int line = 0;
  std::string message;
};

struct ParseResult {
  std::optional<NormFile> file;
  ParseError error;
};

// Reads the norm file; an error names its line (0 for the file as a whole).
ParseResult ParseNormFile(std::string_view text);

// The percentile points of all 13 columns, or an error message.
struct Columns {
  std::array<PercentilePoints, kColumns> points{};
  std::string error;
};
Columns DerivePoints(const NormFile& file);

// The age of each column in years (16 for column 12).
double ColumnAge(int column);

// Standard normal quantile and distribution function.
double NormalQuantile(double p);
double NormalCdf(double z);

// IQ for a raw score from one column's points: z interpolated linearly in
// the raw score between the points, extrapolated with the nearest segment's
// slope, IQ = 100 + 15 z rounded and clamped to 40..160.
int IqFor(const PercentilePoints& points, int raw_score);

using ScoreTable = std::array<uint8_t, kRows * kColumns>;

// Row r - 1 holds raw score r, column c its AgeColumn.
ScoreTable BuildScoreTable(const std::array<PercentilePoints, kColumns>& columns);

// What the table must satisfy: IQ never falls as the score rises within a
// column, never rises with age for one score, stays in 40..160 and holds no
// 227. One message per violation.
std::vector<std::string> CheckScoreTable(const ScoreTable& table);

inline int TableValue(const ScoreTable& table, int raw_score, int column) {
  return table[static_cast<size_t>(kColumns * (raw_score - 1) + column)];
}

}  // namespace iq::norms
