#pragma once
// An output of the programs around the module (the viewer's page, hostsim's
// report and JSON summary), written whole through the replacing file or not
// at all.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/replacing_file.h"

namespace platform {

enum class OutputOutcome {
  kWritten,
  kNotADiskFile,  // a device, a pipe or a socket lies at the name: left alone
  kKept,          // the name reaches a file the program reads
  kNamesTaken,    // every temporary name beside it is taken
  kFailed,        // see `error`
};

struct OutputResult {
  OutputOutcome outcome;
  std::uint32_t error;  // kFailed: the system's error code, 0 when it gave none
};

// Writes `bytes` as the file `name` (in the ANSI code page): into a new file
// "<stem><digit>.tmp" beside it, created without following a link, then moved
// over the name, so that a link at the name is replaced, never written
// through. A name the system refuses for writing (a folder, a read-only
// file, a file held open elsewhere) and a kept file fail before anything is
// created. On any failure what lay at the name is as it was and the new file
// is gone. Throws only std::bad_alloc, and only before anything is created.
OutputResult writeOutputFile(const char* name, std::string_view bytes, const char* stem,
                             KeptFiles kept);

// What writeOutputFile would meet before its first write, so that a run can
// refuse an output before it does its work: the temporary file is made and
// removed again, and nothing else is touched.
OutputResult checkOutputFile(const char* name, const char* stem, KeptFiles kept);

// Why the output was not written, one line in UTF-8.
std::string outputFailureText(const OutputResult& result, const char* stem);

}  // namespace platform
