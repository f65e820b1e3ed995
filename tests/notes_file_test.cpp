#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/study_fixture.h"
#include "module/input_table.h"

namespace eqtest {
namespace {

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
    std::ofstream old(dir_ / "out.csv", std::ios::binary);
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
  EXPECT_EQ(logged[0].size(), 500u);
}

}  // namespace
}  // namespace eqtest
