#include "host/host_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "hostsim/host.h"
#include "support/heap_probe.h"

namespace eqtest {
namespace {

constexpr std::uint8_t kPattern = 0xA5;

// Text in static storage: releasing it to the heap would be a fault.
char staticText[] = "static text";

// Every byte of the string, the host's reserved ones included, holds kPattern.
HostString patterned() {
  HostString s;
  std::memset(&s, kPattern, sizeof s);
  return s;
}

::testing::AssertionResult reservedUntouched(const HostString& s) {
  for (std::size_t i = 0; i < sizeof s.reserved; ++i) {
    if (s.reserved[i] != kPattern) {
      return ::testing::AssertionFailure()
             << "reserved byte at offset " << 16 + i << " is " << int{s.reserved[i]};
    }
  }
  return ::testing::AssertionSuccess();
}

// A string as the host constructs it: the host's own empty text, and `text`
// (if any) in a buffer that the host took from the process heap.
HostString hostMade(const char* text) {
  HostString s = patterned();
  hostsim::hostConstruct(s);
  if (text != nullptr) hostsim::hostAssign(s, text);
  return s;
}

// A string of the module (`text`, if any, in a buffer of its own), with
// `changed` forced to a known value.
HostString moduleMade(const char* text, std::int32_t changed) {
  HostString s = patterned();
  constructHostString(s);
  if (text != nullptr) {
    EXPECT_TRUE(assignHostString(s, text));
  }
  s.changed = changed;
  return s;
}

// A string whose text pointer is null, as a host may leave it.
HostString withNullText(std::int32_t changed) {
  HostString s = moduleMade(nullptr, changed);
  s.text = nullptr;
  return s;
}

// A string that points at a static text it does not own.
HostString withStaticText() {
  HostString s = moduleMade(nullptr, 0);
  s.text = staticText;
  return s;
}

// Releases what a test's string still owns, whatever the test checked.
class Cleanup {
 public:
  explicit Cleanup(HostString& s) : s_(s) {}
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;
  ~Cleanup() { releaseHostString(s_); }

 private:
  HostString& s_;
};

TEST(HostStringTest, ConstructionLeavesTheStringEmptyOnTheModuleEmptyText) {
  HostString s = patterned();
  constructHostString(s);
  ASSERT_NE(s.text, nullptr);
  EXPECT_STREQ(s.text, "");
  EXPECT_EQ(s.emptyText, s.text);
  EXPECT_EQ(s.ownsText, 0);
  EXPECT_EQ(s.changed, 0);
  EXPECT_TRUE(reservedUntouched(s));
}

TEST(HostStringTest, AssignReleasesOnlyAnOwnedOldTextAndAlwaysMarksChanged) {
  struct Old {
    const char* label;
    HostString (*make)();
    bool owned;
  };
  const Old olds[] = {
      {"host buffer", [] { return hostMade("old host text"); }, true},
      {"module empty", [] { return moduleMade(nullptr, 0); }, false},
      {"static text, not owned", withStaticText, false},
  };
  const char* const newTexts[] = {nullptr, "", "new text"};
  for (const Old& old : olds) {
    for (const char* newText : newTexts) {
      SCOPED_TRACE(std::string(old.label) + " <- " +
                   (newText ? '"' + std::string(newText) + '"' : "null"));
      HostString s = old.make();
      Cleanup cleanup(s);
      const char* oldText = s.text;
      const char* ownEmptyText = s.emptyText;
      ASSERT_TRUE(assignHostString(s, newText));
      EXPECT_EQ(s.changed, 1);
      EXPECT_EQ(s.emptyText, ownEmptyText);
      EXPECT_TRUE(reservedUntouched(s));
      if (kHeapProbe && old.owned) {
        EXPECT_TRUE(isReleased(oldText));
      }
      if (newText == nullptr || newText[0] == '\0') {
        EXPECT_EQ(s.text, ownEmptyText);
        EXPECT_EQ(s.ownsText, 0);
      } else {
        EXPECT_STREQ(s.text, newText);
        EXPECT_NE(s.text, newText);
        EXPECT_EQ(s.ownsText, 1);
        if (kHeapProbe) {
          EXPECT_TRUE(hasSize(s.text, std::strlen(newText) + 5));
        }
      }
    }
  }
  EXPECT_STREQ(staticText, "static text");
}

TEST(HostStringTest, AssignOfItsOwnTextKeepsTheText) {
  HostString s = moduleMade("same text", 0);
  Cleanup cleanup(s);
  ASSERT_TRUE(assignHostString(s, s.text));
  EXPECT_STREQ(s.text, "same text");
  EXPECT_EQ(s.ownsText, 1);
  EXPECT_EQ(s.changed, 1);
}

TEST(HostStringTest, ReleaseFreesOnlyAnOwnedBufferAndEmptiesTheString) {
  struct Case {
    const char* label;
    HostString s;
    bool owned;
  };
  HostString ownedNull = withNullText(0);
  ownedNull.ownsText = 1;
  Case cases[] = {
      {"module buffer", moduleMade("module", 1), true},
      {"host buffer", hostMade("host"), true},
      {"static text, not owned", withStaticText(), false},
      {"owned but null", ownedNull, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    const char* oldText = c.s.text;
    releaseHostString(c.s);
    EXPECT_EQ(c.s.text, c.s.emptyText);
    EXPECT_EQ(c.s.ownsText, 0);
    EXPECT_TRUE(reservedUntouched(c.s));
    if (kHeapProbe && c.owned) {
      EXPECT_TRUE(isReleased(oldText));
    }
  }
  EXPECT_STREQ(staticText, "static text");
}

}  // namespace
}  // namespace eqtest
