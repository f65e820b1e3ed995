#pragma once
// Decodes a fuzz input into the state of the simulated host, step by step,
// between the host's calls. fuzz/seeds.py writes inputs in the same layout.
//
// No text that can reach an input record holds '/': the notes file is named
// by an input, and so it always lands in the fuzz run's scratch folder.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "hostsim/host.h"
#include "input_reader.h"

// Texts the host keeps pointers to (custom-list items); they outlive the host.
using KeptTexts = std::deque<std::string>;

// The number of input records.
std::int32_t decodeInputCount(InputReader& in);

// Symbol, chart number, tick size, value format, price texts, menu entry.
void decodeChart(InputReader& in, hostsim::Host& host);

// Edits of input values of every type, as a user or another study version
// might leave them, and the notes file's name.
void decodeInputEdits(InputReader& in, hostsim::Host& host, std::int32_t inputCount,
                      KeptTexts& kept);

// Records withheld, or an odd bound; the host never claims more records than it has.
void decodeInputArray(InputReader& in, hostsim::Host& host, std::int32_t inputCount);

// Subgraph values of any size, with or without data. Where data is handed out
// the bound never exceeds it, as a host's would not.
void decodeSubgraphs(InputReader& in, hostsim::Host& host);

void decodeDrawings(InputReader& in, hostsim::Host& host);

// The flags of one host call, applied to the record before the call.
struct CallFlags {
  bool finalCall = false;
  bool defaultsCall = false;
  bool picked = false;          // pickedMenuEntryId set: to `pickedId`, or when that
  std::int32_t pickedId = 0;    // is 0 to the stored entry
  std::int32_t barIndex = 0;
};

// A host that calls the study again from inside its operations while an export
// runs: at the `at`-th operation (0 never), and a pick also at every one after.
struct Reentry {
  enum class Kind : std::uint8_t { kPick, kDefaultsCall, kBarZeroCall };
  Kind kind = Kind::kPick;
  std::size_t at = 0;
  bool everyTime = false;
};

Reentry decodeReentry(InputReader& in);

CallFlags decodeDefaultsCall(InputReader& in);
CallFlags decodeBarZeroCall(InputReader& in);
CallFlags decodePick(InputReader& in);

// Runs one host call with the flags; the record's flags are cleared after it.
void callWith(hostsim::Host& host, const CallFlags& flags);
