// The system layer tells disk files from devices before anything is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/file.h"

namespace {

#if defined(_WIN32)
const char* const kDevices[] = {"NUL", "nul.csv"};
#else
const char* const kDevices[] = {"/dev/null"};
#endif

class PlatformFileTest : public ::testing::Test {
 protected:
  PlatformFileTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("eq-platform-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(dir_ / "folder");
    std::ofstream(dir_ / "file.csv") << "rows";
  }
  ~PlatformFileTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string path(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(PlatformFileTest, ProbeTellsWhatIsUnderTheName) {
  EXPECT_EQ(platform::probeTarget(path("missing.csv").c_str()), platform::TargetState::kAbsent);
  EXPECT_EQ(platform::probeTarget(path("missing/x.csv").c_str()), platform::TargetState::kAbsent);
  EXPECT_EQ(platform::probeTarget(path("file.csv").c_str()), platform::TargetState::kReplaceable);
  EXPECT_EQ(platform::probeTarget(path("folder").c_str()), platform::TargetState::kUnavailable);
  for (const char* device : kDevices) {
    EXPECT_EQ(platform::probeTarget(device), platform::TargetState::kNotADiskFile) << device;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.csv"));
  std::ifstream file(dir_ / "file.csv");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "rows");
}

TEST_F(PlatformFileTest, DeviceIsNeverHandedOutAsAFile) {
  for (const char* device : kDevices) {
    EXPECT_EQ(platform::createFile(device).handle, platform::kInvalidFile) << device;
  }
}

TEST_F(PlatformFileTest, ReplaceMovesTheFileOverTheTargetOrLeavesBoth) {
  std::ofstream(dir_ / "new.csv") << "new rows";
  EXPECT_EQ(platform::replaceFile(path("new.csv").c_str(), path("file.csv").c_str()), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.csv"));
  std::ifstream replaced(dir_ / "file.csv");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(replaced), {}), "new rows");

  EXPECT_NE(platform::replaceFile(path("gone.csv").c_str(), path("file.csv").c_str()), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "file.csv"));
}

}  // namespace
