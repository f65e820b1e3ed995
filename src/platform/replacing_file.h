#pragma once
// A file that takes its target's place whole or not at all, in a folder that
// other programs share: written into a new temporary file beside the target,
// then flushed, closed and moved over it. The study's notes file, the
// viewer's page and hostsim's outputs are written through it.

#include <cstddef>
#include <cstdint>

#include "platform/file.h"
#include "platform/heap_allocator.h"

namespace platform {

// Files that are never removed, replaced or written: those the program was
// asked to read, and the target itself while it is being replaced.
struct KeptFiles {
  const FileIdentity* files = nullptr;
  std::size_t count = 0;

  bool holds(const FileIdentity& identity) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (files[i] == identity) return true;
    }
    return false;
  }
};

enum class OpenOutcome {
  kOpen,
  kNamesTaken,  // every temporary name is taken by what cannot or may not be removed
  kKept,        // the target is one of the kept files
  kFailed,      // the system refused the creation; its last error tells why
};

enum class CommitOutcome {
  kReplaced,
  kNotWritten,   // the flush or the close failed
  kNotReplaced,  // the move failed; `error` holds the system's code
};

struct CommitResult {
  CommitOutcome outcome;
  std::uint32_t error;
};

// The temporary names: "<stem>0.tmp" to "<stem>9.tmp".
constexpr char kFirstTemporaryDigit = '0';
constexpr char kLastTemporaryDigit = '9';
constexpr char kTemporaryExtension[] = ".tmp";

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ReplacingFile& operator=(ReplacingFile&&) = delete;
  ~ReplacingFile() { discard(); }

  // Creates the temporary file "<stem><digit>.tmp" in the target's folder
  // (the first `folderLength` bytes of `target`), always a new file. A name
  // taken by a leftover of a killed run is freed first when the leftover
  // lies in that folder (removeFile) and is neither the target nor a kept
  // file; otherwise the next digit is tried, and so it is when the new file
  // turns out to be what the target's name reaches. A target that is a kept
  // file is refused before anything is touched. `target` must stay valid
  // while the file is open. Throws std::bad_alloc, and then nothing was
  // touched.
  OpenOutcome open(const char* target, std::size_t folderLength, const char* stem,
                   KeptFiles kept = {});

  bool isOpen() const { return handle_ != kInvalidFile; }

  // Appends the bytes with one write call; false when not all reached the file.
  bool write(const void* data, std::uint32_t size) noexcept {
    return writeFile(handle_, data, size);
  }

  // Flushes the file to the disk, closes it and moves it over the target. On
  // failure the temporary file is removed and the target is as it was.
  CommitResult commit() noexcept;

  // Closes and removes the temporary file; the target is as it was. Nothing
  // happens when the file is not open.
  void discard() noexcept;

 private:
  // Frees the temporary name when what lies there may be removed.
  bool removeLeftover(const KeptFiles& kept, const FileIdentity* target) const noexcept;
  bool isTargetsName() const noexcept;
  void closeAndRemove() noexcept;

  FileHandle handle_ = kInvalidFile;
  HeapPointer<char> temporaryName_;  // while open
  const char* target_ = nullptr;
};

}  // namespace platform
