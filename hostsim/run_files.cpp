/*
 * Makes sure that the files a run writes are distinct from those it reads and from each other. The
 * constructor records the scenario, the module and the outputs while the starting folder is still
 * current, and checkNotesFile later compares the notes file with all of them. Paths are made
 * absolute when recorded because a relative one would mean another file after the folder changes.
 * An overlap is reported by throwing UsageError.
 */
#include "hostsim/run_files.h"

#include <cwctype>

#include "tools_platform/text_code_page.h"

namespace hostsim {

namespace {

namespace fs = std::filesystem;

// A name that reaches no file yet, as the system will read it: its folders
// as they are reached (links followed), "." and ".." taken out, and on
// Windows in any letter case.
fs::path::string_type comparable(const fs::path& absolute) {
  // Resolves links in the part of the path that exists and tidies the rest by name alone, so it
  // also works for an output not yet created.
  std::error_code ignored;
  fs::path::string_type text = fs::weakly_canonical(absolute, ignored).native();
#if defined(_WIN32)
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
#endif
  return text;
}

// Gives nothing when the identity cannot be obtained, as for a file that does not exist yet;
// overlapOf then falls back to comparing names.
std::optional<platform::FileIdentity> identityOf(const std::string& utf8) {
  platform::FileIdentity identity{};
  if (!platform::fileIdentity(systemPath(utf8).c_str(), identity)) return std::nullopt;
  return identity;
}

fs::path absoluteOf(const std::string& utf8) {
  std::error_code ignored;
  return fs::absolute(fs::u8path(utf8), ignored);
}

}  // namespace

// A path that the code page conversion gives no result for is passed on unchanged.
std::string systemPath(const std::string& utf8) {
  return platform::toAnsiCodePage(utf8).value_or(utf8);
}

RunFiles::RunFiles(const Options& options, const std::string& modulePath) {
  const auto fileOf = [](std::string label, const std::string& path) {
    return File{std::move(label), absoluteOf(path), identityOf(path)};
  };
  // An empty scenario or "-" names no file on disk, so there is nothing to protect.
  if (!options.scenario.empty() && options.scenario != "-") {
    inputFiles_.push_back(fileOf("the scenario " + options.scenario, options.scenario));
  }
  inputFiles_.push_back(fileOf("the module " + modulePath, modulePath));
  for (const File& input : inputFiles_) {
    if (input.identity) inputs_.push_back(*input.identity);
  }
  const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
      {"--report", &options.report}, {"--json", &options.json}};
  for (const auto& output : outputs) {
    if (!*output.second || **output.second == "-") continue;
    const File file = fileOf(std::string(output.first) + " " + **output.second, **output.second);
    // Each output is compared before it is added, so it meets the inputs and the earlier outputs
    // but never itself. With --report and --json both set to x, the error is raised for --json.
    if (const File* other = overlapOf(file)) {
      throw UsageError(file.label + ": cannot be written: it is the same file as " +
                       other->label);
    }
    outputs_.push_back(file);
  }
}

const RunFiles::File* RunFiles::overlapOf(const File& file) const {
  for (const std::vector<File>* files : {&inputFiles_, &outputs_}) {
    for (const File& other : *files) {
      // Identities are compared when both files exist, which also finds one file under two names.
      // If either is missing, only the names can tell.
      const bool same = file.identity && other.identity
                            ? *file.identity == *other.identity
                            : comparable(file.absolute) == comparable(other.absolute);
      if (same) return &other;
    }
  }
  return nullptr;
}

void RunFiles::checkNotesFile(const std::string& name) const {
  if (name.empty()) return;
  const File notes{"the notes file " + name, absoluteOf(name), identityOf(name)};
  const File* const other = overlapOf(notes);
  if (other == nullptr) return;
  // The pointer leads into one of the two lists; its place in outputs_ shows that an output was
  // hit, and the message then blames that option instead of the notes file.
  const bool output = other >= outputs_.data() && other < outputs_.data() + outputs_.size();
  if (output) {
    throw UsageError(other->label + ": cannot be written: it is the same file as " + notes.label);
  }
  throw UsageError(notes.label + " cannot be written: it is the same file as " + other->label);
}

}  // namespace hostsim
