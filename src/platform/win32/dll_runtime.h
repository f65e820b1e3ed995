#pragma once
// What the DLL's entry does for the runtime linked into it, so that the DLL
// can share the host's process with other modules and be loaded and unloaded
// any number of times.

namespace platform {

// Gives the DLL's own unwinder its exception tables when the start-up code
// handed them to another module's mingw runtime; undone at unload.
void registerExceptionTablesIfForeign();
void deregisterExceptionTables();

// Frees the thread-local storage slots that the runtime took (for the state of
// exceptions being thrown, on the first throw) and never frees itself.
void freeRuntimeTlsSlots();

}  // namespace platform
