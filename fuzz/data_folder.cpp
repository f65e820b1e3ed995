/*
 * Runs the fuzz process inside a throwaway data folder, with one file beside it that shows whether
 * a write got out. enterScratchFolder comes first: scratchRoot is empty before it, and the other
 * functions work on the current directory. Around a call, prepare places the entries, folderState
 * records what lies there, outsideFileProblem compares the outside file, and clearDataFolder makes
 * room for the next.
 */
#include "data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "hostsim/file_bytes.h"
#include "notes_file/notes_file.h"
#include "notes_file/notes_file_name.h"

namespace fs = std::filesystem;

namespace {

const char kOutsideBytes[] = "outside the data folder: never written, moved or removed\r\n";
const char kEarlierBytes[] = "\"an earlier export\"\r\n";

fs::path scratchRoot;

fs::path outsideFile() { return scratchRoot / "outside.txt"; }

// Runs at exit, where an exception that escaped would end the process through std::terminate, so
// errors go into a code that nobody reads.
void removeScratchFolder() {
  std::error_code ignored;
  fs::remove_all(scratchRoot, ignored);
}

void writeBytes(const fs::path& path, const char* bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// One of the kinds of entry; a name that cannot hold it is left as it is.
void place(std::uint8_t kind, const std::string& name) {
  std::error_code ignored;
  switch (kind) {
    case 1:
      writeBytes(name, kEarlierBytes);
      break;
    case 2:
      // The hard link shares the outside file's data, so a write in place through this name
      // changes what outsideFileProblem reads.
      fs::create_hard_link(outsideFile(), name, ignored);
      break;
    case 3:
      fs::create_symlink(outsideFile(), name, ignored);
      break;
    case 4:
      fs::create_directory(name, ignored);
      break;
    case 5:
      ::mkfifo(name.c_str(), 0666);
      break;
    case 6:
      fs::create_symlink("/dev/null", name, ignored);
      break;
    case 7:
      fs::create_symlink(scratchRoot / "nowhere", name, ignored);
      break;
    default:
      break;
  }
}

// Names that are no entry of the data folder of their own.
bool holdsAnEntry(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Asks for the entry's own status, not that of a link's target, so a link to a device is recorded
// as a link. A pipe is not opened, since reading one without a writer could block.
FolderEntry entryOf(const fs::directory_entry& entry) {
  const fs::file_status status = entry.symlink_status();
  switch (status.type()) {
    case fs::file_type::regular:
      return {FolderEntry::Kind::kFile, hostsim::readFileBytes(entry.path()).value_or("")};
    case fs::file_type::directory:
      return {FolderEntry::Kind::kFolder, ""};
    case fs::file_type::symlink:
      return {FolderEntry::Kind::kLink, fs::read_symlink(entry.path()).string()};
    case fs::file_type::fifo:
      return {FolderEntry::Kind::kPipe, ""};
    default:
      return {FolderEntry::Kind::kOther, ""};
  }
}

}  // namespace

void enterScratchFolder() {
  scratchRoot = fs::temp_directory_path() / ("eq-fuzz-" + std::to_string(::getpid()));
  // An ended process may have had the same id and left its folder behind.
  fs::remove_all(scratchRoot);
  fs::create_directories(scratchRoot / "data");
  writeBytes(outsideFile(), kOutsideBytes);
  fs::current_path(scratchRoot / "data");
  std::atexit(removeScratchFolder);
}

// A byte each: the target's kind and the leftover's, 0 to 7 (nothing, an
// earlier file, a hard link and a symbolic link to the outside file, a folder,
// a pipe, a link to a device, a dangling link).
FolderSetup decodeFolderSetup(InputReader& in) {
  FolderSetup setup;
  setup.target = static_cast<std::uint8_t>(in.below(8));
  setup.leftover = static_cast<std::uint8_t>(in.below(8));
  return setup;
}

// Rests on the numbers in place(): 0 leaves the name free and 1 is a plain file.
bool leavesTargetWritable(const FolderSetup& setup) { return setup.target <= 1; }

std::string temporaryNameOf(const std::string& target) {
  return target.substr(0, lastPartStart(target)) + kTemporaryStem + "0" + platform::kTemporaryExtension;
}

void prepare(const FolderSetup& setup, const std::string& target) {
  if (!holdsAnEntry(target)) return;
  place(setup.target, target);
  place(setup.leftover, temporaryNameOf(target));
}

FolderState folderState() {
  FolderState state;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    state[entry.path().filename().string()] = entryOf(entry);
  }
  return state;
}

// A link is removed itself, not followed, so the outside file outlives the links to it.
void clearDataFolder() {
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
}

std::string outsideFileProblem() {
  const std::optional<std::string> bytes = hostsim::readFileBytes(outsideFile());
  if (!bytes) return "the outside file is gone";
  if (*bytes != kOutsideBytes) return "the outside file holds \"" + *bytes + "\"";
  return "";
}
