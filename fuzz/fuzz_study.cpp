// The fuzz target: a host state decoded from the input, then the host's calls
// (a defaults call, a bar-0 call and a pick of the menu entry, each with its
// own flags, its faults and what lies in the data folder before it) under ASan
// and UBSan, the module over the fault layer. After every call the log, the
// data folder and the heap must be what the module may leave, and whether it
// exported and what it wrote what the model says (export_model.h); anything
// else aborts the run.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "counted_host.h"
#include "data_folder.h"
#include "export_model.h"
#include "fault_plan.h"
#include "host_state.h"
#include "hostsim/file_bytes.h"
#include "hostsim/host.h"
#include "linked_module.h"
#include "model_sanity.h"
#include "module/exports.h"
#include "module/input_table.h"
#include "notes_reader/notes_reader.h"
#include "tests/platform/faults/faults.h"

namespace {

namespace faults = platform::faults;

bool startsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

const char kCreationError[] = "Error creating output data file : ";
const char kRefusedName[] = "File name refused: ";
const char kMenuAddFailed[] = "Add ACS Chart Shortcut Menu Item failed";
const char kSkippedPick[] = "Export skipped: an export is already running";
const char kDefaultsOutOfMemory[] = "Export Quenlor failed: out of memory";
const char kExportOutOfMemory[] = "Export failed: out of memory";

// What one host call is given, and what the host does during it.
struct CallPlan {
  CallFlags flags;
  FaultPlan faults;
  FolderSetup folder;
  Reentry reentry;
};

CallPlan decodeCall(InputReader& in, const CallFlags& flags) {
  CallPlan plan{flags, decodeFaultPlan(in), decodeFolderSetup(in), decodeReentry(in)};
  return plan;
}

// The error lines a healthy module writes for what the host and the machine
// handed it; which fault explains which line is checked at the export's end.
bool isExpectedError(const std::string& text) {
  return text == kMenuAddFailed || text == "Single print fill stopped after 10000 levels" ||
         text == kDefaultsOutOfMemory || text == kExportOutOfMemory ||
         startsWith(text, kCreationError) || startsWith(text, kRefusedName) ||
         startsWith(text, "Error writing output data file : ") ||
         startsWith(text, "Error replacing output data file : ");
}

// An export that could not make its file ends with the creation error, or
// with that error and the reason the name was refused.
bool endsWithCreationError(const std::vector<hostsim::LogLine>& log) {
  const std::string& last = log.back().text;
  if (startsWith(last, kCreationError)) return true;
  return startsWith(last, kRefusedName) && log.size() >= 2 &&
         startsWith(log[log.size() - 2].text, kCreationError);
}

// The file name as the module will read it, without asking the host for
// withheld records (the simulated host hands over its own records).
std::string fileNameOf(hostsim::Host& host) {
  InputArray view = host.study().inputs;
  if (view.records == nullptr && view.requestCallback != nullptr) view.records = &host.input(0);
  view.requestCallback = nullptr;
  return view.inputAt(kFileNameInput).stringValue();
}

// The host's calls of the study from inside its operations, during an export,
// each checked when it returns. A pick again logs exactly the skip line, after
// the failed menu add its bar-0 call may log; no nested call exports.
class NestedCalls {
 public:
  NestedCalls(hostsim::Host& host, const Reentry& reentry) : reentry_(reentry) {
    if (reentry.at == 0) return;
    host.setLogListener([this](const hostsim::LogLine& line) {
      if (line.text == "export:in") exporting_ = true;
    });
    host.setReentry([this](hostsim::Host& h, hostsim::HostOperation) { reenter(h); });
  }

  // The lines of `log` from `from` on that the outer call logged itself.
  std::vector<hostsim::LogLine> outerLines(const std::vector<hostsim::LogLine>& log,
                                           std::size_t from) const {
    std::vector<hostsim::LogLine> outer;
    std::size_t range = 0;
    for (std::size_t i = from; i < log.size(); ++i) {
      while (range < nested_.size() && nested_[range].second <= i) ++range;
      if (range == nested_.size() || i < nested_[range].first) outer.push_back(log[i]);
    }
    return outer;
  }

