/*
 * Turns the bytes of a fuzz input into settings of the simulated host and flags for its calls. The
 * decoders share one InputReader, so what a byte means depends on the reads before it: adding,
 * dropping or reordering a read shifts everything after it. Small helpers mix tables of chosen
 * values with raw ones, and the decoders hand the results to the host's setters. callWith then
 * puts decoded flags into the host's record and runs the call. Past the end of the input the zeros
 * select a table's first entry, which is therefore the default.
 */
#include "host_state.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMaxFloat = std::numeric_limits<float>::max();

// A table entry when the selector byte falls in the table, else a raw value.
template <typename T, std::size_t N, typename Raw>
T pick(InputReader& in, const T (&table)[N], Raw raw) {
  // One byte makes the choice, and the raw value reads its own bytes only when needed. With the
  // ten entries of kNumbers, bytes 0 to 9 take an entry and 10 to 255 a raw integer.
  const std::uint8_t selector = in.byte();
  return selector < N ? table[selector] : raw();
}

// Chart numbers, identifiers and menu results: mostly small, so that they meet.
std::int32_t number(InputReader& in) {
  static const std::int32_t kNumbers[] = {1, 0, 2, 3, -1, 4, 5, -2, kMinInt, kMaxInt};
  return pick(in, kNumbers, [&] { return in.integer(); });
}

float tickSize(InputReader& in) {
  static const float kTicks[] = {0.25f, 0.0f,  -0.25f, 1e-30f, 1e-6f, kNaN,    kInf,
                                 -kInf, 1e-45f, 1e30f,  kMaxFloat, 1.0f, 0.01f, 1e-3f};
  return pick(in, kTicks, [&] { return in.real(); });
}

float price(InputReader& in) {
  // 1.17549435e-38f is the smallest normal float and 1e-45f rounds to the smallest denormal; -0.0f
  // equals 0.0f but differs in its bits.
  static const float kPrices[] = {100.0f,  101.0f, 99.5f,   0.0f,      -0.0f,      kNaN,
                                  kInf,    -kInf,  kMaxFloat, -kMaxFloat, 1.17549435e-38f,
                                  1e-45f,  1e-30f, 2265.5f, 100.25f,   1e9f,       -5.0f};
  return pick(in, kPrices, [&] { return in.real(); });
}

std::int32_t valueFormat(InputReader& in) {
  static const std::int32_t kFormats[] = {2, 0, 1, 3, 4, 8, 15, -1, 16, kMinInt, kMaxInt};
  return pick(in, kFormats, [&] { return in.integer(); });
}

std::int32_t barIndex(InputReader& in) {
  static const std::int32_t kBars[] = {0, kMinInt, -1, 1, kMaxInt, 2, 1000};
  return pick(in, kBars, [&] { return in.integer(); });
}

// A number from low to high, both included (at most 256 of them).
std::int32_t inRange(InputReader& in, std::int32_t low, std::int32_t high) {
  // The span must be at least 1, as below() takes a byte modulo it. From -3 to 12 it is 16, so
  // byte 20 gives -3 + 4 = 1.
  return low + static_cast<std::int32_t>(in.below(static_cast<std::size_t>(high - low + 1)));
}

// A text made of the characters of a chart list.
std::string chartListText(InputReader& in) {
  static const char kAlphabet[] = "0123456789,- +x\t";
  std::string text(in.below(24), ' ');
  // The literal's closing NUL counts in sizeof; the - 1 keeps it from being drawn.
  for (char& c : text) c = kAlphabet[in.below(sizeof kAlphabet - 1)];
  return text;
}

// Texts picked by the price's bits: any bytes, merges and empty levels included.
hostsim::PriceFormatter textFormatter(std::vector<std::string> texts) {
  // Needs at least one text, because the index is taken modulo their number. The same price bits
  // give the same text on every call. A double made from a float has zeros in its low 29 bits, so
  // without folding in the upper half two or four texts would always yield the first.
  return [texts = std::move(texts)](double price, std::int32_t) {
    std::uint64_t bits;
    std::memcpy(&bits, &price, sizeof bits);
    return texts[static_cast<std::size_t>((bits ^ (bits >> 32)) % texts.size())];
  };
}

