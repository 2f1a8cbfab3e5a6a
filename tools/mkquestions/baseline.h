// Guesses that need no rule. The typicality baseline looks at the
// candidates only and picks the one that has the most in common with the
// others, which is how a guess goes when the distractors are all made from
// the right answer by one change each; the twin baseline picks the one with
// the most candidates a single change away. Matrices compare attribute
// values (for typicality each element of a set counts as an attribute of
// its own); pictures compare pixels. The elimination baselines look at the
// matrix too: they drop every candidate that copies a picture of the matrix
// and every candidate with something the matrix shows nowhere, then pick at
// random among the rest. One judges value by value, the other whole figures
// as a person sees them: a dot layout, a set of strokes, a group of figures
// with where it stands, a shape at its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "attributes.h"
#include "solver.h"

namespace iq::mkq {

struct BaselinePick {
  std::vector<int> best;  // indices (0-based) of the candidates the guess picks among
  // The chance that the baseline hits `right` when it picks one of `best` at
  // random: 1 / best.size() when right is among them, else 0.
  double HitChance(int right) const;
};

// The indices 0..n-1 whose score(i) is the highest (or the lowest), all
// of them on a tie; none when n is 0.
template <typename Score>
BaselinePick PickBest(size_t n, Score score, bool highest) {
  BaselinePick pick;
  long long best =
      highest ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
  for (size_t i = 0; i < n; ++i) {
    const long long s = score(i);
    if (s == best) pick.best.push_back(static_cast<int>(i));
    if (highest ? s > best : s < best) {
      best = s;
      pick.best = {static_cast<int>(i)};
    }
  }
  return pick;
}

BaselinePick AttributeBaseline(const std::vector<Panel>& candidates);

// Whether some picture of the matrix shows the value of `attr`; for a set,
// whether each of its elements is on some picture.
bool SeenInMatrix(const Matrix& context, const std::string& attr, int value);
bool CopiesAPicture(const Matrix& context, const Panel& candidate);

// The candidates left after the eliminations. When nothing is left, only the
// candidates with a foreign value are dropped (a value never shown is the
// surer sign); when that leaves nothing either, the pick is blind.
BaselinePick EliminationBaseline(const Matrix& context, const std::vector<Panel>& candidates);

// The parts of a picture as a person takes them in, each whole: a set figure
// by its whole value, a group of figures by all its attributes together
// (shape, count, size, shading, turn, place), each with the side where it
// stands in a picture of two parts (left or right, top or bottom, outer or
// inner). Two parts are alike when their texts are equal, whichever group
// of attributes describes them.
std::vector<std::string> WholeParts(const Panel& panel);
// Every two values of a picture together, each with its side as in
// WholeParts: a shape with its size, a frame with the shading of the figure
// inside, a dot layout with the figure beside it.
std::vector<std::string> Pairings(const Panel& panel);
// Every two values of a picture together, of any attributes (a count with a
// turn, a shape with a shading), each with its side as in WholeParts.
std::vector<std::string> AllPairings(const Panel& panel);
// How many of the candidate's AllPairings no picture of the matrix shows.
int NovelPairings(const Matrix& context, const Panel& candidate);
// Whether every whole part, or every pairing, of the candidate is one of
// some picture.
bool PartsSeenInMatrix(const Matrix& context, const Panel& candidate);
bool PairingsSeenInMatrix(const Matrix& context, const Panel& candidate);

// The same eliminations with whole figures instead of single values: a
// candidate goes when it copies a picture, or has a part no picture shows
// whole or two values no picture shows together. When nothing is left,
// only those with something unseen go. When that leaves nothing either,
// the same again with pairings alone (a shape never drawn at that size
// gives a candidate away even where every part is new), and when that
// leaves nothing, the pick is blind.
BaselinePick WholeFigureBaseline(const Matrix& context, const std::vector<Panel>& candidates);

// The novelty baseline: the candidate with the most pairings the matrix
// never shows (NovelPairings), which is the right answer when every wrong
// one repeats what some picture shows; ties split evenly.
BaselinePick NoveltyBaseline(const Matrix& context, const std::vector<Panel>& candidates);

// The twin baseline: the candidate with the most others that differ from it
// in exactly one attribute (a set counts as one), which is the right answer
// when every wrong one is it with one change; ties split evenly.
BaselinePick TwinBaseline(const std::vector<Panel>& candidates);

// Each picture as one value per pixel; the pick is the picture with the
// smallest sum of differing pixels to the others.
BaselinePick PictureBaseline(const std::vector<std::vector<uint8_t>>& pictures);

}  // namespace iq::mkq