 private:
  // Reached with counting off (inside a host operation): the nested call
  // meets no heap fault, so the outer export's outcome stays the one checked.
  void reenter(hostsim::Host& host) {
    if (!exporting_) return;
    ++operations_;
    if (operations_ < reentry_.at || (operations_ > reentry_.at && !reentry_.everyTime)) return;
    const std::size_t from = host.log().size();
    StudyInterface& sc = host.study();
    const HostWatch::Pause notTheExport;
    switch (reentry_.kind) {
      case Reentry::Kind::kPick:
        sc.pickedMenuEntryId = host.menuEntryId();
        scsf_ExportQuenlor(&sc);
        break;
      case Reentry::Kind::kDefaultsCall:
        sc.isDefaultsCall = 1;
        scsf_ExportQuenlor(&sc);
        sc.isDefaultsCall = 0;
        break;
      case Reentry::Kind::kBarZeroCall: {
        const std::int32_t bar = sc.currentBarIndex;
        sc.currentBarIndex = 0;
        scsf_ExportQuenlor(&sc);
        sc.currentBarIndex = bar;
        break;
      }
    }
    // The pick counts as the study tests it, after its call kept the menu entry.
    const bool picked = reentry_.kind == Reentry::Kind::kPick && sc.pickedMenuEntryId != 0 &&
                        sc.pickedMenuEntryId == host.menuEntryId();
    check(host.log(), from, picked);
    nested_.emplace_back(from, host.log().size());
  }

  static void check(const std::vector<hostsim::LogLine>& log, std::size_t from, bool picked) {
    for (std::size_t i = from; i < log.size(); ++i) {
      const hostsim::LogLine& line = log[i];
      const bool skip = line.text == kSkippedPick && line.flag == 1;
      const bool menuFailed = line.text == kMenuAddFailed && line.flag == 1;
      if (!(skip && picked && i + 1 == log.size()) && !menuFailed) {
        fail("a call from inside an export logged " + std::to_string(line.flag) + " \"" +
             line.text + "\"");
      }
    }
    if (picked && (log.size() == from || log.back().text != kSkippedPick)) {
      fail("a pick during an export was not skipped");
    }
  }

  const Reentry& reentry_;
  bool exporting_ = false;
  std::size_t operations_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> nested_;  // [first, end) in the log
};

struct CallOutcome {
  bool exportStarted = false;
  bool exported = false;  // ended with "export:out"
};

// The lines that the call logged itself.
CallOutcome checkLog(const std::vector<hostsim::LogLine>& log, const CallPlan& plan,
                     const std::string& name) {
  CallOutcome outcome;
  for (const hostsim::LogLine& line : log) {
    if (line.flag != 0 && (line.flag != 1 || !isExpectedError(line.text))) {
      fail("error line " + std::to_string(line.flag) + " \"" + line.text + "\"");
    }
    // Only the last line may tell that the file is in place.
    if (line.text == "export:out" && &line != &log.back()) fail("\"export:out\" before the end");
    if (line.text == "export:in") {
      if (outcome.exportStarted) fail("two exports in one call");
      if (plan.flags.defaultsCall) fail("an export on the defaults call");
      outcome.exportStarted = true;
    }
  }
  if (log.empty()) return outcome;
  const std::string& last = log.back().text;
  if (!outcome.exportStarted) {
    // A pick reads its settings before "export:in".
    const char* outOfMemory = plan.flags.defaultsCall ? kDefaultsOutOfMemory : kExportOutOfMemory;
    if (faults::requestFailed() && last != outOfMemory) {
      fail("a failed heap request ended the call with \"" + last + "\"");
    }
    return outcome;
  }
  if (const std::optional<std::string> end = faultEndLine(plan.faults, name)) {
    if (last != *end) fail("an export with a fault ended with \"" + last + "\", not \"" + *end + "\"");
    return outcome;
  }
  outcome.exported = last == "export:out";
  if (!outcome.exported && !endsWithCreationError(log)) {
    fail("an export ended with \"" + last + "\"");
  }
  return outcome;
}

// A finished export leaves a well-formed notes file under its name and
// nothing else new; everything else stays as it was, but for the temporary
// file's leftover, which may be gone. A failed export may leave its temporary
// file (new, or where the leftover was) only when a removal failed.
class FolderCheck {
 public:
  FolderCheck(const FolderState& before, const std::string& name, const CallOutcome& outcome)
      : before_(before), name_(name), leftover_(temporaryNameOf(name)), outcome_(outcome) {}

