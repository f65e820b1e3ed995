/*
 * Runs whole exports against a simulated host and compares the notes file, byte for byte or row by
 * row, with text spelled out here. A test sets the inputs and any drawings first, then calls
 * runExport, and only then reads the file and the host's log. The last test also changes the
 * inputs from a log listener in the middle of an export, which pins down the moment at which a row
 * takes them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/study_fixture.h"
#include "module/input_table.h"

namespace eqtest {
namespace {

// The six columns after the text alignment, empty in the rows expected here. The leading comma
// lets it follow the alignment field directly.
const char kEmptyColumns[] = ",\"\",\"\",\"\",\"\",\"\",\"\"";

using NotesFileTest = StudyTest;

// The header from its twelve column names, each quoted, joined by commas.
std::string headerRow() {
  const char* const names[] = {"Symbol",
                               "Price Level",
                               "Note",
                               "Foreground Color",
                               "Background Color",
                               "Text Alignment",
                               "Notification Enabled",
                               "Sound Notification Enabled",
                               "Notification Is Repeatable",
                               "Delay Before Repeating",
                               "Subscribing Offset",
                               "Notification Sound"};
  std::string row;
  for (const char* name : names) row += (row.empty() ? "\"" : ",\"") + std::string(name) + "\"";
  return row + "\r\n";
}

// A lone comma names no chart, so no level is found, yet the file still gets its header. Its 234
// bytes are 197 for the names, 24 quotes, 11 commas and 2 for the line end.
TEST_F(NotesFileTest, ExportWithoutLevelsLeavesTheHeaderOnly) {
  host_.setString(kChartsWithGraphInput, ",");
  runExport();

  const std::string file = exportedFile();
  EXPECT_EQ(file.size(), 234u);
  EXPECT_EQ(file, headerRow());
  EXPECT_EQ(host_.log().back().text, "export:out");
}

TEST_F(NotesFileTest, ExistingLongerFileIsEmptiedAndRewritten) {
  {
    // The enclosing block closes this stream, so the old rows are on disk before the export
    // starts.
    std::ofstream old(dir_ / "out.csv", std::ios::binary);
    // 200 rows of 24 bytes make 4800, far more than the header's 234, so any bytes left over from
    // the old file would show behind it.
    for (int i = 0; i < 200; ++i) old << "\"OLD\",\"1.00\",\"old row\"\r\n";
  }
  host_.setString(kChartsWithGraphInput, ",");
  runExport();

  EXPECT_EQ(exportedFile(), kHeaderRow);
}

// Levels drawn as lines on chart 3, the only chart harvested.
class NotesRowsTest : public StudyTest {
 protected:
  NotesRowsTest() {
    host_.setString(kChartsWithGraphInput, "3");
    host_.setCustomList(kTextAlignInput, 1, "center");
  }

  void drawLine(float price, std::int32_t color, const char* text) {
    host_.addDrawing(3, kLineDrawing, {price, 0, color, text});
  }

  std::vector<std::string> writeLineLog() const {
    std::vector<std::string> lines;
    for (const hostsim::LogLine& line : host_.log()) {
      if (line.text.rfind("writeLine ", 0) == 0) {
        EXPECT_EQ(line.flag, 0);
        lines.push_back(line.text);
      }
    }
    return lines;
  }
};

TEST_F(NotesRowsTest, ExportWritesOneRowPerLevelAndLogsIt) {
  drawLine(2265.5f, 0x00FF00FF, "POC");
  // The lowest byte is red and the top byte stays out of the file: 0xFF0000FF becomes #ff0000. The
  // log shows the same value as a signed decimal, -16776961, and leaves the quotes undoubled.
  drawLine(2270.25f, static_cast<std::int32_t>(0xFF0000FF), "say \"hi\", twice");
  runExport();

  const std::vector<std::string> rows{
      "\"ESH7\",\"2265.50\",\"POC\",\"#ffffff\",\"#ff00ff\",\"center\"" + std::string(kEmptyColumns),
      "\"ESH7\",\"2270.25\",\"say \"\"hi\"\", twice\",\"#ffffff\",\"#ff0000\",\"center\"" +
          std::string(kEmptyColumns),
  };
  EXPECT_EQ(exportedRows(), rows);
  EXPECT_EQ(exportedFile().substr(0, 234), kHeaderRow);
  EXPECT_EQ(exportedFile().substr(exportedFile().size() - 2), "\r\n");

  const std::vector<std::string> logged{
      "writeLine level[2265.50] color[16711935] text[POC]",
      "writeLine level[2270.25] color[-16776961] text[say \"hi\", twice]",
  };
  EXPECT_EQ(writeLineLog(), logged);
}

struct ForegroundCase {
  bool yes;
  const char* hex;
};

std::ostream& operator<<(std::ostream& out, const ForegroundCase& c) {
  return out << (c.yes ? "yes" : "no");
}

class YesNoForegroundTest : public NotesRowsTest,
                            public ::testing::WithParamInterface<ForegroundCase> {};

// The foreground input may hold a yes/no value in place of a colour; the row must still get a full
// colour code.
TEST_P(YesNoForegroundTest, YesNoForegroundInputIsWhiteOrBlack) {
  host_.setYesNo(kForegroundColorInput, GetParam().yes);
  drawLine(2265.5f, 0x00FF00FF, "POC");
  runExport();

  const std::vector<std::string> rows{"\"ESH7\",\"2265.50\",\"POC\",\"" +
                                      std::string(GetParam().hex) + "\",\"#ff00ff\",\"center\"" +
                                      kEmptyColumns};
  EXPECT_EQ(exportedRows(), rows);
}

INSTANTIATE_TEST_SUITE_P(Inputs, YesNoForegroundTest,
                         ::testing::Values(ForegroundCase{true, "#ffffff"},
                                           ForegroundCase{false, "#000000"}));

// A null symbol becomes INVALID, while a null alignment and an empty note become empty quoted
// fields, so the row keeps its twelve columns.
TEST_F(NotesRowsTest, MissingTextsGiveEmptyOrInvalidColumns) {
  host_.setCustomList(kTextAlignInput, 0, nullptr);
  host_.setString(kSymbolInput, nullptr);
  drawLine(2265.5f, 0x0000FF00, "");
  runExport();

  const std::vector<std::string> rows{"\"INVALID\",\"2265.50\",\"\",\"#ffffff\",\"#00ff00\",\"\"" +
                                      std::string(kEmptyColumns)};
  EXPECT_EQ(exportedRows(), rows);
  EXPECT_EQ(writeLineLog(), std::vector<std::string>{"writeLine level[2265.50] color[65280] text[]"});
}

TEST_F(NotesRowsTest, LongNoteRowIsWrittenWholeWhileItsLogLineIsCut) {
  const std::string note(1000, 'n');
  drawLine(2265.5f, 0x00FF00FF, note.c_str());
  runExport();

  const std::vector<std::string> rows{"\"ESH7\",\"2265.50\",\"" + note +
                                      "\",\"#ffffff\",\"#ff00ff\",\"center\"" + kEmptyColumns};
  EXPECT_EQ(exportedRows(), rows);
  const std::vector<std::string> logged = writeLineLog();
  ASSERT_EQ(logged.size(), 1u);
  // The limit covers the whole log line, its writeLine prefix included.
  EXPECT_EQ(logged[0].size(), 500u);
}

// What the host does to the row's inputs while it logs a row's line, and the
// fields the row must then show.
struct InputChange {
  // Called while the host logs one row's line. alignment is the test's own buffer, passed in so
  // that a change can rewrite it in place.
  std::function<void(hostsim::Host& host, char* alignment)> change;
  const char* symbolField;
  const char* foregroundHex;
  const char* alignmentField;
};

// The host may change inputs 0, 2 and 3 while it logs each row's line: every
// row shows them as they are after its line, whether a text was replaced,
// rewritten in place with as many bytes, or left as it was.
TEST_F(NotesRowsTest, EachRowShowsTheInputsAsTheHostLeftThemAfterItsLine) {
  // The host's input has to keep pointing at this array, since a change below rewrites it and
  // expects the new text in the row.
  char alignment[] = "center";
  host_.setCustomList(kTextAlignInput, 1, alignment);
  // Each entry starts from what the one before left behind, so the order matters: the third
  // changes nothing and expects the second's values again.
  const InputChange changes[] = {
      {[](hostsim::Host& host, char*) { host.setString(kSymbolInput, "NQH7"); },
       "\"NQH7\"", "#ffffff", "\"center\""},
      {[](hostsim::Host& host, char* align) {
         // ESH7 is as long as NQH7, and centre as center, so the copies fit and neither pointer
         // nor length gives the change away; only the bytes do.
         std::strcpy(host.input(kSymbolInput).secondValue.text, "ESH7");
         std::strcpy(align, "centre");
         host.setColor(kForegroundColorInput, 0x00FFFFFE);
       },
       "\"ESH7\"", "#feffff", "\"centre\""},
      {[](hostsim::Host&, char*) {}, "\"ESH7\"", "#feffff", "\"centre\""},
      {[](hostsim::Host& host, char*) {
         host.setString(kSymbolInput, nullptr);
         host.setCustomList(kTextAlignInput, 0, nullptr);
         host.setYesNo(kForegroundColorInput, true);
       },
       "\"INVALID\"", "#ffffff", "\"\""},
      {[](hostsim::Host& host, char*) {
         // In the file this symbol's quote is doubled, giving E""S, which is the very text the
         // next entry sets. That one must be doubled afresh, to four quotes, and not be taken for
         // unchanged.
         host.setString(kSymbolInput, "E\"S");
         host.setCustomList(kTextAlignInput, 2, "\"r");
         // Bytes go out lowest first and the top one is dropped: 78, 56, 34.
         host.setColor(kForegroundColorInput, 0x12345678);
       },
       "\"E\"\"S\"", "#785634", "\"\"\"r\""},
      {[](hostsim::Host& host, char*) { host.setString(kSymbolInput, "E\"\"S"); },
       "\"E\"\"\"\"S\"", "#785634", "\"\"\"r\""},
      {[](hostsim::Host& host, char*) {
         host.setString(kSymbolInput, "ESH7");
         host.setCustomList(kTextAlignInput, 0, "left");
         host.setYesNo(kForegroundColorInput, false);
       },
       "\"ESH7\"", "#000000", "\"left\""},
  };
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    const std::string note = "N" + std::to_string(i);
    // Quarter steps are exact in float and double alike, so rounding cannot make the expected text
    // differ: i = 6 gives 2267.00 in both.
    drawLine(2265.5f + 0.25f * static_cast<float>(i), 0x00FF00FF, note.c_str());
    char level[16];
    std::snprintf(level, sizeof level, "%.2f", 2265.5 + 0.25 * static_cast<double>(i));
    rows.push_back(std::string(changes[i].symbolField) + ",\"" + level + "\",\"" + note + "\",\"" +
                   changes[i].foregroundHex + "\",\"#ff00ff\"," + changes[i].alignmentField +
                   kEmptyColumns);
  }
  std::size_t logged = 0;
  host_.setLogListener([&](const hostsim::LogLine& line) {
    // The log also carries lines such as export:out, which must not use up a change.
    if (line.text.rfind("writeLine ", 0) != 0) return;
    ASSERT_LT(logged, std::size(changes));
    changes[logged++].change(host_, alignment);
  });
  runExport();
  // The listener refers to locals of this test, so it is taken off before they go out of scope.
  host_.setLogListener(nullptr);

  EXPECT_EQ(logged, std::size(changes));
  EXPECT_EQ(exportedRows(), rows);
}

}  // namespace
}  // namespace eqtest
