#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "hostsim/host.h"
#include "hostsim/study_module.h"
#include "support/study_fixture.h"

#if defined(_WIN32)
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/platform/module_probe.h"
#include "tools_platform/library.h"
#else
#include <dlfcn.h>

#include "tools_platform/library.h"
#endif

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
  // The system's reason follows, without the path a second time.
  EXPECT_GT(failure.size(), path.size() + 2) << failure;
  EXPECT_EQ(failure.find(path, 1), std::string::npos) << failure;
}

TEST(ExportsTest, LoadingALibraryWithoutTheExportsFailsNamingTheMissingOne) {
  EXPECT_EQ(loadFailure(kLibraryWithoutExports),
            std::string(kLibraryWithoutExports) + ": export scdll_DLLName not found");
}

#if !defined(_WIN32)
bool isLoadedNow(const std::string& path) {
  void* const handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

// The simulated host frees a module as the host does when the chart closes.
// The study's shared object holds a unique symbol (an inline variable), which
// keeps any such object loaded: a library of the system that nothing else
// here loads shows the unloading.
TEST(ExportsTest, FreedLibraryIsGoneFromTheProcess) {
  const char kUnusedLibrary[] = "libanl.so.1";
  ASSERT_FALSE(isLoadedNow(kUnusedLibrary));
  std::string error;
  void* const library = platform::loadLibrary(kUnusedLibrary, &error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_TRUE(isLoadedNow(kUnusedLibrary));
  platform::unloadLibrary(library);
  EXPECT_FALSE(isLoadedNow(kUnusedLibrary));
}
#endif

#if defined(_WIN32)
// The host loads the study when a chart with it opens and frees it when the
// chart closes: every cycle must give back what the load took. A copy of the
// DLL in a folder of its own, so that no other reference keeps it loaded.
TEST(ExportsTest, LoadingAndFreeingTwoThousandTimesKeepsNoSlotAndNoHandle) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "eq-load-cycles";
  std::filesystem::create_directories(folder);
  const std::string copy = (folder / kModuleFile).string();
  std::filesystem::copy_file(EQ_MODULE_PATH, copy,
                             std::filesystem::copy_options::overwrite_existing);
  hostsim::StudyModule::load(copy);  // the first load may fill the loader's caches
  ASSERT_FALSE(platform::isModuleLoaded(copy.c_str()));
  const std::uint32_t handles = platform::processHandleCount();

  for (int cycle = 1; cycle <= 2000; ++cycle) {
    const hostsim::StudyModule module = hostsim::StudyModule::load(copy);
    ASSERT_EQ(module.version(), 1455) << "cycle " << cycle;
  }
  EXPECT_FALSE(platform::isModuleLoaded(copy.c_str()));
  EXPECT_TRUE(platform::tlsSlotAvailable());
  EXPECT_LE(platform::processHandleCount(), handles);
  std::filesystem::remove_all(folder);
}

// The same for loads in which the study failed: the runtime's exception
// handling took a thread-local slot, which the unload must give back too. The
// product's twin over the fault layer fails the first heap request of the
// declaration.
template <typename Fn>
Fn faultCall(void* library, const char* name) {
  return reinterpret_cast<Fn>(platform::findSymbol(library, name));
}

TEST(ExportsTest, LoadsInWhichTheStudyFailedKeepNoSlot) {
  const char twin[] = "eq_faulty_study.dll";
  const std::vector<std::string> outOfMemory = {"Export Quenlor failed: out of memory"};
  for (int cycle = 1; cycle <= 2000; ++cycle) {
    const hostsim::StudyModule module = hostsim::StudyModule::load(twin);
    void* controls = platform::loadLibrary(twin, nullptr);
    faultCall<bool (*)(bool)>(controls, "faultLayer_setCounting")(true);
    faultCall<void (*)(std::size_t)>(controls, "faultLayer_failRequest")(1);
    hostsim::Host host(module);
    host.defaultsCall();
    platform::unloadLibrary(controls);
    ASSERT_EQ(logTexts(host), outOfMemory) << "cycle " << cycle;
  }
  EXPECT_TRUE(platform::tlsSlotAvailable());
}

// What the DLL's and the viewer's properties show in Windows.
TEST(ExportsTest, VersionResourcesNameTheProductAndItsVersion) {
  struct File {
    const char* name;
    const char* internalName;
    const char* description;
  };
  const File files[] = {
      {kModuleFile, "ExportQuenlor", "Writes a chart's price levels and drawings to a notes CSV file"},
      {"ExportQuenlorView.exe", "ExportQuenlorView",
       "Shows a notes file of Export Quenlor as a page in the browser"},
  };
  for (const File& file : files) {
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"FileVersion", EQ_PROJECT_VERSION},
        {"ProductVersion", EQ_PROJECT_VERSION},
        {"ProductName", "Export Quenlor"},
        {"FileDescription", file.description},
        {"OriginalFilename", file.name},
        {"InternalName", file.internalName},
        // As the licence says it.
        {"LegalCopyright", "Copyright (c) 2026 the Export Quenlor developers"},
        {"CompanyName", "the Export Quenlor developers"},
    };
    for (const auto& [name, expected] : texts) {
      EXPECT_EQ(platform::versionText(file.name, name), expected) << file.name << ": " << name;
    }
    // The numbers field has four parts: the release's three and a 0, on a
    // development build too.
    EXPECT_EQ(platform::fixedFileVersion(file.name), EQ_VERSION_NUMBER ".0") << file.name;
    EXPECT_EQ(platform::versionText(file.name, "NoSuchText"), "") << file.name;
  }
}
#endif

}  // namespace
}  // namespace eqtest
