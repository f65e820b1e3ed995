/*
 * Works out the origin of each price by replaying the log in order. SourceTracker remembers the
 * source announced last, and each update line is credited to it, so the result depends on the
 * order of the lines and on their exact opening words. Nothing is read from the drawings
 * themselves.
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
  // Searching from the end keeps a bracket inside the text: "] text[a]b]" yields "a]b". An empty
  // close means up to the end of the line.
  const std::size_t end = close.empty() ? text.size() : text.rfind(close);
  // If the last close lies before the text, the closing one was cut off, and the rest of the line
  // is taken.
  return end == std::string::npos || end < from ? text.substr(from) : text.substr(from, end - from);
}

// The source the lines that follow belong to, from the line that announces it.
class SourceTracker {
 public:
  void read(const std::string& line) {
    const std::string slot = "processing level number ";
    const std::string chart = "processing graph for char number ";
    if (startsWith(line, slot)) {
      current_ = "level slot " + std::to_string(std::atoi(line.c_str() + slot.size()));
    } else if (startsWith(line, chart)) {
      // Only the chart number changes here; the current source stays until a drawing on that chart
      // is announced.
      chart_ = std::to_string(std::atoi(line.c_str() + chart.size()));
    } else if (startsWith(line, "line drawn : ")) {
      drawing("line", between(line, " text : ", ""));
    } else if (startsWith(line, "line ray drawn : ")) {
      drawing("ray", between(line, " text : ", ""));
    } else if (startsWith(line, "found rect[")) {
      drawing("rectangle", between(line, "] text[", "]"));
    }
  }
  const std::string& current() const { return current_; }

 private:
  void drawing(const char* kind, const std::string& text) {
    current_ = "chart " + chart_ + ", " + kind + " \"" + text + "\"";
  }

  std::string chart_;
  std::string current_;
};

}  // namespace

std::optional<std::string> updatedLevel(const std::string& line) {
  const std::string update = "updateLevels level[";
  if (!startsWith(line, update)) return std::nullopt;
  // "updateLevels level[4500.25] color[" gives "4500.25". Without the second marker, end is npos,
  // the count stays huge and substr returns the rest of the line.
  const std::size_t end = line.find("] color[", update.size());
  return line.substr(update.size(), end - update.size());
}

std::map<std::string, std::string> levelSources(const std::vector<LogLine>& log) {
  std::map<std::string, std::vector<std::string>> sources;
  SourceTracker tracker;
  for (const LogLine& line : log) {
    tracker.read(line.text);
    const std::optional<std::string> price = updatedLevel(line.text);
    // Updates logged before any source was announced are dropped, so such a price may be absent
    // from the result.
    if (!price || tracker.current().empty()) continue;
    // A vector searched linearly, not a set, because the order in which sources were first reached
    // must survive.
    std::vector<std::string>& known = sources[*price];
    if (std::find(known.begin(), known.end(), tracker.current()) == known.end()) {
      known.push_back(tracker.current());
    }
  }
  std::map<std::string, std::string> joined;
  for (const auto& price : sources) {
    std::string text;
    for (const std::string& source : price.second) text += (text.empty() ? "" : "; ") + source;
    joined[price.first] = text;
  }
  return joined;
}

}  // namespace hostsim