void editInput(InputReader& in, hostsim::Host& host, std::int32_t index, KeptTexts& kept) {
  switch (in.below(8)) {
    case 0:
      host.setString(index, in.text(600, true).c_str());
      break;
    case 1:
      host.setString(index, nullptr);
      break;
    case 2:
      host.setYesNo(index, in.flag());
      break;
    case 3:
      host.setColor(index, in.integer());
      break;
    case 4: {
      const std::int32_t item = number(in);
      const char* itemText = nullptr;
      // The host gets a bare pointer, so the text lives in `kept`. A deque leaves its elements in
      // place when it grows; a vector could move them and leave earlier pointers dangling.
      if (in.flag()) itemText = kept.emplace_back(in.text(40, true)).c_str();
      host.setCustomList(index, item, itemText);
      break;
    }
    case 5: {
      // Read into locals first: C++ leaves the order of argument evaluation open, and the input's
      // layout must not depend on it.
      const std::int32_t chart = number(in);
      const std::int32_t study = number(in);
      host.setReference(index, chart, study, number(in));
      break;
    }
    case 6: {
      const std::uint8_t type = in.byte();
      const std::int32_t first = in.integer();
      const std::int32_t second = in.integer();
      const std::int32_t third = in.integer();
      // A string type's second word is its text pointer: a host keeps it valid.
      host.setRawValue(index, type, first, type == kStringType ? 0 : second, third);
      break;
    }
    default:
      host.setString(index, chartListText(in).c_str());
      break;
  }
}

// Runs after the random edits and replaces what they did to record 1, except in case 1, which
// leaves the record as it is. The caller ensures that record 1 exists.
void chooseFileName(InputReader& in, hostsim::Host& host) {
  constexpr std::int32_t kFileName = 1;
  switch (in.below(6)) {
    case 0:
      host.setString(kFileName, "out.csv");
      break;
    case 1:
      break;  // as declared: "<symbol>-ExportQuenlor.csv"
    case 2:
      host.setString(kFileName, "");
      break;
    case 3:
      host.setString(kFileName, "missing/out.csv");
      break;
    case 4:
      host.setYesNo(kFileName, true);  // reads "INVALID"
      break;
    default:
      host.setString(kFileName, in.text(300, true).c_str());
      break;
  }
}

// Modes 0 and 1 bound the data by its real length, mode 2 has no data and so takes any bounds, and
// mode 3 picks a bound of its own. In mode 3 size plus extraCount stays within the values: with 5
// values and size 3, extraCount runs from -3 to 2.
hostsim::Subgraph subgraph(InputReader& in) {
  hostsim::Subgraph data;
  const std::size_t mode = in.below(4);
  data.values.resize(in.below(17));
  for (float& value : data.values) value = price(in);
  const auto count = static_cast<std::int32_t>(data.values.size());
  if (mode == 2) {
    data.withoutData = true;
    data.size = in.integer();
    data.extraCount = in.integer();
    return data;
  }
  data.onRequest = mode == 1;
  const std::int32_t size = mode == 3 ? inRange(in, -3, count) : count;
  if (mode == 3) data.size = size;
  data.extraCount = inRange(in, -3, count - size);
  return data;
}

// An id of 0 stands for the stored entry, so a decoded 0 also picks that one.
std::int32_t pickedEntry(const hostsim::Host& host, const CallFlags& flags) {
  if (!flags.picked) return 0;
  return flags.pickedId != 0 ? flags.pickedId : host.menuEntryId();
}

}  // namespace

std::int32_t decodeInputCount(InputReader& in) {
  static const std::int32_t kCounts[] = {99, 12, 1, 0, 150, 98};
  return kCounts[in.below(6)];
}

void decodeChart(InputReader& in, hostsim::Host& host) {
  // The symbol becomes part of the declared file name, hence no slash in it.
  if (in.flag()) host.setSymbol(in.text(40, true));
  host.setChartNumber(number(in));
  host.setTickSize(tickSize(in));
  host.setValueFormat(valueFormat(in));
  if (in.flag()) {
    // One to four texts, never none, as textFormatter requires.
    std::vector<std::string> texts(1 + in.below(4));
    for (std::string& text : texts) text = in.text(600, false);
    host.setPriceFormatter(textFormatter(std::move(texts)));
  }
  host.setMenuEntryId(number(in));
  std::vector<std::int32_t> results(in.below(4));
  for (std::int32_t& result : results) result = number(in);
  host.setMenuEntryResults(std::move(results));
}

void decodeInputEdits(InputReader& in, hostsim::Host& host, std::int32_t inputCount,
                      KeptTexts& kept) {
  // The host always keeps one record, also when it reports none.
  const std::size_t records = inputCount > 0 ? static_cast<std::size_t>(inputCount) : 1;
  // Up to 47 edits, and one record may be hit repeatedly. The count is at most 150, so a single
  // byte reaches every record.
  for (std::size_t edits = in.below(48); edits > 0; --edits) {
    editInput(in, host, static_cast<std::int32_t>(in.byte() % records), kept);
  }
  if (records > 1) chooseFileName(in, host);
}

