#include "host/host_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "text/owned_string.h"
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

// A string of the module, with `changed` forced to a known value.
HostString moduleMade(const char* text, std::int32_t changed) {
  HostString s = patterned();
  EXPECT_TRUE(constructHostString(s, text));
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

// The text of `length` characters a, b, c, ... z, a, ...
std::string lettersOfLength(std::size_t length) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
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

TEST(HostStringTest, ConstructionCopiesATextAndLeavesEmptyOnesOnTheModuleEmptyText) {
  struct Case {
    const char* label;
    const char* text;
    std::int32_t ownsText;
    std::int32_t changed;
  };
  const Case cases[] = {
      {"null", nullptr, 0, 0},
      {"empty", "", 0, 0},
      {"text", "Title No 1", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HostString s = patterned();
    Cleanup cleanup(s);
    ASSERT_TRUE(constructHostString(s, c.text));
    EXPECT_EQ(s.emptyText, moduleEmptyText());
    EXPECT_EQ(s.ownsText, c.ownsText);
    EXPECT_EQ(s.changed, c.changed);
    EXPECT_TRUE(reservedUntouched(s));
    if (c.ownsText == 0) {
      EXPECT_EQ(s.text, moduleEmptyText());
    } else {
      EXPECT_NE(s.text, c.text);
      EXPECT_STREQ(s.text, c.text);
      if (kHeapProbe) {
        EXPECT_TRUE(hasSize(s.text, std::strlen(c.text) + 1));
      }
    }
  }
}

TEST(HostStringTest, CopyOwnsItsTextTakesChangedFromTheSourceAndUsesTheModuleEmptyText) {
  struct Case {
    const char* label;
    HostString source;
    const char* expected;
  };
  Case cases[] = {
      {"module text, changed", moduleMade("abc", 1), "abc"},
      {"module text, unchanged", moduleMade("abc", 0), "abc"},
      {"host text", hostMade("host text"), "host text"},
      {"host empty, changed", hostMade(""), ""},
      {"null text", withNullText(1), ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    Cleanup sourceCleanup(c.source);
    const char* sourceText = c.source.text;
    HostString copy = patterned();
    Cleanup cleanup(copy);
    ASSERT_TRUE(copyHostString(copy, c.source));
    EXPECT_STREQ(textOf(copy), c.expected);
    EXPECT_EQ(copy.changed, c.source.changed);
    EXPECT_EQ(copy.emptyText, moduleEmptyText());
    EXPECT_TRUE(reservedUntouched(copy));
    EXPECT_EQ(c.source.text, sourceText);
    if (c.expected[0] == '\0') {
      EXPECT_EQ(copy.text, moduleEmptyText());
      EXPECT_EQ(copy.ownsText, 0);
    } else {
      EXPECT_NE(copy.text, c.source.text);
      EXPECT_EQ(copy.ownsText, 1);
    }
  }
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

TEST(HostStringTest, AppendOfAnEmptyOtherChangesNothing) {
  struct Case {
    const char* label;
    HostString target;
    HostString other;
  };
  Case cases[] = {
      {"text + empty", moduleMade("ab", 0), moduleMade("", 1)},
      {"text + null", moduleMade("ab", 0), withNullText(1)},
      {"empty + empty", moduleMade("", 0), hostMade("")},
      {"host text + empty", hostMade("host"), moduleMade("", 1)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.target.changed = 0;
    Cleanup cleanup(c.target);
    const HostString before = c.target;
    ASSERT_TRUE(appendHostString(c.target, c.other));
    EXPECT_EQ(std::memcmp(&c.target, &before, sizeof before), 0);
    if (kHeapProbe && before.ownsText != 0) {
      EXPECT_FALSE(isReleased(before.text));
    }
  }
}

TEST(HostStringTest, AppendJoinsIntoANewBufferAndReleasesTheOldOne) {
  struct Case {
    const char* label;
    HostString target;
    const char* expected;
  };
  Case cases[] = {
      {"no text + cd", withNullText(0), "cd"},
      {"module empty + cd", moduleMade("", 0), "cd"},
      {"ab + cd", moduleMade("ab", 0), "abcd"},
      {"host buffer + cd", hostMade("host "), "host cd"},
      {"static text + cd", withStaticText(), "static textcd"},
  };
  HostString other = moduleMade("cd", 0);
  Cleanup otherCleanup(other);
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    Cleanup cleanup(c.target);
    const char* oldText = c.target.text;
    const bool oldOwned = c.target.ownsText != 0;
    ASSERT_TRUE(appendHostString(c.target, other));
    EXPECT_STREQ(c.target.text, c.expected);
    EXPECT_NE(c.target.text, other.text);
    EXPECT_EQ(c.target.ownsText, 1);
    EXPECT_EQ(c.target.changed, 1);
    EXPECT_TRUE(reservedUntouched(c.target));
    if (kHeapProbe) {
      EXPECT_TRUE(hasSize(c.target.text, std::strlen(c.expected) + 1));
      if (oldOwned) {
        EXPECT_TRUE(isReleased(oldText));
      }
    }
  }
  EXPECT_STREQ(other.text, "cd");
  EXPECT_STREQ(staticText, "static text");
}

TEST(HostStringTest, AppendOfItselfDoublesTheText) {
  HostString s = moduleMade("ab", 0);
  Cleanup cleanup(s);
  ASSERT_TRUE(appendHostString(s, s));
  EXPECT_STREQ(s.text, "abab");
}

TEST(HostStringTest, FormatKeepsAtMost500Characters) {
  const std::size_t lengths[] = {0, 1, 499, 500, 501, 600};
  for (std::size_t length : lengths) {
    SCOPED_TRACE("output of " + std::to_string(length) + " characters");
    const std::string output = lettersOfLength(length);
    HostString s = hostMade("old text");
    Cleanup cleanup(s);
    const char* oldText = s.text;
    const char* ownEmptyText = s.emptyText;
    ASSERT_TRUE(formatHostString(s, "%s", output.c_str()));
    EXPECT_EQ(std::string(s.text), output.substr(0, kFormatLimit));
    EXPECT_EQ(s.ownsText, 1);
    EXPECT_EQ(s.changed, 1);
    EXPECT_EQ(s.emptyText, ownEmptyText);
    EXPECT_TRUE(reservedUntouched(s));
    if (kHeapProbe) {
      EXPECT_TRUE(isReleased(oldText));
      EXPECT_TRUE(hasSize(s.text, kFormatLimit + 1));
    }
  }
}

TEST(HostStringTest, FormatFillsInItsArguments) {
  HostString s = moduleMade(nullptr, 0);
  Cleanup cleanup(s);
  ASSERT_TRUE(formatHostString(s, "processing level number %i, chart %i, %s", 3, -1, "ok"));
  EXPECT_STREQ(s.text, "processing level number 3, chart -1, ok");
}

// The DLL formats numbers as the Windows runtime does; the Linux build as its C
// library does. Halves are where the two differ.
TEST(HostStringTest, FormatFollowsThePlatformRuntime) {
  HostString s = moduleMade(nullptr, 0);
  Cleanup cleanup(s);
  ASSERT_TRUE(formatHostString(s, "%0.f %0.f %0.2f", 2.5, 100.5, 1.125));
#if defined(_WIN32)
  EXPECT_STREQ(s.text, "3 101 1.13");
#else
  EXPECT_STREQ(s.text, "2 100 1.12");
#endif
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

TEST(OwnedStringTest, CopiesAreIndependentAndMovesHandTheBufferOver) {
  HostString hostText;
  hostsim::hostConstruct(hostText);
  hostsim::hostAssign(hostText, "level");
  OwnedString copy(hostText);
  EXPECT_NE(copy.text(), hostText.text);
  EXPECT_STREQ(copy.text(), "level");
  EXPECT_EQ(copy.raw().changed, 1);  // taken from the source
  EXPECT_EQ(copy.raw().emptyText, moduleEmptyText());
  hostsim::hostRelease(hostText);

  const char* buffer = copy.text();
  OwnedString moved(std::move(copy));
  EXPECT_EQ(moved.text(), buffer);
  EXPECT_STREQ(copy.text(), "");  // a moved-from string is left empty, not dangling
}

TEST(OwnedStringTest, FormatYieldsTheStringsOwnText) {
  OwnedString line;
  const char* text = line.format("export:%s", "in");
  EXPECT_EQ(text, line.text());
  EXPECT_STREQ(text, "export:in");
}

}  // namespace
}  // namespace eqtest
