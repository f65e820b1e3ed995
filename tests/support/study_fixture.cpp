#include "support/study_fixture.h"

#include <fstream>
#include <memory>
#include <sstream>

#if defined(EQ_LINKED_MODULE)
#include "module/exports.h"
#endif

namespace eqtest {

const char kHeaderRow[] =
    "\"Symbol\",\"Price Level\",\"Note\",\"Foreground Color\",\"Background Color\","
    "\"Text Alignment\",\"Notification Enabled\",\"Sound Notification Enabled\","
    "\"Notification Is Repeatable\",\"Delay Before Repeating\",\"Subscribing Offset\","
    "\"Notification Sound\"\r\n";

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
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> logTexts(const hostsim::Host& host) {
  std::vector<std::string> texts;
  for (const hostsim::LogLine& line : host.log()) texts.push_back(line.text);
  return texts;
}

namespace {

std::filesystem::path makeTestDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "eq-tests" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

StudyTest::StudyTest()
    : host_(studyModule()), dir_(makeTestDir()), previousDir_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir_);
  host_.setSymbol(std::string("ESH7"));
  host_.defaultsCall();
  host_.setString(1, "out.csv");
  host_.barCall(0);
}

StudyTest::~StudyTest() { std::filesystem::current_path(previousDir_); }

void StudyTest::runExport() {
  host_.clearRecords();
  host_.pickMenuEntry();
}

std::vector<std::string> StudyTest::exportedRows() const {
  std::vector<std::string> rows;
  const std::string bytes = exportedFile();
  std::size_t at = bytes.find("\r\n");
  if (at == std::string::npos) return rows;
  at += 2;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      rows.push_back(bytes.substr(at));
      break;
    }
    rows.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return rows;
}

}  // namespace eqtest
