/*
 * Holds the user guide's messages table and the catalogue of log texts to each other, and checks
 * that lines built from those texts can be traced back to the source of each level. The guide's
 * side comes from guideMessages; standsFor compares one of its messages with one log text, through
 * a regular expression that patternOf builds and logTextPattern keeps. The last test goes the
 * other way: it formats sample lines from the same texts and feeds them, in log order, to
 * hostsim's LevelSources.
 */
#include "log_texts/log_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/level_sources.h"
#include "text/line_format.h"

namespace eqtest {
namespace {

// The texts in backticks in the first column of the guide's messages table.
std::vector<std::string> guideMessages() {
  // Binary mode leaves any '\r' in place on every platform, and the loop strips it. If the guide
  // can't be opened the list stays empty, and the agreement test then reports each log text as
  // missing.
  std::ifstream in(EQ_SOURCE_DIR "/docs/user-guide.md", std::ios::binary);
  std::vector<std::string> messages;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Each "## " heading sets this anew, so rows stop counting at the next section. A "### "
    // heading doesn't match and leaves it as it was.
    if (line.rfind("## ", 0) == 0) inSection = line == "## Messages and troubleshooting";
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    // The search starts at 2 to get past the row's opening bar. One cell may hold several
    // messages, each between its own pair of backticks.
    const std::string first = line.substr(0, line.find(" | ", 2));
    for (std::size_t open = first.find('`'); open != std::string::npos;) {
      const std::size_t close = first.find('`', open + 1);
      messages.push_back(first.substr(open + 1, close - open - 1));
      open = first.find('`', close + 1);
    }
  }
  return messages;
}

// The log text as a regular expression: each conversion matches a value of
// its kind, or a placeholder of the guide ("...", "<name>").
std::regex patternOf(std::string_view text) {
  static const std::pair<std::string_view, std::string_view> kConversions[] = {
      {"%0.2f", "-?[0-9]+\\.[0-9]{2}"}, {"%0.f", "-?[0-9]+"}, {"%i", "-?[0-9]+"},
      {"%u", "[0-9]+"}, {"%s", ".*"}};
  std::string pattern;
  // At each position a conversion is tried first; otherwise one character is copied as a literal.
  // So "color[%i]" becomes "color\[(?:\.\.\.|<[a-z ]+>|-?[0-9]+)\]".
  for (std::size_t at = 0; at < text.size();) {
    bool converted = false;
    for (const auto& [conversion, value] : kConversions) {
      if (text.substr(at, conversion.size()) != conversion) continue;
      pattern += "(?:\\.\\.\\.|<[a-z ]+>|" + std::string(value) + ")";
      at += conversion.size();
      converted = true;
      break;
    }
    if (converted) continue;
    if (std::strchr("\\^$.|?*+()[]{}", text[at]) != nullptr) pattern += '\\';
    pattern += text[at++];
  }
  return std::regex(pattern);
}

// Made once for each text: the checks compare every pair.
const std::regex& logTextPattern(const char* text) {
  // Keyed by the text's content, not its address. The references handed out stay valid because a
  // std::map doesn't move its entries when it grows.
  static std::map<std::string, std::regex> made;
  auto found = made.find(text);
  if (found == made.end()) found = made.emplace(text, patternOf(text)).first;
  return found->second;
}

// The message is the text, with values or placeholders for its conversions,
// or its start followed by "...".
bool standsFor(const std::string& message, const char* text) {
  const std::string_view ellipsis = "...";
  // The part before the dots is compared with the raw text, conversions included, so this route
  // fits only a message cut before its first value. A bare "..." is too short for it.
  if (message.size() > ellipsis.size() &&
      message.compare(message.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0 &&
      std::string_view(text).rfind(message.substr(0, message.size() - ellipsis.size()), 0) == 0) {
    return true;
  }
  return std::regex_match(message, logTextPattern(text));
}

// Both directions are needed: the first loop finds log texts that the guide leaves out, the second
// finds guide rows that no log text matches.
TEST(LogTextsTest, TheGuidesMessagesTableAndTheCatalogueAgree) {
  const std::vector<std::string> messages = guideMessages();
  for (const char* text : kAllLogTexts) {
    bool listed = false;
    for (const std::string& message : messages) listed = listed || standsFor(message, text);
    EXPECT_TRUE(listed) << "the guide's messages table has no row for: " << text;
  }
  for (const std::string& message : messages) {
    bool logged = false;
    for (const char* text : kAllLogTexts) logged = logged || standsFor(message, text);
    EXPECT_TRUE(logged) << "the module logs no such message: " << message;
  }
}

// "char number" is the wording the module logs, so the guide must repeat it. The rect line fails
// on 5261, since %0.2f asks for two decimals.
TEST(LogTextsTest, AMessageWithAnotherWordingIsNoLogText) {
  EXPECT_TRUE(standsFor("processing graph for char number 2", kChartText));
  EXPECT_FALSE(standsFor("processing graph for chart number 2", kChartText));
  EXPECT_FALSE(standsFor("found rect[5261,5262.50] color[...] text[SP]", kFoundRectText));
  EXPECT_TRUE(standsFor("line ray drawn : ...", kRayDrawnText));
}

// Kept at namespace scope because logged takes its pattern as a reference template argument, which
// needs an object with static storage.
constexpr LinePattern kSlotLine = linePattern(kSlotText);
constexpr LinePattern kChartLine = linePattern(kChartText);
constexpr LinePattern kLineDrawnLine = linePattern(kLineDrawnText);
constexpr LinePattern kRayDrawnLine = linePattern(kRayDrawnText);
constexpr LinePattern kFoundRectLine = linePattern(kFoundRectText);
constexpr LinePattern kUpdateLevelsLine = linePattern(kUpdateLevelsText);
constexpr LinePattern kWriteLineLine = linePattern(kWriteLineText);

template <const LinePattern& P, typename... Args>
std::string logged(const Args&... args) {
  char line[kLineLimit + 1];
  formatPattern<P>(line, args...);
  return line;
}

std::string levelAdded(std::string_view price, std::string_view note) {
  return logged<kUpdateLevelsLine>(price, 255, note);
}

// hostsim's report tells where each level came from by reading the module's
// log: lines made from the catalogue's texts must read as their sources.
TEST(LogTextsTest, HostsimReadsEachLevelsSourceFromTheCataloguesLines) {
  using std::string_view;
  // The order carries the meaning: a level belongs to the slot, line, ray or rectangle logged
  // before it, and the chart line supplies the "chart 2" of the drawings that follow.
  const std::vector<std::string> log = {
      logged<kSlotLine>(3, 1, 3, 0, 390),
      levelAdded("5254.75", "Prior Day POC"),
      logged<kSlotLine>(4, 1, 4, 0, 0),
      logged<kChartLine>(2),
      logged<kLineDrawnLine>(5250.0, 65535, string_view("Weekly Open")),
      levelAdded("5250.00", "Weekly Open"),
      logged<kRayDrawnLine>(5275.0, 65280, string_view("Overnight High")),
      levelAdded("5275.00", "Overnight High"),
      logged<kFoundRectLine>(5261.0, 5262.5, 128, string_view("SP")),
      levelAdded("5262.50", "SP UP"),
      levelAdded("5254.75", "SP DOWN"),
      logged<kWriteLineLine>(string_view("5254.75"), 255, string_view("Prior Day POC/SP DOWN")),
  };
  // 5254.75 was added twice, by slot 3 and by the rectangle, so its sources are joined with "; ".
  // The closing writeLine line adds none.
  const std::map<std::string, std::string> expected = {
      {"5254.75", "level slot 3; chart 2, rectangle \"SP\""},
      {"5250.00", "chart 2, line \"Weekly Open\""},
      {"5275.00", "chart 2, ray \"Overnight High\""},
      {"5262.50", "chart 2, rectangle \"SP\""},
  };
  hostsim::LevelSources sources;
  for (const std::string& line : log) sources.read(line);
  for (const auto& [price, source] : expected) EXPECT_EQ(sources.of(price), source) << price;
}

}  // namespace
}  // namespace eqtest
