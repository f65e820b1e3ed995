/*
 * Holds what the study tests share: one module for the whole process, a folder per test that
 * becomes the current directory, and helpers that turn the log and the exported file into values
 * to compare. The StudyTest constructor declares the inputs, names the file and runs bar 0, all
 * before runExport makes its pick. Reading back goes from bytes to rows, to quoted columns, to
 * LevelRow, and a row that does not fit is reported as a test failure.
 */
#include "support/study_fixture.h"

#include "hostsim/file_bytes.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <random>

#if defined(EQ_LINKED_MODULE)
#include "module/exports.h"
#include "module/input_table.h"
#endif

namespace hostsim {
// GoogleTest finds this through the namespace of its argument, so it has to stay in hostsim.
void PrintTo(const LogLine& line, std::ostream* os) {
  *os << line.flag << " \"" << line.text << "\"";
}
}  // namespace hostsim

namespace eqtest {

const char kHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";

// The static is made on first use and lives until the program ends, so the returned reference
// stays valid for each host built from it.
const hostsim::StudyModule& studyModule() {
#if defined(EQ_LINKED_MODULE)
  static const hostsim::StudyModule module =
      hostsim::StudyModule::linkedIn(scdll_DLLName, scdll_DLLVersion, scsf_ExportQuenlor);
#else
  static const hostsim::StudyModule module = hostsim::StudyModule::load(EQ_MODULE_FILE);
#endif
  return module;
}

std::string readFile(const std::filesystem::path& path) {
  // A file that cannot be read gives the same result as an empty one.
  return hostsim::readFileBytes(path).value_or("");
}

std::set<std::string> filesIn(const std::filesystem::path& dir) {
  // Directory order is unspecified; the set sorts the names so that comparisons are stable.
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files.insert(entry.path().filename().string());
  }
  return files;
}

std::vector<std::string> logTexts(const hostsim::Host& host) {
  std::vector<std::string> texts;
  for (const hostsim::LogLine& line : host.log()) texts.push_back(line.text);
  return texts;
}

std::vector<std::string> logLinesStartingWith(const hostsim::Host& host, const std::string& start) {
  std::vector<std::string> texts;
  for (const hostsim::LogLine& line : host.log()) {
    if (line.text.rfind(start, 0) == 0) texts.push_back(line.text);
  }
  return texts;
}

std::string updateLevelsLine(const std::string& level, std::int32_t color,
                             const std::string& note) {
  // The colour is written in decimal, so 0x0000FF appears as color[255].
  return "updateLevels level[" + level + "] color[" + std::to_string(color) + "] text[" + note +
         "]";
}

void PrintTo(const LevelRow& row, std::ostream* os) {
  char color[16];
  std::snprintf(color, sizeof color, "0x%06x", static_cast<unsigned>(row.background));
  *os << "{\"" << row.level << "\", \"" << row.note << "\", " << color << "}";
}

namespace {

// The quoted columns of a row ("" inside a column is one quote), or nothing
// when the row is not made of quoted columns.
std::optional<std::vector<std::string>> splitRow(const std::string& row) {
  std::vector<std::string> columns;
  std::size_t at = 0;
  while (true) {
    // Each column must open with a quote, so an empty row or one that ends in a comma gives
    // nothing.
    if (at >= row.size() || row[at] != '"') return std::nullopt;
    std::string column;
    // Starts past the opening quote and stops on the closing one. For "a""b" it takes a, sees two
    // quotes, keeps one and skips the other, then takes b, which gives a"b.
    for (++at;; ++at) {
      if (at >= row.size()) return std::nullopt;
      if (row[at] != '"') {
        column += row[at];
      } else if (at + 1 < row.size() && row[at + 1] == '"') {
        column += '"';
        ++at;
      } else {
        break;
      }
    }
    columns.push_back(column);
    ++at;
    // Here the position is just past the closing quote: the end of the row finishes, a comma leads
    // to the next column, and anything else rejects the row.
    if (at == row.size()) return columns;
    if (row[at] != ',') return std::nullopt;
    ++at;
  }
}

// "#rrggbb" back to 0x00BBGGRR.
std::optional<std::int32_t> readColor(const std::string& text) {
  unsigned r = 0, g = 0, b = 0;
  // The length is checked as well because sscanf accepts single digits and ignores what follows.
  // "#ff8000" gives 255, 128 and 0, which combine to 0x0080FF.
  if (text.size() != 7 || std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(r | g << 8 | b << 16);
}

}  // namespace

std::filesystem::path makeTestFolder(const char* area) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // Runs of the same test at once (two builds, or the two runs of the Windows
  // reliability tests) must not share a folder.
  name += "-" + std::to_string(std::random_device{}());
  std::filesystem::path dir = std::filesystem::temp_directory_path() / area / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

StudyTest::StudyTest()
    : host_(studyModule()), dir_(makeTestFolder("eq-tests")), previousDir_(std::filesystem::current_path()) {
  // Exports use relative names, so they land in dir_. The current directory belongs to the whole
  // process, and previousDir_ was read before this change.
  std::filesystem::current_path(dir_);
  // The order matters: the symbol goes into the declared file name, and declaring resets the
  // inputs, so out.csv can be set only afterwards.
  host_.setSymbol(std::string("ESH7"));
  host_.defaultsCall();
  host_.setString(kFileNameInput, "out.csv");
  host_.barCall(0);
}

StudyTest::~StudyTest() {
  // The folder is left before it is deleted, since Windows does not remove a current directory.
  // The error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::current_path(previousDir_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void StudyTest::runExport() {
  // Clearing first makes export:in the first line of the log.
  host_.clearRecords();
  host_.pickMenuEntry();
}

std::vector<std::string> StudyTest::exportedRows() const {
  std::vector<std::string> rows;
  const std::string bytes = exportedFile();
  std::size_t at = bytes.find("\r\n");
  // The header line is skipped without being checked; a file with no line end at all has no rows.
  if (at == std::string::npos) return rows;
  at += 2;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      // A last row without a line end is still returned, while a final line end adds no empty row.
      rows.push_back(bytes.substr(at));
      break;
    }
    rows.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return rows;
}

std::vector<LevelRow> StudyTest::exportedLevels() const {
  std::vector<LevelRow> levels;
  for (const std::string& row : exportedRows()) {
    const auto columns = splitRow(row);
    // A level row has 12 columns; counted from 0, the level is 1, the note 2 and the background 4.
    const auto background =
        columns && columns->size() == 12 ? readColor((*columns)[4]) : std::nullopt;
    if (!background) {
      // Marks the test as failed but goes on, so the remaining rows are still read.
      ADD_FAILURE() << "not a level row: " << row;
      continue;
    }
    levels.push_back(LevelRow{(*columns)[1], (*columns)[2], *background});
  }
  return levels;
}

}  // namespace eqtest
