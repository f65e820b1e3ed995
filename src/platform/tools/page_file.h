#pragma once
// A file written whole or not at all, in a folder that other programs share:
// the viewer's page. Used by the viewer only.

#include <cstdint>
#include <string_view>

namespace platform {

enum class WholeFileOutcome {
  kWritten,
  kNotADiskFile,  // a device, a pipe or a socket lies at the name: left alone
  kFailed,        // see `error`
};

struct WholeFileResult {
  WholeFileOutcome outcome;
  std::uint32_t error;  // kFailed: the system's error code, 0 when it gave none
};

// Writes `bytes` as the file `name` (in the ANSI code page) into a new file
// beside it, created without following a link, then moved over the name: a
// link at the name is replaced, never written through. A name the system
// refuses for writing (a folder, a read-only file, a file held open
// elsewhere) fails before anything is created. On any failure what lay at
// the name is as it was and the new file is gone. Throws only
// std::bad_alloc, and only before anything is created.
WholeFileResult writeWholeFile(const char* name, std::string_view bytes);

}  // namespace platform
