#pragma once
// The study module as the host sees it: three functions found by name in a
// library, or linked into the program.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "host/host_operations.h"
#include "host/study_interface.h"

namespace hostsim {

using DllNameFn = const char*(HOST_CALL*)();
using DllVersionFn = std::int32_t(HOST_CALL*)();
using StudyFn = void(HOST_CALL*)(StudyInterface*);

// A module that does not load, or lacks one of the three exports.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class StudyModule {
 public:
  // Loads the library at the UTF-8 `path` and finds its three exports;
  // throws ModuleError naming the path once, and what is missing or the
  // system's reason.
  static StudyModule load(const std::string& path);
  static StudyModule linkedIn(DllNameFn name, DllVersionFn version, StudyFn study);

  StudyModule(StudyModule&& other) noexcept;
  StudyModule(const StudyModule&) = delete;
  StudyModule& operator=(const StudyModule&) = delete;
  StudyModule& operator=(StudyModule&&) = delete;
  ~StudyModule();

  const char* name() const { return name_(); }
  std::int32_t version() const { return version_(); }
  void call(StudyInterface& sc) const { study_(&sc); }

 private:
  StudyModule(void* library, DllNameFn name, DllVersionFn version, StudyFn study)
      : library_(library), name_(name), version_(version), study_(study) {}

  void* library_;
  DllNameFn name_;
  DllVersionFn version_;
  StudyFn study_;
};

}  // namespace hostsim
