#pragma once
// The fuzz process's data folder (its current directory), what lies in it
// before a call, and a file outside it that no export may ever touch.

#include <map>
#include <string>

#include "input_reader.h"

// What a name holds: its kind and its bytes, or where a link points.
struct FolderEntry {
  enum class Kind { kFile, kFolder, kLink, kPipe, kOther } kind;
  std::string content;
  bool operator==(const FolderEntry& o) const { return kind == o.kind && content == o.content; }
};

using FolderState = std::map<std::string, FolderEntry>;

// Makes <temp>/eq-fuzz-<pid>/data the current directory, with the outside
// file beside it; removed when the process ends.
void enterScratchFolder();

// What may lie under the notes file's name, and under the name of its
// temporary file, before an export: nothing, an earlier file, links (hard
// and symbolic) to the outside file, a folder, a pipe, a link to a device.
struct FolderSetup {
  std::uint8_t target = 0;
  std::uint8_t leftover = 0;
};

FolderSetup decodeFolderSetup(InputReader& in);

// Whether the target is nothing or an earlier plain file: an export can write it.
bool leavesTargetWritable(const FolderSetup& setup);

// The first name the export of `target` tries for its temporary file.
std::string temporaryNameOf(const std::string& target);

// Puts the setup's entries under `target` and its temporary file's name; a
// name that cannot hold one is left as it is.
void prepare(const FolderSetup& setup, const std::string& target);

FolderState folderState();

// Empties the data folder for the next call.
void clearDataFolder();

// Empty while the outside file holds what it was made with; else what happened to it.
std::string outsideFileProblem();
