#pragma once
// The host's operations as the module calls them: plain function pointers,
// cdecl, arguments in the host's order. Every text argument is zero-terminated
// and never null; it is valid only during the call. Each says on which thread
// the module calls it and whether the host may call back into the study from
// inside it; a call back may replace any input's text and report a pick.

#include <cstdint>

static_assert(sizeof(void*) == 4, "the host study interface is 32-bit only");

#if defined(_WIN32)
#define HOST_CALL __cdecl
#else
#define HOST_CALL __attribute__((cdecl))
#endif

// The version of the host study interface whose operations and records these are.
constexpr std::int32_t kStudyInterfaceVersion = 1455;

struct HostString;
struct SubgraphReference;
struct StudyValueArray;
struct DrawingRequest;

// flag: 0 for progress, 1 for errors.
// Thread: the study call's. May call back into the study.
using LogMessageFn = void(HOST_CALL*)(const char* text, std::int32_t flag);
// The new entry's identifier in the chart's shortcut menu; below 0 on failure.
// Thread: the study call's. May call back into the study.
using AddShortcutMenuEntryFn = std::int32_t(HOST_CALL*)(std::int32_t chartNumber,
                                                        const char* caption);
// Thread: the study call's (the final one). May call back into the study.
using RemoveShortcutMenuEntryFn = void(HOST_CALL*)(std::int32_t chartNumber,
                                                   std::int32_t entryId);
// Leaves `values` describing the referenced subgraph; the values stay the host's.
// Thread: the study call's, during an export. May call back into the study.
using FetchStudySubgraphFn = void(HOST_CALL*)(const SubgraphReference* reference,
                                              StudyValueArray* values);
// Non-zero when the chart holds a drawing of that type at that index; the host
// then copies it into `request`.
// Thread: the study call's, during an export. May call back into the study.
using FindChartDrawingFn = std::int32_t(HOST_CALL*)(std::int32_t chartNumber,
                                                    std::int32_t drawingType,
                                                    DrawingRequest* request,
                                                    std::int32_t index);
// The host constructs a string in `result`; its buffer passes to the caller,
// who releases it to the process heap.
// Thread: the study call's, during an export. May call back into the study.
using FormatPriceFn = void(HOST_CALL*)(HostString* result, double price,
                                       std::int32_t valueFormat);
// Asks the host to provide an array's data.
// Thread: the study call's. May call back into the study.
using RequestCallbackFn = void(HOST_CALL*)(std::uint32_t argument);
// Hands the items of a custom list, separated by ';', to the host.
// Thread: the study call's, on the defaults call. May call back into the study.
using ListCallbackFn = void(HOST_CALL*)(std::uint32_t context, const char* items);
