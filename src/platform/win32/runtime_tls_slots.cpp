// The runtime keeps the state of the exceptions being thrown in emulated
// thread-local storage, whose slot it takes with TlsAlloc at the first throw
// and registers with mingw's key destructors (__mingwthr_key_dtor), and never
// frees. A DLL that threw once lost one of the process's 1088 slots at every
// unload. The DLL is linked with --wrap=__mingwthr_key_dtor: the registration
// comes here first and the slot is noted, to be freed at unload.

#include <windows.h>

#include "platform/win32/dll_runtime.h"

extern "C" int __real___mingwthr_key_dtor(DWORD key, void (*destructor)(void*));

namespace {

constexpr int kMaxSlots = 8;
DWORD slots[kMaxSlots];
int slotCount = 0;

}  // namespace

extern "C" int __wrap___mingwthr_key_dtor(DWORD key, void (*destructor)(void*)) {
  if (slotCount < kMaxSlots) slots[slotCount++] = key;
  return __real___mingwthr_key_dtor(key, destructor);
}

namespace platform {

void freeRuntimeTlsSlots() {
  while (slotCount > 0) TlsFree(slots[--slotCount]);
}

}  // namespace platform
