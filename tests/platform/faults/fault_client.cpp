// The platform layer of a Windows test program whose study module is a DLL
// built over the fault layer: its heap and the fault controls are the DLL's.
// The DLL is loaded on first use; when EQ_FOREIGN_RUNTIME names a library,
// that one is loaded first, as another module of the host process would.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/platform/faults/fault_calls.h"
#include "tools_platform/library.h"

namespace platform::faults {

namespace {

struct FaultCalls {
#define EQ_FAULT_CALL_POINTER(ns, result, name, parameters, arguments) \
  result(*name) parameters noexcept = nullptr;
  EQ_FAULT_CALLS(EQ_FAULT_CALL_POINTER)
};

[[noreturn]] void giveUp(const std::string& reason) {
  std::fprintf(stderr, "fault layer: %s\n", reason.c_str());
  std::exit(EXIT_FAILURE);
}

void* loadOrGiveUp(const char* path) {
  std::string error;
  void* library = loadLibrary(path, &error);
  if (library == nullptr) giveUp(std::string(path) + ": " + error);
  return library;
}

template <typename Fn>
void find(void* library, const char* name, Fn* slot) {
  *slot = reinterpret_cast<Fn>(findSymbol(library, name));
  if (*slot == nullptr) giveUp(std::string(EQ_FAULTY_MODULE) + ": no export " + name);
}

FaultCalls loadFaultCalls() {
  if (const char* foreign = std::getenv("EQ_FOREIGN_RUNTIME")) {
    loadOrGiveUp(foreign);
    std::printf("[ runtime  ] %s loaded before the study\n", foreign);
  }
  void* library = loadOrGiveUp(EQ_FAULTY_MODULE);
  FaultCalls calls;
#define EQ_FIND_FAULT_CALL(ns, result, name, parameters, arguments) \
  find(library, "faultLayer_" #name, &calls.name);
  EQ_FAULT_CALLS(EQ_FIND_FAULT_CALL)
  return calls;
}

const FaultCalls& dll() {
  static const FaultCalls calls = loadFaultCalls();
  return calls;
}

}  // namespace

const char* faultyModulePath() noexcept {
  dll();
  return EQ_FAULTY_MODULE;
}

}  // namespace platform::faults

#define EQ_FORWARD_FAULT_CALL(ns, result, name, parameters, arguments) \
  result ns::name parameters noexcept { return platform::faults::dll().name arguments; }
EQ_FAULT_CALLS(EQ_FORWARD_FAULT_CALL)
