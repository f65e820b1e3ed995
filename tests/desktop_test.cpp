// The default program that opens the viewer's page: its exit status is the
// answer. On Linux that program is xdg-open, here a stand-in on the PATH.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "tools_platform/desktop.h"
#include "support/study_fixture.h"

#if !defined(_WIN32)
#include <sys/stat.h>

namespace eqtest {
namespace {

struct OpenerCase {
  const char* name;
  const char* script;  // the stand-in's commands after it notes its argument; null: none
  bool opened;
};

void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name; }

class DefaultProgram : public ::testing::TestWithParam<OpenerCase> {
 protected:
  DefaultProgram() : folder_(makeTestFolder("desktop")), path_(std::getenv("PATH")) {
    setenv("PATH", folder_.string().c_str(), 1);
  }
  ~DefaultProgram() override {
    setenv("PATH", path_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }

  void writeStandIn(const char* commands) {
    const std::filesystem::path program = folder_ / "xdg-open";
    std::ofstream(program) << "#!/bin/sh\necho \"$1\" > '" << (folder_ / "argument").string()
                           << "'\n" << commands << "\n";
    ::chmod(program.c_str(), 0755);
  }

  const std::filesystem::path folder_;
  const std::string path_;
};

TEST_P(DefaultProgram, OpensOnlyWhenTheProgramSucceeds) {
  if (GetParam().script != nullptr) writeStandIn(GetParam().script);
  EXPECT_EQ(platform::openWithDefaultProgram("/tmp/page with blanks.html"), GetParam().opened);
  if (GetParam().script != nullptr) {
    EXPECT_EQ(readFile(folder_ / "argument"), "/tmp/page with blanks.html\n");
  }
}

INSTANTIATE_TEST_SUITE_P(, DefaultProgram,
                         ::testing::Values(OpenerCase{"Succeeds", "exit 0", true},
                                           OpenerCase{"Fails", "exit 4", false},
                                           OpenerCase{"IsKilled", "kill -9 $$", false},
                                           OpenerCase{"IsMissing", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eqtest
#endif
