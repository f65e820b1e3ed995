#pragma once
// Control of the fault-injecting platform layer that the reliability tests link
// instead of the system one. It counts the heap requests made on behalf of the
// module, can fail the k-th of them, counts live heap blocks and open files,
// and can fail or shorten a write. Single-threaded, like the module.

#include <cstddef>

#include "platform/file.h"

namespace platform::faults {

// Only requests made while counting is on are counted, and only those can fail:
// the tests count the study function and not the host operations it calls, so
// that the host's own allocations (formatPrice results, its records) never fail.
// Replaced global operator new takes part as well. Returns the previous state.
bool setCounting(bool on) noexcept;

// Counting on (or off) for the life of the object, then as it was before.
template <bool On>
class CountingScope {
 public:
  CountingScope() noexcept : previous_(setCounting(On)) {}
  ~CountingScope() { setCounting(previous_); }
  CountingScope(const CountingScope&) = delete;
  CountingScope& operator=(const CountingScope&) = delete;

 private:
  bool previous_;
};

using CountedScope = CountingScope<true>;
using UncountedScope = CountingScope<false>;

// Clears the request and write counters and disarms every fault. Live blocks
// and open files are not counters of a run: they stay.
void resetCounters() noexcept;

// The k-th counted request from the last reset (1 for the first) fails: heapAlloc
// yields nullptr, operator new throws std::bad_alloc. 0 fails none.
void failRequest(std::size_t k) noexcept;
// Every counted request of more than `largest` bytes fails as well, as a
// 32-bit process fails to grow a large buffer; 0 bounds none. Cleared by
// resetCounters.
void failRequestsAbove(std::size_t largest) noexcept;
// Counted requests since the last reset, the failed one included.
std::size_t countedRequests() noexcept;
// Whether the armed request was reached.
bool requestFailed() noexcept;
// Distinct callers of the counted requests since the last reset.
std::size_t requestSites() noexcept;
// Counted requests that went to operator new rather than heapAlloc.
std::size_t operatorNewRequests() noexcept;

// Blocks of heapAlloc not yet given back, whoever asked for them.
std::size_t liveBlocks() noexcept;

enum class WriteFault { kNone, kFails, kWritesShort };

// The n-th writeFile call since the last reset (1 for the first) fails without
// writing, or writes the first half of its bytes and reports the shortfall.
void failWrite(std::size_t n, WriteFault fault) noexcept;
std::size_t writeCalls() noexcept;

// The steps of making the notes file besides its writes.
enum class FileStep { kProbe, kCreate, kClose, kReplace, kRemove, kFlush, kLongName };

// The first call of the step after this fails as the system's would: the probe
// finds the target unavailable, nothing is created, the close reports failure
// (the handle is released all the same), the replacement leaves both files as
// they were, the removal leaves the file, the flush reports that the data may
// not be on the disk, the long name is not found. Disarmed by resetCounters.
void failStep(FileStep step) noexcept;
// Whether an armed step was reached and failed since the last reset.
bool stepFailed(FileStep step) noexcept;

// Files of createFile not yet closed.
std::size_t openFiles() noexcept;

#if defined(_WIN32)
// A Windows test program drives the module as a DLL built over this layer, the
// product's twin; the program's platform layer forwards to the DLL's. Loads it
// on first use and returns its path.
const char* faultyModulePath() noexcept;
#endif

}  // namespace platform::faults
