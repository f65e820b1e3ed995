#include "counted_host.h"

#include "module/exports.h"
#include "tests/platform/faults/faults.h"

namespace {

// Which slot of the records a forwarder serves: two slots share a type.
enum class Slot {
  kLogMessage,
  kAddMenuEntry,
  kRemoveMenuEntry,
  kFetchSubgraph,
  kFindDrawing,
  kFormatPrice,
  kListItems,
  kRequestRecords,
  kRequestValues,
};

// The host's function of one slot, called with counting off.
template <Slot S, typename Fn>
struct Uncounted;

template <Slot S, typename R, typename... Args>
struct Uncounted<S, R(HOST_CALL*)(Args...)> {
  using Fn = R(HOST_CALL*)(Args...);

  static R HOST_CALL call(Args... args) {
    platform::faults::UncountedScope uncounted;
    return original(args...);
  }

  // Every simulated host has the same operations, so one original serves all.
  static void wrap(Fn& slot) {
    if (slot == nullptr || slot == &call) return;
    original = slot;
    slot = &call;
  }

  static inline Fn original = nullptr;
};

using FetchSubgraph = Uncounted<Slot::kFetchSubgraph, FetchStudySubgraphFn>;
using RequestValues = Uncounted<Slot::kRequestValues, RequestCallbackFn>;

// The host hands the array a callback of its own during the fetch.
void HOST_CALL fetchSubgraph(const SubgraphReference* reference, StudyValueArray* values) {
  FetchSubgraph::call(reference, values);
  RequestValues::wrap(values->requestCallback);
}

void wrapFetch(FetchStudySubgraphFn& slot) {
  if (slot == nullptr || slot == &fetchSubgraph) return;
  FetchSubgraph::original = slot;
  slot = &fetchSubgraph;
}

void HOST_CALL countedStudyCall(StudyInterface* sc) {
  platform::faults::CountedScope counted;
  scsf_ExportQuenlor(sc);
}

}  // namespace

const hostsim::StudyModule& countedModule() {
  static const hostsim::StudyModule module =
      hostsim::StudyModule::linkedIn(scdll_DLLName, scdll_DLLVersion, countedStudyCall);
  return module;
}

void countOnlyTheModule(hostsim::Host& host) {
  StudyInterface& sc = host.study();
  Uncounted<Slot::kLogMessage, LogMessageFn>::wrap(sc.logMessage);
  Uncounted<Slot::kAddMenuEntry, AddShortcutMenuEntryFn>::wrap(sc.addShortcutMenuEntry);
  Uncounted<Slot::kRemoveMenuEntry, RemoveShortcutMenuEntryFn>::wrap(sc.removeShortcutMenuEntry);
  wrapFetch(sc.fetchStudySubgraph);
  Uncounted<Slot::kFindDrawing, FindChartDrawingFn>::wrap(sc.findChartDrawing);
  Uncounted<Slot::kFormatPrice, FormatPriceFn>::wrap(sc.formatPrice);
  Uncounted<Slot::kRequestRecords, RequestCallbackFn>::wrap(sc.inputs.requestCallback);
  using ListItems = Uncounted<Slot::kListItems, ListCallbackFn>;
  ListItems::wrap(sc.inputs.fallbackRecord.listCallback);
  for (std::int32_t i = 0; i < sc.inputs.size; ++i) ListItems::wrap(host.input(i).listCallback);
}