  void run() {
    for (const auto& [entryName, entry] : before_) checkOldEntry(entryName, entry);
    for (const auto& [entryName, entry] : after_) {
      if (before_.count(entryName) == 0) checkNewEntry(entryName, entry);
    }
    if (outcome_.exported && after_.count(name_) == 0) fail("no notes file after \"export:out\"");
    const std::string outside = outsideFileProblem();
    if (!outside.empty()) fail(outside);
  }

 private:
  static std::string describe(const FolderEntry& entry) {
    static const char* const kKinds[] = {"a file", "a folder", "a link", "a pipe", "another entry"};
    return kKinds[static_cast<int>(entry.kind)];
  }

  void checkOldEntry(const std::string& entryName, const FolderEntry& entry) {
    const auto found = after_.find(entryName);
    if (outcome_.exported && entryName == name_) {
      if (found != after_.end()) checkNotesFile(found->second);
    } else if (found == after_.end()) {
      if (entryName != leftover_) fail(entryName + ": " + describe(entry) + " was removed");
    } else if (!(found->second == entry)) {
      if (entryName != leftover_) {
        fail(entryName + ": " + describe(entry) + " was changed into " + describe(found->second));
      }
      keepTemporary(entryName, found->second);
    }
  }

  void checkNewEntry(const std::string& entryName, const FolderEntry& entry) {
    if (outcome_.exported && entryName == name_) {
      checkNotesFile(entry);
    } else {
      keepTemporary(entryName, entry);
    }
  }

  void checkNotesFile(const FolderEntry& entry) {
    if (entry.kind != FolderEntry::Kind::kFile) fail(name_ + " is " + describe(entry));
    const std::string problem = notesFileProblem(entry.content);
    if (!problem.empty()) fail(name_ + ": " + problem);
  }

  void keepTemporary(const std::string& entryName, const FolderEntry& entry) {
    const bool allowed = !outcome_.exported && removalFailed() && temporaries_++ == 0 &&
                         entry.kind == FolderEntry::Kind::kFile;
    if (!allowed) fail(entryName + ": " + describe(entry) + " left beside the notes file");
  }

  const FolderState& before_;
  const FolderState after_ = folderState();
  const std::string& name_;
  const std::string leftover_;
  const CallOutcome& outcome_;
  std::size_t temporaries_ = 0;
};

// Whether the call must run an export, as the dispatch decides: not on a
// defaults call, and a pick of the entry that the call's bar-0 step leaves.
class PickExpectation {
 public:
  PickExpectation(const hostsim::Host& host, const CallFlags& flags)
      : flags_(flags), entryBefore_(host.menuEntryId()), addsBefore_(host.menuAdds().size()) {}

  bool mustExport(const hostsim::Host& host) const {
    if (flags_.defaultsCall || !flags_.picked) return false;
    const std::int32_t picked = flags_.pickedId != 0 ? flags_.pickedId : entryBefore_;
    std::int32_t entry = entryBefore_;
    if (flags_.barIndex == 0 && entryBefore_ < 1 && host.menuAdds().size() > addsBefore_) {
      entry = host.menuAdds()[addsBefore_].entryId;
    }
    return picked != 0 && picked == entry;
  }

 private:
  const CallFlags flags_;
  const std::int32_t entryBefore_;
  const std::size_t addsBefore_;
};

void checkLines(const std::vector<std::string>& expected, const std::vector<hostsim::LogLine>& log,
                const char* head) {
  std::vector<std::string> lines;
  for (const hostsim::LogLine& line : log) {
    if (startsWith(line.text, head)) lines.push_back(line.text);
  }
  for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
    const std::string got = i < lines.size() ? lines[i] : "(none)";
    const std::string want = i < expected.size() ? expected[i] : "(none)";
    if (got != want) fail("log line " + std::to_string(i + 1) + " of \"" + head + "\": \"" + got +
                          "\", the model says \"" + want + "\"");
  }
}

