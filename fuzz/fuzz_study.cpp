// The fuzz target: a host state decoded from the input, then the host's calls
// (a defaults call, a bar-0 call and a pick of the menu entry, each with its
// own flags) under ASan and UBSan. After every call the log and the file
// written must be what the module may leave; anything else aborts the run.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host_state.h"
#include "hostsim/file_bytes.h"
#include "hostsim/host.h"
#include "linked_module.h"
#include "notes_page/notes_csv.h"

namespace {

bool startsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

const char kCreationError[] = "Error creating output data file : ";
const char kRefusedName[] = "File name refused: ";

// The error lines a healthy module writes for what the host handed it.
bool isExpectedError(const std::string& text) {
  return text == "Add ACS Chart Shortcut Menu Item failed" || startsWith(text, kCreationError) ||
         startsWith(text, kRefusedName) || text == "Single print fill stopped after 10000 levels";
}

// An export that could not make its file ends with the creation error, or
// with that error and the reason the name was refused.
bool endsWithCreationError(const std::vector<hostsim::LogLine>& log) {
  const std::string& last = log.back().text;
  if (startsWith(last, kCreationError)) return true;
  return startsWith(last, kRefusedName) && log.size() >= 2 &&
         startsWith(log[log.size() - 2].text, kCreationError);
}

// The log lines of one call. Returns whether an export finished.
bool checkLog(const std::vector<hostsim::LogLine>& log, std::size_t from,
              const CallFlags& flags) {
  bool started = false;
  for (std::size_t i = from; i < log.size(); ++i) {
    const hostsim::LogLine& line = log[i];
    if (line.flag != 0 && (line.flag != 1 || !isExpectedError(line.text))) {
      fail("error line " + std::to_string(line.flag) + " \"" + line.text + "\"");
    }
    if (line.text == "export:in") {
      if (started) fail("two exports in one call");
      if (flags.defaultsCall) fail("an export on the defaults call");
      started = true;
    }
  }
  if (!started) return false;
  const std::string& last = log.back().text;
  if (last == "export:out") return true;
  if (!endsWithCreationError(log)) fail("an export ended with \"" + last + "\"");
  return false;
}

// A finished export leaves exactly one file, a well-formed one; nothing else
// leaves any. The folder is emptied for the next call.
void checkFiles(bool exported) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) files.push_back(entry.path());
  if (files.size() != (exported ? 1u : 0u)) {
    fail(std::to_string(files.size()) + " files after a call that " +
         (exported ? "exported" : "did not export"));
  }
  for (const std::filesystem::path& file : files) {
    if (!std::filesystem::is_regular_file(file)) fail(file.string() + " is not a file");
    const std::string problem = notesFileProblem(hostsim::readFileBytes(file).value_or(""));
    if (!problem.empty()) fail(file.string() + ": " + problem);
    std::filesystem::remove(file);
  }
}

void callAndCheck(hostsim::Host& host, const CallFlags& flags) {
  const std::size_t from = host.log().size();
  callWith(host, flags);
  checkFiles(checkLog(host.log(), from, flags));
}

std::filesystem::path scratchFolder;

void removeScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder, ignored);
}

}  // namespace

// Every process works in a scratch folder of its own: the notes files land there.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratchFolder =
      std::filesystem::temp_directory_path() / ("eq-fuzz-" + std::to_string(::getpid()));
  std::filesystem::remove_all(scratchFolder);
  std::filesystem::create_directories(scratchFolder);
  std::filesystem::current_path(scratchFolder);
  std::atexit(removeScratchFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader in(data, size);
  KeptTexts kept;
  const std::int32_t inputCount = decodeInputCount(in);
  hostsim::Host host(linkedModule(), inputCount);
  decodeChart(in, host);
  callAndCheck(host, decodeDefaultsCall(in));
  decodeInputEdits(in, host, inputCount, kept);
  decodeInputArray(in, host, inputCount);
  decodeSubgraphs(in, host);
  decodeDrawings(in, host);
  callAndCheck(host, decodeBarZeroCall(in));
  callAndCheck(host, decodePick(in));
  return 0;
}
