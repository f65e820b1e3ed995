/*
 * Gives each command test an empty work folder and runs the hostsim command in-process with string
 * streams for its input and output. The constructor prepares workDir_ and its out folder;
 * runExample and runScenarioText put the output folder and the scenario path after the caller's
 * options and pass them to run.
 */
#include "support/command_fixture.h"

#include <fstream>
#include <sstream>

#include "hostsim/cli_run.h"
#include "tools_platform/text_code_page.h"

namespace eqtest {

namespace fs = std::filesystem;

const fs::path kSourceDir = EQ_SOURCE_DIR;

std::string commandLineText(const std::string& utf8) {
  return platform::toAnsiCodePage(utf8).value_or(utf8);
}

CommandTest::CommandTest() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterized tests have a slash in their names, which would otherwise split the folder name
  // into nested folders.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  workDir_ = fs::temp_directory_path() / "eq-hostsim-tests" / name;
  // What an earlier run left must go first, or outDirIsEmpty would see old files.
  fs::remove_all(workDir_);
  outDir_ = workDir_ / "out";
  fs::create_directories(outDir_);
}

CommandRun CommandTest::run(const std::vector<std::string>& args, const std::string& in) const {
  std::istringstream input(in);
  std::ostringstream out;
  std::ostringstream err;
  const int status = hostsim::runCommand(args, input, out, err);
  return CommandRun{status, out.str(), err.str()};
}

fs::path CommandTest::examplePath(const std::string& name) const {
  return kSourceDir / "examples" / (name + ".json");
}

CommandRun CommandTest::runExample(const std::string& name, std::vector<std::string> options) const {
  options.insert(options.end(), {"--out", outDir_.string(), examplePath(name).string()});
  return run(options);
}

CommandRun CommandTest::runScenarioText(const std::string& text,
                                        std::vector<std::string> options) const {
  // The unnamed stream closes at the end of this statement, so the scenario is on disk before the
  // command reads it.
  std::ofstream(scenarioPath(), std::ios::binary) << text;
  options.insert(options.end(), {"--out", outDir_.string(), scenarioPath().string()});
  return run(options);
}

}  // namespace eqtest