void checkFile(const std::string& expected, const std::string& name) {
  const std::string bytes = hostsim::readFileBytes(name).value_or("");
  if (bytes == expected) return;
  std::size_t at = 0;
  while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at]) ++at;
  const std::size_t row = static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
  fail(name + ": row " + std::to_string(row) + " differs from the model's at byte " +
       std::to_string(at) + " (" + std::to_string(bytes.size()) + " bytes, the model's " +
       std::to_string(expected.size()) + ")");
}

// What the model says of the call: whether it exported, and what it wrote.
void checkAgainstModel(hostsim::Host& host, const CallPlan& plan, const PickExpectation& pick,
                       const HostWatch& watch, const std::vector<hostsim::LogLine>& log,
                       const CallOutcome& outcome, const std::string& name) {
  const bool mustExport = pick.mustExport(host);
  if (outcome.exportStarted && !mustExport) fail("an export without a pick of the menu entry");
  if (!outcome.exportStarted) {
    if (mustExport && !faults::requestFailed()) fail("a pick of the menu entry did not export");
    return;
  }
  if (outcome.exported && isForbiddenFileName(name)) fail("the name " + name + " was written");
  const bool faultMet = faultEndLine(plan.faults, name).has_value();
  if (!outcome.exported) {
    if (!faultMet && isPlainFileName(name) && leavesTargetWritable(plan.folder)) {
      fail("the plain name " + name + " in a writable folder was not written");
    }
    return;
  }
  // A defaults call from inside the export may change the inputs the rows read.
  if (plan.reentry.at != 0 && plan.reentry.kind == Reentry::Kind::kDefaultsCall) return;
  const ExportModel model(host, watch.events());
  if (!model.walkProblem().empty()) fail("the export's walk: " + model.walkProblem());
  checkLines(model.updateLines(), log, "updateLevels ");
  checkLines(model.rowLines(), log, "writeLine ");
  checkFile(model.file(), name);
}

void runCall(hostsim::Host& host, const CallPlan& plan) {
  const std::string name = fileNameOf(host);
  prepare(plan.folder, name);
  const FolderState before = folderState();
  NestedCalls nested(host, plan.reentry);
  countOnlyTheModule(host);
  const std::size_t from = host.log().size();
  const PickExpectation pick(host, plan.flags);
  const HostWatch watch;
  arm(plan.faults);
  callWith(host, plan.flags);
  host.setReentry(nullptr);
  host.setLogListener(nullptr);
  if (faults::openFiles() != 0) fail("a file left open");
  // Its containers and texts allocate from the process heap alone.
  if (faults::operatorNewRequests() != 0) fail("the module asked operator new for memory");
  const std::vector<hostsim::LogLine> log = nested.outerLines(host.log(), from);
  const CallOutcome outcome = checkLog(log, plan, name);
  checkAgainstModel(host, plan, pick, watch, log, outcome, name);
  FolderCheck(before, name, outcome).run();
  clearDataFolder();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchFolder();
  // The host finds these two once, when it loads the module.
  if (std::strcmp(countedModule().name(), "Export Quenlor") != 0) fail("the module's name");
  if (countedModule().version() != 1455) fail("the module's interface version");
  checkModelOnPlantedStates();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t liveBefore = faults::liveBlocks();
  {
    InputReader in(data, size);
    KeptTexts kept;
    const std::int32_t inputCount = decodeInputCount(in);
    hostsim::Host host(countedModule(), inputCount);
    // Behind the uncounted forwarders that the first call puts in front.
    HostWatch::install(host.study());
    decodeChart(in, host);
    runCall(host, decodeCall(in, decodeDefaultsCall(in)));
    decodeInputEdits(in, host, inputCount, kept);
    decodeInputArray(in, host, inputCount);
    decodeSubgraphs(in, host);
    decodeDrawings(in, host);
    runCall(host, decodeCall(in, decodeBarZeroCall(in)));
    runCall(host, decodeCall(in, decodePick(in)));
  }
  if (faults::liveBlocks() != liveBefore) fail("heap blocks lost");
  return 0;
}
