#pragma once
// Runs the hostsim command in-process against the built module, in a fresh
// folder per test, and keeps what it printed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace eqtest {

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

class CommandTest : public ::testing::Test {
 protected:
  CommandTest();

  // `in` is what the command finds on its standard input.
  CommandRun run(const std::vector<std::string>& args, const std::string& in = "") const;
  // A bundled example into outDir_, with further options before it.
  CommandRun runExample(const std::string& name, std::vector<std::string> options = {}) const;
  // A scenario written to workDir_/scenario.json, run into outDir_.
  CommandRun runScenarioText(const std::string& text, std::vector<std::string> options = {}) const;

  std::filesystem::path examplePath(const std::string& name) const;
  std::filesystem::path scenarioPath() const { return workDir_ / "scenario.json"; }
  bool outDirIsEmpty() const { return std::filesystem::is_empty(outDir_); }

  std::filesystem::path workDir_;
  std::filesystem::path outDir_;
};

// A UTF-8 text as the command line hands it to the program: in the ANSI code
// page on Windows.
std::string commandLineText(const std::string& utf8);

// The source tree and the version the build was given.
extern const std::filesystem::path kSourceDir;

}  // namespace eqtest
