// Exceptions thrown inside the DLL are unwound by the unwinder linked into it.
// When another module of the process loaded the shared mingw runtime
// (libgcc_s_dw2-1.dll) before us, the runtime's start-up code hands our
// exception tables to that runtime instead, and our unwinder, not finding them,
// ends the process at the first throw. At load we check, and give our unwinder
// the tables when it does not have them.

#include <windows.h>

#include "platform/win32/dll_runtime.h"

extern "C" {
// libgcc's own entry points (unwind-dw2-fde.h), linked in statically.
struct UnwindBases {
  void* text;
  void* data;
  void* function;
};
const void* _Unwind_Find_FDE(void* pc, UnwindBases* bases);
void __register_frame_info(const void* begin, void* object);
void* __deregister_frame_info(const void* begin);

extern IMAGE_DOS_HEADER __ImageBase;
}

namespace {

// An empty object in the exception tables' section, so that the section can be
// found by address: an image names it ".eh_fram" or, with debug information,
// "/4", a reference to a string table that is not loaded.
__attribute__((used, section(".eh_frame"), aligned(4))) const char kInFrameSection[0] = {};

// The unwinder's record of our tables (its struct object, with room to spare).
alignas(void*) unsigned char frameRecord[16 * sizeof(void*)];
const void* registeredTables = nullptr;

const unsigned char* imageBase() { return reinterpret_cast<const unsigned char*>(&__ImageBase); }

// The start of the image section that holds `address`, or nullptr.
const void* sectionStartOf(const void* address) {
  const auto* headers =
      reinterpret_cast<const IMAGE_NT_HEADERS*>(imageBase() + __ImageBase.e_lfanew);
  const auto offset = static_cast<DWORD>(static_cast<const unsigned char*>(address) - imageBase());
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
  for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
    if (offset >= section->VirtualAddress &&
        offset < section->VirtualAddress + section->Misc.VirtualSize) {
      return imageBase() + section->VirtualAddress;
    }
  }
  return nullptr;
}

// Asks about the caller's code, which is ours.
__attribute__((noinline)) bool unwinderKnowsTheCaller() {
  UnwindBases bases{};
  return _Unwind_Find_FDE(__builtin_return_address(0), &bases) != nullptr;
}

}  // namespace

namespace platform {

void registerExceptionTablesIfForeign() {
  if (unwinderKnowsTheCaller()) return;
  registeredTables = sectionStartOf(kInFrameSection);
  if (registeredTables != nullptr) __register_frame_info(registeredTables, frameRecord);
}

void deregisterExceptionTables() {
  if (registeredTables != nullptr) __deregister_frame_info(registeredTables);
  registeredTables = nullptr;
}

}  // namespace platform
