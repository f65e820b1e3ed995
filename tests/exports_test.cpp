#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "hostsim/host.h"
#include "hostsim/study_module.h"
#include "support/study_fixture.h"

namespace eqtest {
namespace {

// The module as the host loads it, by file name.
#if defined(_WIN32)
// The loader looks first next to the program, where the build puts the DLL.
const char kModuleFile[] = "ExportQuenlor.dll";
// Loads everywhere and has none of the study's exports.
const char kLibraryWithoutExports[] = "kernel32.dll";
#else
const char kModuleFile[] = EQ_MODULE_PATH;
const char kLibraryWithoutExports[] = "libm.so.6";
#endif

// The message of the load's failure; empty when the load succeeds.
std::string loadFailure(const std::string& path) {
  try {
    hostsim::StudyModule::load(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(ExportsTest, NameAndVersionAreTheHostsToShow) {
  EXPECT_STREQ(studyModule().name(), "Export Quenlor");
  EXPECT_EQ(studyModule().version(), 1455);
}

TEST(ExportsTest, LoadingTheLibraryFindsTheThreeExports) {
  const hostsim::StudyModule module = hostsim::StudyModule::load(kModuleFile);
  EXPECT_STREQ(module.name(), "Export Quenlor");
  EXPECT_EQ(module.version(), 1455);
  // The study function is the third: a defaults call through it names the study.
  hostsim::Host host(module);
  host.defaultsCall();
  EXPECT_STREQ(host.study().studyName.text, "Export Quenlor");
}

TEST(ExportsTest, LoadingAMissingFileFailsNamingTheFile) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "eq-no-such-module.dll").string();
  const std::string failure = loadFailure(path);
  ASSERT_FALSE(failure.empty()) << "a missing file loaded";
  EXPECT_EQ(failure.rfind(path + ": ", 0), 0u) << failure;
}

TEST(ExportsTest, LoadingALibraryWithoutTheExportsFailsNamingTheMissingOne) {
  EXPECT_EQ(loadFailure(kLibraryWithoutExports),
            std::string(kLibraryWithoutExports) + ": export scdll_DLLName not found");
}

}  // namespace
}  // namespace eqtest
