#pragma once
// The calls of the fault layer that a Windows test program makes into a study
// DLL built over that layer: the DLL exports them (fault_exports.cpp) and the
// program's own platform layer forwards to them (fault_client.cpp), so that the
// module and the simulated host share one heap count and one set of faults.
// X(namespace, result, name, parameters, arguments)

#include <cstddef>

#include "platform/heap.h"
#include "tests/platform/faults/faults.h"

#define EQ_FAULT_CALLS(X)                                                                 \
  X(platform, void*, heapAlloc, (std::size_t size), (size))                               \
  X(platform, void, heapFree, (void* block), (block))                                     \
  X(platform::faults, bool, setCounting, (bool on), (on))                                 \
  X(platform::faults, void, resetCounters, (), ())                                        \
  X(platform::faults, void, failRequest, (std::size_t k), (k))                            \
  X(platform::faults, void, failRequestsAbove, (std::size_t largest), (largest))          \
  X(platform::faults, std::size_t, countedRequests, (), ())                               \
  X(platform::faults, bool, requestFailed, (), ())                                        \
  X(platform::faults, std::size_t, requestSites, (), ())                                  \
  X(platform::faults, std::size_t, operatorNewRequests, (), ())                           \
  X(platform::faults, std::size_t, liveBlocks, (), ())                                    \
  X(platform::faults, void, failWrite, (std::size_t n, platform::faults::WriteFault fault), \
    (n, fault))                                                                           \
  X(platform::faults, std::size_t, writeCalls, (), ())                                    \
  X(platform::faults, void, failStep, (platform::faults::FileStep step), (step))          \
  X(platform::faults, std::size_t, openFiles, (), ())
