/*
 * Follows the module's log as a small state machine that ties each price to what produced it. Some
 * lines set the current source, a level slot or a drawing on the current chart, and the update
 * lines after them credit their price to it. The order of the lines therefore carries the meaning,
 * and they must be read as logged. Prices are matched as text, so "4500.5" and "4500.50" are two
 * entries.
 */
#include "hostsim/level_sources.h"

#include <algorithm>
#include <cstdlib>

namespace hostsim {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The text between `open` and the last `close` after it.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return "";
  const std::size_t from = start + open.size();
  const std::size_t end = close.empty() ? text.size() : text.rfind(close);
  return end == std::string::npos || end < from ? text.substr(from) : text.substr(from, end - from);
}

}  // namespace

std::optional<std::string> updatedLevel(const std::string& line) {
  const std::string update = "updateLevels level[";
  if (!startsWith(line, update)) return std::nullopt;
  const std::size_t end = line.find("] color[", update.size());
  // "updateLevels level[4500.25] color[" gives "4500.25". Without the closing part the count runs
  // past the end, and substr then returns the rest of the line.
  return line.substr(update.size(), end - update.size());
}

void LevelSources::drawing(const char* kind, const std::string& text) {
  current_ = "chart " + chart_ + ", " + kind + " \"" + text + "\"";
}

void LevelSources::read(const std::string& line) {
  const std::string slot = "processing level number ";
  const std::string chart = "processing graph for char number ";
  if (startsWith(line, slot)) {
    current_ = "level slot " + std::to_string(std::atoi(line.c_str() + slot.size()));
  } else if (startsWith(line, chart)) {
    // Sets only the chart number; the current source stays until a slot or drawing line replaces
    // it.
    chart_ = std::to_string(std::atoi(line.c_str() + chart.size()));
  } else if (startsWith(line, "line drawn : ")) {
    drawing("line", between(line, " text : ", ""));
  } else if (startsWith(line, "line ray drawn : ")) {
    drawing("ray", between(line, " text : ", ""));
  } else if (startsWith(line, "found rect[")) {
    // The last bracket ends the text, so a label that holds one survives: "found rect[2]
    // text[a]b]" gives "a]b".
    drawing("rectangle", between(line, "] text[", "]"));
  }
  const std::optional<std::string> price = updatedLevel(line);
  // An update logged before any source line has nothing to be credited to and is dropped.
  if (!price || current_.empty()) return;
  Listed& listed = byPrice_[*price];
  std::vector<std::string>& known = listed.sources;
  // Only listed sources are recognised as repeats, so this test must precede the limit; otherwise
  // a listed source met again would raise the count once the list is full.
  if (std::find(known.begin(), known.end(), current_) != known.end()) return;
  if (known.size() < kListedPerLevel) {
    known.push_back(current_);
  } else {
    ++listed.more;
  }
}

std::string LevelSources::of(const std::string& price) const {
  const auto found = byPrice_.find(price);
  if (found == byPrice_.end()) return "";
  std::string text;
  for (const std::string& source : found->second.sources) text += (text.empty() ? "" : "; ") + source;
  if (found->second.more > 0) text += "; and " + std::to_string(found->second.more) + " more";
  return text;
}

}  // namespace hostsim
