/*
 * Checks the records and arrays in which the host hands inputs and subgraph values to a study:
 * which element an index yields, how the value types read through the accessors, and what the
 * setters store or release. Records start from zeroed memory and are often compared byte by byte
 * afterwards. The host callbacks are plain functions, so they take their answers from, and leave
 * their traces in, the file-level objects requests, valueRequests and listCall, which have to be
 * reset before each use. Texts made by heapText must be released exactly once, either by the
 * record that owns them or by the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/input_array.h"
#include "host/input_record.h"
#include "host/subgraph_values.h"
#include "hostsim/host.h"
#include "support/heap_probe.h"

namespace eqtest {
namespace {

constexpr std::int32_t kFallback = -1;  // "the fallback record" in the tables below
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Text in static storage: releasing it to the heap would be a fault.
char staticText[] = "host text";

// A heap copy made by the host's own string code, as the host keeps its texts.
char* heapText(const char* text) {
  // The local HostString is left without releasing its text, so the copy outlives this call and
  // the caller owns it: it goes to a record that releases it, or to releaseText.
  HostString s;
  hostsim::hostConstruct(s);
  hostsim::hostAssign(s, text);
  return const_cast<char*>(s.text);
}

InputRecord recordOf(std::uint8_t valueType) {
  InputRecord r;
  // All bytes are cleared, padding included, because later checks compare whole records with
  // memcmp and stray bytes would count as differences.
  std::memset(&r, 0, sizeof r);
  r.valueType = valueType;
  return r;
}

InputRecord wordRecord(std::uint8_t valueType, std::int32_t first, std::int32_t second,
                       std::int32_t third) {
  InputRecord r = recordOf(valueType);
  r.firstValue.word = first;
  r.secondValue.word = second;
  r.thirdValue = third;
  return r;
}

InputRecord floatRecord(std::uint8_t valueType, float value) {
  InputRecord r = recordOf(valueType);
  // The float lies over the bytes of firstValue, which start at offset 80; memcpy puts its bit
  // pattern there without a conversion to an integer.
  std::memcpy(reinterpret_cast<unsigned char*>(&r) + 80, &value, sizeof value);
  return r;
}

// The 64-bit float at offsets 80 to 87, and the word at 88.
InputRecord doubleRecord(std::uint8_t valueType, double value, std::int32_t third = 0) {
  InputRecord r = recordOf(valueType);
  std::memcpy(reinterpret_cast<unsigned char*>(&r) + 80, &value, sizeof value);
  r.thirdValue = third;
  return r;
}

InputRecord stringRecord(char* text) {
  InputRecord r = recordOf(kStringType);
  // A flag of 0 marks the text as borrowed, so a static text can stand in the record without being
  // released through it.
  r.firstValue.ownsText = 0;
  r.secondValue.text = text;
  return r;
}

// ---- inputAt ----

// Requests that the host answers; the callbacks carry no context of their own.
struct RequestLog {
  std::vector<std::uint32_t> arguments;
  InputRecord* provide = nullptr;  // what the request stores into `records`
  InputArray* array = nullptr;
};
// The fixture's constructor resets this and points it at its own array; answerRequest must not run
// before that, as array is null until then.
RequestLog requests;

void HOST_CALL answerRequest(std::uint32_t argument) {
  requests.arguments.push_back(argument);
  requests.array->records = requests.provide;
}

// An array of 99 zeroed records with no extra count and no callback, to which each test makes its
// own changes. The array's records pointer leads into records_, which must therefore not be
// resized during a test.
class InputArrayTest : public ::testing::Test {
 protected:
  InputArrayTest() : records_(99) {
    std::memset(&array_, 0, sizeof array_);
    for (InputRecord& r : records_) r = recordOf(0);
    array_.records = records_.data();
    array_.size = 99;
    requests = RequestLog{};
    requests.array = &array_;
  }

  // The index of the record that inputAt yields, or kFallback.
  std::int32_t recordAt(std::int32_t index) {
    InputRecord* r = &array_.inputAt(index);
    // The fallback record lies inside InputArray and not in the vector, so it has to be ruled out
    // before the subtraction, which has meaning only within one array.
    if (r == &array_.fallbackRecord) return kFallback;
    std::ptrdiff_t at = r - records_.data();
    EXPECT_TRUE(at >= 0 && at < 99) << "inputAt yielded a record outside the array";
    return static_cast<std::int32_t>(at);
  }

  std::vector<InputRecord> records_;
  InputArray array_;
};

TEST_F(InputArrayTest, IndexIsClampedIntoTheBoundAndAnEmptyOrNegativeBoundYieldsTheFallback) {
  struct Case {
    std::int32_t size;
    std::int32_t extraCount;
    std::int32_t index;
    std::int32_t expected;
  };
  // The bound is size plus extraCount, and the index is clamped to 0 up to bound - 1: 90 + 9 = 99
  // leaves 95 alone and turns 99 into 98, while 99 - 9 = 90 turns 200 into 89. A bound of 3 - 5 =
  // -2 yields the fallback. So does size 0 with extraCount 5, although the sum is 5: the extra
  // count does not revive an empty array.
  const Case cases[] = {
      {99, 0, -3, 0},        {99, 0, 200, 98},        {99, 0, 0, 0},
      {99, 0, 42, 42},       {99, 0, 98, 98},         {99, 0, 99, 98},
      {99, 0, kMin, 0},      {99, 0, kMax, 98},       {90, 9, 95, 95},
      {90, 9, 99, 98},       {99, -9, 200, 89},       {1, 0, 5, 0},
      {0, 0, 0, kFallback},  {0, 5, 2, kFallback},    {-5, 0, 0, kFallback},
      {3, -5, 1, kFallback}, {99, -99, 0, kFallback}, {kMin, 0, 0, kFallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + ", extraCount " + std::to_string(c.extraCount) +
                 ", index " + std::to_string(c.index));
    array_.size = c.size;
    array_.extraCount = c.extraCount;
    EXPECT_EQ(recordAt(c.index), c.expected);
  }
}

TEST_F(InputArrayTest, WithoutRecordsAndWithoutCallbackEveryIndexYieldsTheFallback) {
  // The size stays 99, so it is the missing pointer and not an empty bound that leads to the
  // fallback.
  array_.records = nullptr;
  for (std::int32_t index : {kMin, -3, 0, 50, 98, 200, kMax}) {
    EXPECT_EQ(recordAt(index), kFallback) << "index " << index;
  }
}

TEST_F(InputArrayTest, TheRequestCallbackCanProvideTheRecords) {
  array_.records = nullptr;
  array_.requestCallback = answerRequest;
  array_.requestArgument = 0xC0FFEEu;
  // The callback supplies only the pointer; the size is already 99, so the clamping then works as
  // usual and 200 becomes 98.
  requests.provide = records_.data();
  EXPECT_EQ(recordAt(7), 7);
  EXPECT_EQ(recordAt(200), 98);
  // Once the records are there the host is not asked again.
  EXPECT_EQ(requests.arguments, std::vector<std::uint32_t>{0xC0FFEEu});
}

TEST_F(InputArrayTest, ARequestThatProvidesNothingYieldsTheFallbackAndIsRepeated) {
  array_.records = nullptr;
  array_.requestCallback = answerRequest;
  array_.requestArgument = 5;
  EXPECT_EQ(recordAt(0), kFallback);
  EXPECT_EQ(recordAt(3), kFallback);
  // The pointer is still null after the first request, so the second lookup asks again with the
  // same argument.
  EXPECT_EQ(requests.arguments, (std::vector<std::uint32_t>{5, 5}));
}

// ---- StudyValueArray::valueAt ----

struct ValueRequestLog {
  std::int32_t calls = 0;
  float* provide = nullptr;
  StudyValueArray* array = nullptr;
};
ValueRequestLog valueRequests;

void HOST_CALL answerValueRequest(std::uint32_t) {
  ++valueRequests.calls;
  valueRequests.array->values = valueRequests.provide;
}

TEST(StudyValueArrayTest, ReadsFollowTheBoundAndFallBackWithoutData) {
  float values[] = {1.5f, 2.5f, 3.5f, 4.5f};
  struct Case {
    const char* label;
    bool withValues;
    bool withCallback;
    bool callbackProvides;
    std::int32_t size;
    std::int32_t extraCount;
    std::int32_t index;
    float expected;
  };
  // Differs from every entry of values, so a fallback cannot pass for an element; all these
  // numbers are exact in binary, which allows EXPECT_EQ on floats.
  const float fallback = -7.25f;
  // The clamping is that of inputAt: 3 + 1 = 4 turns index 9 into 3 and reads 4.5, and 4 - 2 = 2
  // turns it into 1 and reads 2.5. A bound of 0 or less gives the fallback, and so does size 0
  // with extra count 2, even when the callback has provided values.
  const Case cases[] = {
      {"in range", true, false, false, 4, 0, 2, 3.5f},
      {"past the bound", true, false, false, 4, 0, 9, 4.5f},
      {"negative index", true, false, false, 4, 0, -1, 1.5f},
      {"extra count widens the bound", true, false, false, 3, 1, 9, 4.5f},
      {"extra count narrows the bound", true, false, false, 4, -2, 9, 2.5f},
      {"bound 0", true, false, false, 2, -2, 0, fallback},
      {"negative bound", true, false, false, 2, -3, 0, fallback},
      {"size 0", true, false, false, 0, 0, 0, fallback},
      {"no values, no callback", false, false, false, 4, 0, 1, fallback},
      {"callback provides", false, true, true, 4, 0, 1, 2.5f},
      {"callback provides, size 0", false, true, true, 0, 0, 1, fallback},
      {"callback provides, size 0, extra count", false, true, true, 0, 2, 1, fallback},
      {"callback provides nothing", false, true, false, 4, 0, 1, fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StudyValueArray array;
    std::memset(&array, 0, sizeof array);
    array.values = c.withValues ? values : nullptr;
    array.size = c.size;
    array.extraCount = c.extraCount;
    array.fallbackValue = fallback;
    array.requestCallback = c.withCallback ? answerValueRequest : nullptr;
    // Holds the address of this round's local array, so it is filled anew before each valueAt,
    // which also sets the count back to 0.
    valueRequests = ValueRequestLog{0, c.callbackProvides ? values : nullptr, &array};
    EXPECT_EQ(array.valueAt(c.index), c.expected);
    // One call is expected even in the rounds with size 0: a missing pointer leads to a request
    // before the empty size decides the result.
    EXPECT_EQ(valueRequests.calls, c.withCallback ? 1 : 0);
  }
}

// ---- accessors ----

struct Reading {
  std::int32_t chart;
  std::int32_t study;
  std::int32_t subgraph;
  std::int32_t color;
  std::int32_t yesNo;
  const char* text;  // nullptr: "INVALID"
};

struct AccessorCase {
  std::string label;
  InputRecord record;
  Reading expected;
};

// Each entry gives a record and its readings as chart, study, subgraph, colour, yes/no and text. A
// subgraph outside 0 to 59 reads as 59, negative ones too: 60, -1 and the rounded -3 all give 59.
// Yes/no tests the stored value and not the rounded number, so -0.4 is yes although it reads as 0,
// and NaN is yes while -0.0 is no.
std::vector<AccessorCase> accessorCases() {
  char* const text = staticText;
  // 70 digits and the terminator fill the 71 bytes. The array is static because the records keep a
  // pointer to it after this function has returned.
  static char longText[71] =
      "0123456789012345678901234567890123456789012345678901234567890123456789";
  // Types 2 and 23 round halves away from zero (2.5 to 3, -2.5 to -3) and stop at the 32-bit
  // limits. Types 8 and 25 split a day count at whole seconds: 0.99999 of a day is about 86399.1
  // seconds, so the day stays 45000 and the time reads 86399; 0.999995 is about 86399.6, which
  // rounds to 86400, so the day becomes 45001 and the time 0. A negative time keeps its sign:
  // -0.25 gives -21600 seconds, and day 0. Type 26 read as a number is the length of its text, 9
  // for "host text".
  std::vector<AccessorCase> cases = {
      {"18 reference", wordRecord(18, 1, 2, 3), {1, 2, 3, 0, 0, nullptr}},
      {"18 subgraph 60", wordRecord(18, 1, 2, 60), {1, 2, 59, 0, 0, nullptr}},
      {"18 subgraph -1", wordRecord(18, 1, 2, -1), {1, 2, 59, 0, 0, nullptr}},
      {"18 subgraph 59", wordRecord(18, 1, 2, 59), {1, 2, 59, 0, 0, nullptr}},
      {"18 subgraph 0", wordRecord(18, 1, 2, 0), {1, 2, 0, 0, 0, nullptr}},
      {"20 study and subgraph", wordRecord(20, 7, 8, 9), {0, 8, 9, 0, 0, nullptr}},
      {"21 chart and study", wordRecord(21, 7, 8, 9), {7, 8, 0, 0, 0, nullptr}},
      {"14 negative colour word", wordRecord(14, -7, 8, 9), {-7, -7, 59, -7, 1, nullptr}},
      {"14 zero", wordRecord(14, 0, 8, 9), {0, 0, 0, 0, 0, nullptr}},
      {"5 yes", wordRecord(5, 3, 8, 9), {1, 1, 1, 0x00FFFFFF, 1, nullptr}},
      {"5 yes, negative word", wordRecord(5, -1, 8, 9), {1, 1, 1, 0x00FFFFFF, 1, nullptr}},
      {"5 no", wordRecord(5, 0, 8, 9), {0, 0, 0, 0, 0, nullptr}},
      {"2 rounds half up", floatRecord(2, 2.5f), {3, 3, 3, 0, 1, nullptr}},
      {"2 rounds half down when negative", floatRecord(2, -2.5f), {-3, -3, 59, 0, 1, nullptr}},
      {"2 below half", floatRecord(2, 2.49f), {2, 2, 2, 0, 1, nullptr}},
      {"2 small negative", floatRecord(2, -0.4f), {0, 0, 0, 0, 1, nullptr}},
      {"2 zero", floatRecord(2, 0.0f), {0, 0, 0, 0, 0, nullptr}},
      {"2 minus zero", floatRecord(2, -0.0f), {0, 0, 0, 0, 0, nullptr}},
      {"2 too large", floatRecord(2, 1e10f), {kMax, kMax, 59, 0, 1, nullptr}},
      {"2 too small", floatRecord(2, -1e10f), {kMin, kMin, 59, 0, 1, nullptr}},
      {"2 infinity",
       floatRecord(2, std::numeric_limits<float>::infinity()),
       {kMax, kMax, 59, 0, 1, nullptr}},
      {"2 NaN", floatRecord(2, std::numeric_limits<float>::quiet_NaN()), {0, 0, 0, 0, 1, nullptr}},
      {"23 rounds half up", doubleRecord(23, 41.5), {42, 42, 42, 0, 1, nullptr}},
      {"23 rounds half down when negative", doubleRecord(23, -41.5), {-42, -42, 59, 0, 1, nullptr}},
      {"23 largest", doubleRecord(23, 2147483647.4), {kMax, kMax, 59, 0, 1, nullptr}},
      {"23 smallest", doubleRecord(23, -2147483648.4), {kMin, kMin, 59, 0, 1, nullptr}},
      {"23 too large", doubleRecord(23, 1e300), {kMax, kMax, 59, 0, 1, nullptr}},
      {"23 too small", doubleRecord(23, -1e300), {kMin, kMin, 59, 0, 1, nullptr}},
      {"23 minus infinity", doubleRecord(23, -kInfinity), {kMin, kMin, 59, 0, 1, nullptr}},
      {"23 NaN", doubleRecord(23, kNaN), {0, 0, 0, 0, 1, nullptr}},
      {"23 zero", doubleRecord(23, 0.0), {0, 0, 0, 0, 0, nullptr}},
      {"8 day", doubleRecord(8, 45000.99999, 9), {45000, 0, 0, 0, 1, nullptr}},
      {"8 half a second before midnight",
       doubleRecord(8, 45000.999995, 9),
       {45001, 0, 0, 0, 1, nullptr}},
      {"8 negative", doubleRecord(8, -1.9999999), {-2, 0, 0, 0, 1, nullptr}},
      {"8 small negative", doubleRecord(8, -0.25), {0, 0, 0, 0, 1, nullptr}},
      {"8 too large", doubleRecord(8, 1e300), {kMax, 0, 0, 0, 1, nullptr}},
      {"8 NaN", doubleRecord(8, kNaN), {0, 0, 0, 0, 1, nullptr}},
      {"8 zero", doubleRecord(8, 0.0), {0, 0, 0, 0, 0, nullptr}},
      {"25 quarter past", doubleRecord(25, 1.25, 7), {21600, 7, 7, 0, 1, nullptr}},
      {"25 last second", doubleRecord(25, 45000.99999, 7), {86399, 7, 7, 0, 1, nullptr}},
      {"25 half a second before midnight",
       doubleRecord(25, 45000.999995, 7),
       {0, 7, 7, 0, 1, nullptr}},
      {"25 negative", doubleRecord(25, -0.25, 70), {-21600, 70, 59, 0, 1, nullptr}},
      {"25 negative, nearly a day", doubleRecord(25, -0.99999, 7), {-86399, 7, 7, 0, 1, nullptr}},
      {"25 infinity", doubleRecord(25, kInfinity, 7), {0, 7, 7, 0, 1, nullptr}},
      {"25 NaN", doubleRecord(25, kNaN, 7), {0, 7, 7, 0, 1, nullptr}},
      {"25 zero", doubleRecord(25, 0.0, -1), {0, -1, 59, 0, 0, nullptr}},
      {"9 value", doubleRecord(9, 3.0, 7), {0, 0, 0, 0, 1, nullptr}},
      {"10 value", doubleRecord(10, -3.0, 7), {0, 0, 0, 0, 1, nullptr}},
      {"10 zero", doubleRecord(10, 0.0, 7), {0, 0, 0, 0, 0, nullptr}},
      {"26 text", stringRecord(text), {9, 9, 9, 0, 1, text}},
      {"26 text of 70 bytes", stringRecord(longText), {70, 70, 59, 0, 1, longText}},
      {"26 no text", stringRecord(nullptr), {0, 0, 0, 0, 0, nullptr}},
  };
  // For these types chart, study, subgraph and colour all come from the first word; 8 and 9 differ
  // from 42 so that a read of the wrong word shows.
  for (std::uint8_t code : {1, 3, 4, 6, 11, 13, 14, 15, 16, 17, 19, 22, 24}) {
    cases.push_back(
        {std::to_string(code) + " word", wordRecord(code, 42, 8, 9), {42, 42, 42, 42, 1, nullptr}});
  }
  // These codes carry no value: the accessors give 0 or INVALID whatever the words hold.
  for (int code : {0, 7, 12, 27, 100, 255}) {
    const auto type = static_cast<std::uint8_t>(code);
    cases.push_back(
        {std::to_string(code) + " no value", wordRecord(type, 5, 6, 7), {0, 0, 0, 0, 0, nullptr}});
    // A text pointer under another type is no string.
    InputRecord withText = stringRecord(text);
    withText.valueType = type;
    cases.push_back(
        {std::to_string(code) + " no value, text pointer", withText, {0, 0, 0, 0, 0, nullptr}});
  }
  return cases;
}

TEST(InputRecordTest, AccessorsReadEachValueTypeAsTheTableSays) {
  for (const AccessorCase& c : accessorCases()) {
    SCOPED_TRACE(c.label);
    const InputRecord& r = c.record;
    // Taken before the first accessor runs; the comparison at the end covers padding and reserved
    // bytes as well.
    unsigned char before[sizeof(InputRecord)];
    std::memcpy(before, &r, sizeof r);
    EXPECT_EQ(r.chartNumberValue(), c.expected.chart);
    EXPECT_EQ(r.studyIdValue(), c.expected.study);
    EXPECT_EQ(r.subgraphIndexValue(), c.expected.subgraph);
    EXPECT_EQ(r.colorValue(), c.expected.color);
    EXPECT_EQ(r.yesNoValue(), c.expected.yesNo);
    if (c.expected.text == nullptr) {
      EXPECT_STREQ(r.stringValue(), "INVALID");
    } else {
      EXPECT_EQ(r.stringValue(), c.expected.text) << "the record's own pointer, not a copy";
    }
    EXPECT_EQ(std::memcmp(before, &r, sizeof r), 0) << "an accessor changed the record";
  }
}

// ---- setters ----

TEST(InputRecordTest, ValueSettersStoreTypeAndWords) {
  struct Case {
    const char* label;
    void (*set)(InputRecord&);
    std::uint8_t type;
    std::int32_t first;
    std::int32_t second;
    std::int32_t third;
  };
  const Case cases[] = {
      {"yes/no", [](InputRecord& r) { r.setYesNoValue(1); }, 5, 1, 22, 33},
      {"colour", [](InputRecord& r) { r.setColorValue(0x00FF00FF); }, 14, 0x00FF00FF, 22, 33},
      {"custom list", [](InputRecord& r) { r.setCustomListValue(2); }, 22, 2, 22, 33},
      {"reference", [](InputRecord& r) { r.setReferenceValue(4, -5, 60); }, 18, 4, -5, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The three words differ, so a setter of a single word must visibly leave 22 and 33 in place.
    // setReferenceValue replaces all three and stores -5 and 60 as given: the limit to 59 belongs
    // to reading.
    InputRecord r = wordRecord(26, 11, 22, 33);
    // Non-zero filler, so that a setter which cleared the reserved bytes would be noticed.
    std::memset(r.reserved77, 0x5A, sizeof r.reserved77);
    InputRecord before = r;
    c.set(r);
    EXPECT_EQ(r.valueType, c.type);
    EXPECT_EQ(r.firstValue.word, c.first);
    EXPECT_EQ(r.secondValue.word, c.second);
    EXPECT_EQ(r.thirdValue, c.third);
    // Everything but the type and the three words stays as it was.
    r.valueType = before.valueType;
    r.firstValue = before.firstValue;
    r.secondValue = before.secondValue;
    r.thirdValue = before.thirdValue;
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
  }
}

struct ListCall {
  std::uint32_t context = 0;
  std::string items;
  int calls = 0;
};
ListCall listCall;

void HOST_CALL receiveListItems(std::uint32_t context, const char* items) {
  listCall.context = context;
  listCall.items = items;
  ++listCall.calls;
}

TEST(InputRecordTest, ListItemsGoToTheListCallbackWhenThereIsOne) {
  listCall = ListCall{};
  InputRecord r = recordOf(kCustomListType);
  r.listCallbackContext = 77;
  r.listCallback = receiveListItems;
  r.setListItems("Left;Center;Right");
  EXPECT_EQ(listCall.calls, 1);
  EXPECT_EQ(listCall.context, 77u);
  EXPECT_EQ(listCall.items, "Left;Center;Right");

  // With a null callback the items go nowhere: the call count stays at 1 from the first half and
  // the record keeps its bytes.
  InputRecord withoutCallback = recordOf(kCustomListType);
  const InputRecord before = withoutCallback;
  withoutCallback.setListItems("Left;Center;Right");
  EXPECT_EQ(listCall.calls, 1);
  EXPECT_EQ(std::memcmp(&withoutCallback, &before, sizeof before), 0);
}

// The four bytes of firstValue, of which only the first is the ownership flag.
void setFirstValueBytes(InputRecord& r, std::uint8_t flag) {
  // The three marks behind the flag show whether setStringValue writes the flag byte alone or the
  // whole word; storedAsString looks for them.
  const std::uint8_t bytes[4] = {flag, 0xAB, 0xCD, 0xEF};
  std::memcpy(reinterpret_cast<unsigned char*>(&r) + 80, bytes, sizeof bytes);
}

::testing::AssertionResult storedAsString(const InputRecord& r) {
  // Needs a record prepared by setFirstValueBytes, since the marks AB, CD and EF must still be
  // there. After a successful set the flag is 1 even where it was 0 before, as the record now owns
  // its text.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&r) + 80;
  if (r.valueType != kStringType) {
    return ::testing::AssertionFailure() << "value type " << int{r.valueType};
  }
  if (bytes[0] != 1 || bytes[1] != 0xAB || bytes[2] != 0xCD || bytes[3] != 0xEF) {
    return ::testing::AssertionFailure()
           << "firstValue bytes " << int{bytes[0]} << " " << int{bytes[1]} << " " << int{bytes[2]}
           << " " << int{bytes[3]};
  }
  return ::testing::AssertionSuccess();
}

TEST(InputRecordTest, SetStringValueStoresAPrivateCopy) {
  InputRecord r = recordOf(0);
  setFirstValueBytes(r, 0);
  const char source[] = "ESH7";
  ASSERT_TRUE(r.setStringValue(source));
  EXPECT_TRUE(storedAsString(r));
  ASSERT_NE(r.secondValue.text, nullptr);
  EXPECT_NE(r.secondValue.text, source);
  EXPECT_STREQ(r.stringValue(), "ESH7");
  // The copy takes five bytes, the four characters and the terminator; its size is checked only
  // where kHeapProbe is set.
  if (kHeapProbe) {
    EXPECT_TRUE(hasSize(r.secondValue.text, sizeof source));
  }
  releaseText(r.secondValue.text);
}

// The new text may be a part of the text the record holds: it is read before
// the old one is released (ASan reports a read of freed memory otherwise).
TEST(InputRecordTest, SetStringValueFromItsOwnTextKeepsTheText) {
  InputRecord r = recordOf(0);
  ASSERT_TRUE(r.setStringValue("ESH7-ExportQuenlor.csv"));
  // Skips the five characters of "ESH7-" in the record's own text, so the source and the old text
  // share one block.
  ASSERT_TRUE(r.setStringValue(r.secondValue.text + 5));
  EXPECT_STREQ(r.stringValue(), "ExportQuenlor.csv");
  releaseText(r.secondValue.text);
}

TEST(InputRecordTest, SetStringValueReleasesOnlyATextThatTheRecordOwns) {
  struct Case {
    const char* label;
    std::uint8_t type;
    std::uint8_t flag;
    bool heapText;  // else a word that is no pointer at all, or a static text
    bool owned;
  };
  // A release needs both the string type and flag 1, which only the first case has. With another
  // type the flag byte is part of an ordinary word, and the second word is a number that must not
  // reach the heap.
  const Case cases[] = {
      {"string, owned", kStringType, 1, true, true},
      {"string, flag 0", kStringType, 0, true, false},
      {"string, flag 0, static text", kStringType, 0, false, false},
      {"reference, flag byte set", kReferenceType, 1, false, false},
      {"colour, flag byte set", kColorType, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    InputRecord r = recordOf(c.type);
    setFirstValueBytes(r, c.flag);
    char* old = c.heapText ? heapText("old text") : nullptr;
    if (old != nullptr) {
      r.secondValue.text = old;
    } else if (c.type == kStringType) {
      r.secondValue.text = staticText;
    } else {
      r.secondValue.word = 12345;  // a study identifier, never a text to release
    }
    ASSERT_TRUE(r.setStringValue("new text"));
    EXPECT_TRUE(storedAsString(r));
    EXPECT_STREQ(r.stringValue(), "new text");
    if (old != nullptr) {
      if (kHeapProbe) {
        EXPECT_EQ(isReleased(old), c.owned);
      }
      // A borrowed text must come through unchanged, and since the record did not release it, the
      // test does.
      if (!c.owned) {
        EXPECT_STREQ(old, "old text");
        releaseText(old);
      }
    }
    releaseText(r.secondValue.text);
  }
  EXPECT_STREQ(staticText, "host text");
}

TEST(InputRecordTest, SetStringValueOfAnEmptyTextStoresNoPointerButTheStringType) {
  const char* const texts[] = {"", nullptr};
  for (const char* text : texts) {
    SCOPED_TRACE(text == nullptr ? "null" : "empty");
    InputRecord r = recordOf(kStringType);
    setFirstValueBytes(r, 1);
    char* old = heapText("old text");
    r.secondValue.text = old;
    // Null and empty give the same result and count as success: the old text is released, the type
    // stays string, and the flag is 1 beside a null pointer.
    ASSERT_TRUE(r.setStringValue(text));
    EXPECT_TRUE(storedAsString(r));
    EXPECT_EQ(r.secondValue.text, nullptr);
    if (kHeapProbe) {
      EXPECT_TRUE(isReleased(old));
    }
    // A null pointer reads as INVALID, as length 0 and as no; it also leaves nothing to release at
    // the end of the round.
    EXPECT_STREQ(r.stringValue(), "INVALID");
    EXPECT_EQ(r.yesNoValue(), 0);
    EXPECT_EQ(r.chartNumberValue(), 0);
    EXPECT_EQ(r.studyIdValue(), 0);
    EXPECT_EQ(r.subgraphIndexValue(), 0);
  }
}

}  // namespace
}  // namespace eqtest
