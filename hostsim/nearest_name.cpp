/*
 * Finds the known name closest to a given one by edit distance and words it as a hint. didYouMean
 * asks nearestName, which runs editDistance on the candidates and lowers its bound with each
 * better match, so a later name wins only when it is strictly nearer.
 */
#include "hostsim/nearest_name.h"

#include <algorithm>

namespace hostsim {

namespace {

constexpr std::size_t kMostEdits = 2;

// Edits from a to b, with a swap of neighbours as one edit.
std::size_t editDistance(const std::string& a, const std::string& b) {
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * width);
  for (std::size_t i = 0; i <= a.size(); ++i) d[i * width] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t best = std::min({d[(i - 1) * width + j] + 1, d[i * width + j - 1] + 1,
                                   d[(i - 1) * width + j - 1] + change});
      // A swap: "ab" to "ba" costs 1 here, against 2 by changes alone.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        best = std::min(best, d[(i - 2) * width + j - 2] + 1);
      }
      d[i * width + j] = best;
    }
  }
  return d[a.size() * width + b.size()];
}

}  // namespace

std::optional<std::string> nearestName(const std::string& given,
                                       const std::vector<std::string>& known) {
  std::optional<std::string> nearest;
  // The bound is exclusive: 3 for names of three bytes or more, so two edits still pass, but 2 for
  // a two-letter name. An empty given name makes it 0, and then the gap test skips every
  // candidate.
  std::size_t nearestEdits = std::min(kMostEdits + 1, given.size());
  for (const std::string& name : known) {
    // Far longer or shorter names cannot be near: no table for them.
    const std::size_t gap = name.size() > given.size() ? name.size() - given.size()
                                                       : given.size() - name.size();
    if (gap >= nearestEdits) continue;
    const std::size_t edits = editDistance(given, name);
    if (edits < nearestEdits) {
      nearest = name;
      nearestEdits = edits;
    }
  }
  return nearest;
}

std::string didYouMean(const std::string& given, const std::vector<std::string>& known,
                       bool quote) {
  const std::optional<std::string> nearest = nearestName(given, known);
  if (!nearest) return "";
  return "; did you mean " + (quote ? "\"" + *nearest + "\"" : *nearest) + "?";
}

}  // namespace hostsim
