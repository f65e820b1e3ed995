// The DLL's entry, called by the runtime's start-up code once that has run.

#include <windows.h>

#include "platform/win32/dll_runtime.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) platform::registerExceptionTablesIfForeign();
  if (reason == DLL_PROCESS_DETACH) {
    platform::deregisterExceptionTables();
    platform::freeRuntimeTlsSlots();
  }
  return TRUE;
}
