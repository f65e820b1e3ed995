/*
 * Wraps the three functions of a study module, either looked up in a library that it loads or
 * passed in directly. A loaded library belongs to one StudyModule at a time and is released by its
 * destructor, so the functions must not be called after that.
 */
#include "hostsim/study_module.h"

#include <stdexcept>

#include "tools_platform/library.h"
#include "tools_platform/text_code_page.h"

namespace hostsim {

namespace {

template <typename Fn>
Fn findExport(void* library, const char* name, const std::string& path) {
  void* symbol = platform::findSymbol(library, name);
  if (symbol == nullptr) {
    // No StudyModule owns the library yet, so it must be unloaded here before the throw.
    platform::unloadLibrary(library);
    throw ModuleError(path + ": export " + name + " not found");
  }
  return reinterpret_cast<Fn>(symbol);
}

}  // namespace

StudyModule StudyModule::load(const std::string& path) {
  std::string error;
  const std::string systemPath = platform::toAnsiCodePage(path).value_or(path);
  void* library = platform::loadLibrary(systemPath.c_str(), &error);
  if (library == nullptr) {
    throw ModuleError(path + ": cannot be loaded: " + platform::fromAnsiCodePage(error));
  }
  auto name = findExport<DllNameFn>(library, "scdll_DLLName", path);
  auto version = findExport<DllVersionFn>(library, "scdll_DLLVersion", path);
  auto study = findExport<StudyFn>(library, "scsf_ExportQuenlor", path);
  return StudyModule(library, name, version, study);
}

StudyModule StudyModule::linkedIn(DllNameFn name, DllVersionFn version, StudyFn study) {
  return StudyModule(nullptr, name, version, study);
}

StudyModule::StudyModule(StudyModule&& other) noexcept
    : library_(other.library_), name_(other.name_), version_(other.version_),
      study_(other.study_) {
  // Leaves the moved-from object without the library, which would otherwise be unloaded twice.
  other.library_ = nullptr;
}

StudyModule::~StudyModule() { platform::unloadLibrary(library_); }

}  // namespace hostsim
