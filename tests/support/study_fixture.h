#pragma once
// Tests drive the study as the host does: through the simulated host, with the
// real DLL under Wine and the module linked in on Linux.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "hostsim/host.h"
#include "hostsim/study_module.h"
#include "module/input_table.h"

namespace hostsim {
// A log line as `<flag> "<text>"` in test failures.
void PrintTo(const LogLine& line, std::ostream* os);
}  // namespace hostsim

namespace eqtest {

// The module under test, loaded once per program.
const hostsim::StudyModule& studyModule();

// A new empty folder for the running test below <temp>/<area>, named after the
// test and unique per run.
std::filesystem::path makeTestFolder(const char* area);

// The bytes of a file; empty when it does not exist.
std::string readFile(const std::filesystem::path& path);

// The names of what lies in the folder.
std::set<std::string> filesIn(const std::filesystem::path& dir);

// The texts of the log lines, in order.
std::vector<std::string> logTexts(const hostsim::Host& host);

// The texts of the log lines that start with `start`, in order.
std::vector<std::string> logLinesStartingWith(const hostsim::Host& host, const std::string& start);

// The line that the level table logs for one offered note.
std::string updateLevelsLine(const std::string& level, std::int32_t color, const std::string& note);

// Level slot j (1 to 29): its title input; colour and reference follow it.
constexpr std::int32_t slotTitleInput(std::int32_t j) { return LevelSlot::titleInput(j); }

// What the level table decides about one row of the notes file.
struct LevelRow {
  std::string level;
  std::string note;
  std::int32_t background;  // 0x00BBGGRR
  bool operator==(const LevelRow& o) const {
    return level == o.level && note == o.note && background == o.background;
  }
};
void PrintTo(const LevelRow& row, std::ostream* os);

// Every test runs in a folder of its own, which is the host's data directory.
// The study is declared and its menu entry added; input 1 names "out.csv".
class StudyTest : public ::testing::Test {
 protected:
  StudyTest();
  ~StudyTest() override;

  // Picks the menu entry; the log is cleared before, so it shows only the export.
  void runExport();
  // The notes file of the last export.
  std::string exportedFile() const { return readFile(dir_ / "out.csv"); }
  // The CSV rows after the header, without their CR LF.
  std::vector<std::string> exportedRows() const;
  // Level, note and background colour of each row; a row that does not read as
  // twelve quoted columns fails the test.
  std::vector<LevelRow> exportedLevels() const;

  hostsim::Host host_;
  std::filesystem::path dir_;

 private:
  std::filesystem::path previousDir_;
};

// The 234-byte header row.
extern const char kHeaderRow[];

}  // namespace eqtest
