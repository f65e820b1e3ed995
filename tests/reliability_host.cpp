/*
 * Wraps the study module and a simulated host so that heap requests count only while module code
 * runs. countedModule presents the module behind countedStudyCall, which opens a counted scope and
 * turns an escaping exception into a flag. countOnlyTheModule swaps the host's function pointers
 * for forwarders that suspend counting and then call the pointer saved in one shared
 * HostOperations. This state is file-wide, so the hosts must share the same operations, and a test
 * must wrap its host before the first study call and ask takeEscapedException after it.
 */
#include "reliability_host.h"

#include <string>

#include "tests/platform/faults/faults.h"
#include "support/study_fixture.h"
#if !defined(_WIN32)
#include "module/exports.h"
#endif

namespace eqtest {

namespace {

using platform::faults::UncountedScope;

// Stays set until takeEscapedException reads it, so an exception from an earlier call still shows
// if nobody asked in between.
bool escapedException = false;

// The module under test: linked in, or on Windows the DLL over the fault layer.
const hostsim::StudyModule& moduleUnderTest() {
#if defined(_WIN32)
  static const hostsim::StudyModule module =
      hostsim::StudyModule::load(platform::faults::faultyModulePath());
#else
  static const hostsim::StudyModule module =
      hostsim::StudyModule::linkedIn(scdll_DLLName, scdll_DLLVersion, scsf_ExportQuenlor);
#endif
  return module;
}

const char* HOST_CALL moduleName() { return moduleUnderTest().name(); }
std::int32_t HOST_CALL moduleVersion() { return moduleUnderTest().version(); }

void HOST_CALL countedStudyCall(StudyInterface* sc) {
  // Opened outside the try block, so the scope still holds while the handler runs and ends when
  // the call returns to the host.
  platform::faults::CountedScope counted;
  try {
    moduleUnderTest().call(*sc);
  } catch (...) {
    // The exception goes no further: the host sees a normal return, and the flag alone tells of
    // it.
    escapedException = true;
  }
}

// The host's own operations, reached through the forwarders below. They are
// the same functions for every host, so one set serves all.
struct HostOperations {
  LogMessageFn logMessage;
  AddShortcutMenuEntryFn addShortcutMenuEntry;
  RemoveShortcutMenuEntryFn removeShortcutMenuEntry;
  FetchStudySubgraphFn fetchStudySubgraph;
  FindChartDrawingFn findChartDrawing;
  FormatPriceFn formatPrice;
  ListCallbackFn listCallback;
  RequestCallbackFn requestRecords;
  RequestCallbackFn requestValues;
};

HostOperations host;

void HOST_CALL logMessage(const char* text, std::int32_t flag) {
  UncountedScope uncounted;
  host.logMessage(text, flag);
}

std::int32_t HOST_CALL addShortcutMenuEntry(std::int32_t chart, const char* caption) {
  UncountedScope uncounted;
  return host.addShortcutMenuEntry(chart, caption);
}

void HOST_CALL removeShortcutMenuEntry(std::int32_t chart, std::int32_t id) {
  UncountedScope uncounted;
  host.removeShortcutMenuEntry(chart, id);
}

void HOST_CALL requestValues(std::uint32_t argument) {
  UncountedScope uncounted;
  host.requestValues(argument);
}

// The host may hand the array a callback of its own: that one is forwarded too.
void HOST_CALL fetchStudySubgraph(const SubgraphReference* reference, StudyValueArray* values) {
  UncountedScope uncounted;
  host.fetchStudySubgraph(reference, values);
  // The second test keeps the forwarder from being saved as the original, which would make
  // requestValues call itself without end.
  if (values->requestCallback != nullptr && values->requestCallback != requestValues) {
    host.requestValues = values->requestCallback;
    values->requestCallback = requestValues;
  }
}

// A host writes the record's second text too, which the module releases with
// the record: one that it kept would be a block lost.
std::int32_t HOST_CALL findChartDrawing(std::int32_t chart, std::int32_t type,
                                        DrawingRequest* request, std::int32_t index) {
  UncountedScope uncounted;
  const std::int32_t found = host.findChartDrawing(chart, type, request, index);
  // Counting is still suspended here, so a block for this text cannot be the request chosen to
  // fail.
  if (found != 0) hostsim::hostAssign(request->secondText, "the host's second text");
  return found;
}

void HOST_CALL formatPrice(HostString* result, double price, std::int32_t valueFormat) {
  UncountedScope uncounted;
  host.formatPrice(result, price, valueFormat);
}

void HOST_CALL listCallback(std::uint32_t context, const char* items) {
  UncountedScope uncounted;
  host.listCallback(context, items);
}

void HOST_CALL requestRecords(std::uint32_t argument) {
  UncountedScope uncounted;
  host.requestRecords(argument);
}

template <typename Fn>
void forward(Fn& slot, Fn& original, Fn forwarder) {
  // A null slot stays null, so the module sees the same missing operation as without counting. A
  // slot that already holds the forwarder is left alone: saving it as the original would make the
  // forwarder call itself.
  if (slot == nullptr || slot == forwarder) return;
  original = slot;
  slot = forwarder;
}

std::size_t ownedBlocks(const HostString& s) {
  return s.ownsText != 0 && s.text != nullptr ? 1 : 0;
}

std::size_t ownedBlocks(const InputRecord& record) {
  const bool ownsValue = record.valueType == kStringType && record.firstValue.ownsText != 0 &&
                         record.secondValue.text != nullptr;
  return ownedBlocks(record.name) + (ownsValue ? 1 : 0);
}

}  // namespace

const hostsim::StudyModule& countedModule() {
  static const hostsim::StudyModule module =
      hostsim::StudyModule::linkedIn(moduleName, moduleVersion, countedStudyCall);
  return module;
}

bool takeEscapedException() {
  const bool escaped = escapedException;
  escapedException = false;
  return escaped;
}

void countOnlyTheModule(hostsim::Host& h) {
  StudyInterface& sc = h.study();
  forward(sc.logMessage, host.logMessage, logMessage);
  forward(sc.addShortcutMenuEntry, host.addShortcutMenuEntry, addShortcutMenuEntry);
  forward(sc.removeShortcutMenuEntry, host.removeShortcutMenuEntry, removeShortcutMenuEntry);
  forward(sc.fetchStudySubgraph, host.fetchStudySubgraph, fetchStudySubgraph);
  forward(sc.findChartDrawing, host.findChartDrawing, findChartDrawing);
  forward(sc.formatPrice, host.formatPrice, formatPrice);
  forward(sc.inputs.requestCallback, host.requestRecords, requestRecords);
  // Inputs share records when the host has fewer records than inputs; a second visit to a record
  // then finds the forwarder in place and forward() leaves it.
  for (std::int32_t i = 0; i < sc.inputs.size; ++i) {
    forward(h.input(i).listCallback, host.listCallback, listCallback);
  }
}

std::size_t blocksOwnedByRecords(hostsim::Host& h) {
  StudyInterface& sc = h.study();
  // The fallback record is added by itself, since the loop below goes through the input indices
  // only.
  std::size_t blocks = ownedBlocks(sc.studyName) + ownedBlocks(sc.descriptionText) +
                       ownedBlocks(sc.inputs.fallbackRecord);
  for (std::int32_t i = 0; i < sc.inputs.size; ++i) blocks += ownedBlocks(h.input(i));
  return blocks;
}

std::vector<std::string> flaggedLines(const std::vector<hostsim::LogLine>& log) {
  std::vector<std::string> lines;
  for (const hostsim::LogLine& line : log) {
    lines.push_back(std::to_string(line.flag) + " " + line.text);
  }
  return lines;
}

ScratchFolder::ScratchFolder()
    : dir_(makeTestFolder("eq-reliability")), previous_(std::filesystem::current_path()) {
  // The initialisers have already saved the old directory; reading it after this line would make
  // the destructor return to the scratch folder.
  std::filesystem::current_path(dir_);
}

ScratchFolder::~ScratchFolder() { std::filesystem::current_path(previous_); }

}  // namespace eqtest
