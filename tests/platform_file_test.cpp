// The system layer tells disk files from devices before anything is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file.h"

namespace {

#if defined(_WIN32)
// The second name is in lower case and has an extension, so a check for the exact spelling NUL
// would miss it.
const char* const kDevices[] = {"NUL", "nul.csv"};
#else
const char* const kDevices[] = {"/dev/null"};
#endif

// Gives each test its own folder under the system's temporary directory, with file.csv holding
// "rows" and an empty subfolder. The random suffix keeps runs apart. A test that counts the
// entries relies on exactly these two.
class PlatformFileTest : public ::testing::Test {
 protected:
  PlatformFileTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("eq-platform-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(dir_ / "folder");
    std::ofstream(dir_ / "file.csv") << "rows";
  }
  ~PlatformFileTest() override {
    // A failed removal is reported through the code instead of thrown; an exception leaving the
    // destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::string read(const char* name) const {
    // Binary mode keeps Windows from translating line ends, so the comparison sees the bytes on
    // the disk.
    std::ifstream file(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  std::filesystem::path dir_;
};

TEST_F(PlatformFileTest, ProbeTellsWhatIsUnderTheName) {
  EXPECT_EQ(platform::probeTarget(path("missing.csv").c_str()), platform::TargetState::kAbsent);
  // A missing parent folder counts as absent too, so kAbsent does not promise that the file can be
  // made: createFile fails for this same path in CreateMakesOnlyNewFiles.
  EXPECT_EQ(platform::probeTarget(path("missing/x.csv").c_str()), platform::TargetState::kAbsent);
  EXPECT_EQ(platform::probeTarget(path("file.csv").c_str()), platform::TargetState::kReplaceable);
  EXPECT_EQ(platform::probeTarget(path("folder").c_str()), platform::TargetState::kUnavailable);
  for (const char* device : kDevices) {
    EXPECT_EQ(platform::probeTarget(device), platform::TargetState::kNotADiskFile) << device;
  }
  // The probe must neither create the name it looks for nor truncate the file it finds.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.csv"));
  std::ifstream file(dir_ / "file.csv");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "rows");
}

// Creation has to refuse devices by itself, without relying on a caller having probed the name
// first.
TEST_F(PlatformFileTest, DeviceIsNeverHandedOutAsAFile) {
  for (const char* device : kDevices) {
    EXPECT_EQ(platform::createFile(device).handle, platform::kInvalidFile) << device;
  }
}

// Whatever lies under the name is left as it was: the file, the folder, and
// what a link leads to.
TEST_F(PlatformFileTest, CreateMakesOnlyNewFiles) {
  std::filesystem::create_hard_link(dir_ / "file.csv", dir_ / "hard.csv");
  std::vector<const char*> taken = {"file.csv", "folder", "hard.csv"};
#if !defined(_WIN32)
  std::filesystem::create_symlink("file.csv", dir_ / "link.csv");
  // Nothing exists at made.csv, so a creation that followed the link would make it there; the
  // check after the loop would show that.
  std::filesystem::create_symlink("made.csv", dir_ / "dangling.csv");
  taken.insert(taken.end(), {"link.csv", "dangling.csv"});
#endif
  for (const char* name : taken) {
    const platform::NewFile file = platform::createFile(path(name).c_str());
    EXPECT_EQ(file.handle, platform::kInvalidFile) << name;
    EXPECT_TRUE(file.nameTaken) << name;
  }
  EXPECT_EQ(read("file.csv"), "rows");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "made.csv"));

  // nameTaken tells a name in use, where another name may still work, from a failure that another
  // name in the same folder would not cure.
  const platform::NewFile missingFolder = platform::createFile(path("missing/x.csv").c_str());
  EXPECT_EQ(missingFolder.handle, platform::kInvalidFile);
  EXPECT_FALSE(missingFolder.nameTaken);

  const platform::NewFile created = platform::createFile(path("new.csv").c_str());
  ASSERT_NE(created.handle, platform::kInvalidFile);
  // The size leaves out the literal's terminating null, so the file holds exactly three bytes.
  EXPECT_TRUE(platform::writeFile(created.handle, "new", 3));
  EXPECT_TRUE(platform::flushFile(created.handle));
  EXPECT_TRUE(platform::closeFile(created.handle));
  EXPECT_EQ(read("new.csv"), "new");
}

TEST_F(PlatformFileTest, RemovingALinkLeavesWhatItLeadsTo) {
  std::filesystem::create_hard_link(dir_ / "file.csv", dir_ / "hard.csv");
  EXPECT_TRUE(platform::removeFile(path("hard.csv").c_str()));
#if !defined(_WIN32)
  std::filesystem::create_symlink("file.csv", dir_ / "link.csv");
  EXPECT_TRUE(platform::removeFile(path("link.csv").c_str()));
#endif
  // The two entries left are file.csv and folder: the links themselves are gone, and the content
  // reached through them is still there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
  EXPECT_EQ(read("file.csv"), "rows");
}

// A new file that another program is still writing is no leftover of a
// killed run: removing it would hand its name, and its move over the target,
// to whoever creates the name next.
TEST_F(PlatformFileTest, AFileStillBeingWrittenIsNotRemoved) {
  const std::string name = path("~eqv0.tmp");
  const platform::NewFile created = platform::createFile(name.c_str());
  ASSERT_NE(created.handle, platform::kInvalidFile);
  // The refusal lasts only while the handle is open: once closeFile has run, the same name can be
  // removed.
  EXPECT_FALSE(platform::removeFile(name.c_str()));
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_TRUE(platform::closeFile(created.handle));
  EXPECT_TRUE(platform::removeFile(name.c_str()));
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(PlatformFileTest, LongPathNameOfAnExistingNameOnly) {
  // longPathName is given no buffer length, so the array must take its size from kPathRoom.
  char longName[platform::kPathRoom];
  ASSERT_TRUE(platform::longPathName(path("file.csv").c_str(), longName));
  // Compared as paths, so that a different style of separator alone does not fail the test.
  EXPECT_EQ(std::filesystem::path(longName), dir_ / "file.csv");
  EXPECT_FALSE(platform::longPathName(path("missing.csv").c_str(), longName));
}

TEST_F(PlatformFileTest, ReplaceMovesTheFileOverTheTargetOrLeavesBoth) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is moved.
  std::ofstream(dir_ / "new.csv") << "new rows";
  EXPECT_EQ(platform::replaceFile(path("new.csv").c_str(), path("file.csv").c_str()), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.csv"));
  std::ifstream replaced(dir_ / "file.csv");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(replaced), {}), "new rows");

  // The source does not exist, so the call must return nonzero, and must not have removed the
  // target before finding that out.
  EXPECT_NE(platform::replaceFile(path("gone.csv").c_str(), path("file.csv").c_str()), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "file.csv"));
}

}  // namespace
