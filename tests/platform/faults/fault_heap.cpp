// The process heap and global operator new, counted and failed on request.

#include <cstdlib>
#include <new>

#include "platform/heap.h"
#include "tests/platform/faults/fault_file_counters.h"
#include "tests/platform/faults/faults.h"
#include "tests/platform/faults/system_calls.h"

namespace platform::faults {

namespace {

constexpr std::size_t kMaxSites = 1024;

// The live count is kept whether or not counting is on; the other figures move only while it is
// on.
struct HeapCounters {
  bool counting = false;
  std::size_t requests = 0;
  std::size_t failAt = 0;
  std::size_t largest = 0;  // 0: any size
  bool failed = false;
  std::size_t operatorNew = 0;
  std::size_t live = 0;
  std::size_t siteCount = 0;
  const void* sites[kMaxSites] = {};
};

// Its initialisers are constants, so it is ready before any dynamic initialisation, when operator
// new may already be called.
HeapCounters counters;

// Uses a fixed array because a growing container would call operator new and so come back here.
// Once 1024 distinct callers are held, further ones are dropped and requestSites stays at 1024.
void noteSite(const void* caller) noexcept {
  for (std::size_t i = 0; i < counters.siteCount; ++i) {
    if (counters.sites[i] == caller) return;
  }
  if (counters.siteCount < kMaxSites) counters.sites[counters.siteCount++] = caller;
}

// True when this request is the one to fail, or larger than the bound.
bool countRequest(const void* caller, std::size_t size) noexcept {
  if (!counters.counting) return false;
  noteSite(caller);
  const bool tooLarge = counters.largest != 0 && size > counters.largest;
  // The increment is in the left operand, so it happens for too large requests as well. With
  // failAt 3 the third request fails and the fourth succeeds, while the size bound goes on failing
  // requests until it is changed.
  if (++counters.requests != counters.failAt && !tooLarge) return false;
  counters.failed = true;
  return true;
}

}  // namespace

// Hands back the former state so that a caller can switch counting off for a while and then
// restore it.
bool setCounting(bool on) noexcept {
  const bool previous = counters.counting;
  counters.counting = on;
  return previous;
}

// Leaves counting and live alone: blocks allocated before the reset are still to be freed, and
// each free lowers live. Old entries in sites need no clearing, since siteCount bounds the search.
void resetCounters() noexcept {
  counters.requests = 0;
  counters.failAt = 0;
  counters.largest = 0;
  counters.failed = false;
  counters.operatorNew = 0;
  counters.siteCount = 0;
  resetFileCounters();
}

// Counted from the last reset; 0 fails none, as the first request is number 1.
void failRequest(std::size_t k) noexcept { counters.failAt = k; }
void failRequestsAbove(std::size_t largest) noexcept { counters.largest = largest; }
std::size_t countedRequests() noexcept { return counters.requests; }
bool requestFailed() noexcept { return counters.failed; }
std::size_t requestSites() noexcept { return counters.siteCount; }
std::size_t operatorNewRequests() noexcept { return counters.operatorNew; }
std::size_t liveBlocks() noexcept { return counters.live; }

}  // namespace platform::faults

namespace {

// Operator new of the program: counted and failed like the heap.
void* newBlock(std::size_t size, const void* caller) noexcept {
  // These requests are also counted in requests, together with those of heapAlloc, so one failAt
  // number runs over both kinds.
  if (platform::faults::counters.counting) ++platform::faults::counters.operatorNew;
  if (platform::faults::countRequest(caller, size)) return nullptr;
  // malloc may return null for 0 bytes, which the callers would take for a failed request.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace platform {

void* heapAlloc(std::size_t size) noexcept {
  // The address is that of heapAlloc's caller and tells one place of allocation from another.
  if (faults::countRequest(__builtin_return_address(0), size)) return nullptr;
  void* block = systemHeapAlloc(size);
  if (block != nullptr) ++faults::counters.live;
  return block;
}

void heapFree(void* block) noexcept {
  // Freeing null must not lower the count, since no block was counted for it.
  if (block == nullptr) return;
  --faults::counters.live;
  systemHeapFree(block);
}

}  // namespace platform

// The replaceable forms of operator new and delete. The aligned forms are left
// to the runtime: nothing of the module needs over-aligned storage.

void* operator new(std::size_t size) {
  // Taken here and passed down: inside newBlock the address would point into operator new, and the
  // program's allocations would no longer be told apart.
  void* block = newBlock(size, __builtin_return_address(0));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new[](std::size_t size) {
  void* block = newBlock(size, __builtin_return_address(0));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return newBlock(size, __builtin_return_address(0));
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return newBlock(size, __builtin_return_address(0));
}

// Matches the malloc in newBlock. The live count is untouched, as newBlock does not raise it.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