void decodeInputArray(InputReader& in, hostsim::Host& host, std::int32_t inputCount) {
  switch (in.below(5)) {
    case 2:
      host.withholdInputRecords(false);
      break;
    case 3:
      host.withholdInputRecords(true);
      break;
    case 4: {
      // The second range depends on the first result, which keeps the sum within inputCount: of 12
      // records, size 10 allows -3 to 2 more.
      const std::int32_t size = inRange(in, -3, inputCount);
      host.setInputArrayBound(size, inRange(in, -3, inputCount - size));
      break;
    }
    default:
      break;
  }
}

void decodeSubgraphs(InputReader& in, hostsim::Host& host) {
  for (std::size_t count = in.below(9); count > 0; --count) {
    const std::int32_t chart = number(in);
    // Study and index stay within 0 to 3, values that number() has in its table, so references set
    // by editInput can meet these subgraphs.
    const auto study = static_cast<std::int32_t>(in.below(4));
    const auto index = static_cast<std::int32_t>(in.below(4));
    host.setSubgraph(chart, study, index, subgraph(in));
  }
}

void decodeDrawings(InputReader& in, hostsim::Host& host) {
  static const DrawingType kTypes[] = {kLineDrawing, kRayDrawing, kRectangleDrawing};
  for (std::size_t count = in.below(17); count > 0; --count) {
    const std::int32_t chart = number(in);
    const DrawingType type = kTypes[in.below(3)];
    hostsim::Drawing drawing;
    drawing.firstPrice = price(in);
    drawing.secondPrice = price(in);
    drawing.color = in.integer();
    drawing.text = in.text(200, false);
    host.addDrawing(chart, type, std::move(drawing));
  }
}

// A byte for the operation (0 never), then bits 0-1 the call, bit 2 every time.
// Only a pick comes every time: a defaults call at each of an export's tens of
// thousands of operations would hold a fuzzing process up for a minute.
Reentry decodeReentry(InputReader& in) {
  Reentry reentry;
  reentry.at = in.byte();
  // No second byte is read here, so an input without reentry spends one byte on it.
  if (reentry.at == 0) return reentry;
  const std::uint8_t bits = in.byte();
  static const Reentry::Kind kKinds[] = {Reentry::Kind::kPick, Reentry::Kind::kDefaultsCall,
                                         Reentry::Kind::kBarZeroCall, Reentry::Kind::kPick};
  // Values 0 and 3 both mean a pick. Bits 7 give a pick every time; bits 5 give a defaults call,
  // for which bit 2 is dropped.
  reentry.kind = kKinds[bits & 3];
  reentry.everyTime = (bits & 4) != 0 && reentry.kind == Reentry::Kind::kPick;
  return reentry;
}

CallFlags decodeDefaultsCall(InputReader& in) {
  const std::uint8_t bits = in.byte();
  CallFlags flags;
  flags.defaultsCall = true;
  flags.finalCall = (bits & 1) != 0;
  flags.picked = (bits & 2) != 0;
  // The bar takes bytes only when bit 2 is set; otherwise it stays 0.
  if ((bits & 4) != 0) flags.barIndex = barIndex(in);
  return flags;
}

CallFlags decodeBarZeroCall(InputReader& in) {
  const std::uint8_t bits = in.byte();
  CallFlags flags;
  flags.finalCall = (bits & 1) != 0;
  flags.picked = (bits & 2) != 0;
  return flags;
}

CallFlags decodePick(InputReader& in) {
  CallFlags flags;
  // The bar comes before the flag byte here, unlike in decodeDefaultsCall.
  flags.barIndex = barIndex(in);
  const std::uint8_t bits = in.byte();
  flags.finalCall = (bits & 1) != 0;
  flags.defaultsCall = (bits & 2) != 0;
  flags.picked = true;
  if ((bits & 4) != 0) flags.pickedId = number(in);
  return flags;
}

void callWith(hostsim::Host& host, const CallFlags& flags) {
  StudyInterface& sc = host.study();
  sc.isDefaultsCall = flags.defaultsCall ? 1 : 0;
  sc.isFinalCall = flags.finalCall ? 1 : 0;
  sc.currentBarIndex = flags.barIndex;
  // Looked up just before the call, so it is the entry that earlier calls left stored.
  sc.pickedMenuEntryId = pickedEntry(host, flags);
  host.call();
  // Cleared so that no flag lingers in the record between calls; the bar index stays until the
  // next callWith sets it.
  sc.isDefaultsCall = 0;
  sc.isFinalCall = 0;
  sc.pickedMenuEntryId = 0;
}
