/*
 * Exercises adoptText, OwnedText, JoinedText and TextArena. The tests compare addresses as well as
 * contents, since only the address tells a block that was handed over from one that was copied.
 * The adoptText tests build a HostString through hostsim, and the heap probe is asked about blocks
 * only where kHeapProbe is set. The arena tests keep a std::string copy beside each stored text
 * and compare after the last store, so a later store that moved or overwrote an earlier text would
 * show.
 */
#include "text/owned_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/host_text.h"
#include "hostsim/host.h"
#include "support/heap_probe.h"
#include "text/text_arena.h"

namespace eqtest {
namespace {

TEST(OwnedTextTest, AdoptTakesOverTheHostsBufferAndLeavesTheStringEmpty) {
  HostString s;
  hostsim::hostConstruct(s);
  hostsim::hostAssign(s, "2265.50");
  const char* buffer = s.text;
  {
    const OwnedText taken = adoptText(s);
    EXPECT_EQ(taken.c_str(), buffer);
    EXPECT_EQ(taken.view(), "2265.50");
    // The string has given the buffer up at this point: the end of this scope frees it, and
    // hostRelease below then runs on a string that no longer owns it.
    EXPECT_EQ(s.text, s.emptyText);
    EXPECT_EQ(s.ownsText, 0);
  }
  if (kHeapProbe) {
    EXPECT_TRUE(isReleased(buffer));
  }
  hostsim::hostRelease(s);
}

TEST(OwnedTextTest, AdoptCopiesATextTheStringDoesNotOwn) {
  static const char kStatic[] = "static";
  HostString s;
  hostsim::hostConstruct(s);
  // Only the pointer is set, so ownsText stays as hostConstruct left it.
  s.text = kStatic;
  const OwnedText copy = adoptText(s);
  EXPECT_NE(copy.c_str(), kStatic);
  EXPECT_EQ(copy.view(), "static");
  EXPECT_EQ(s.text, kStatic);
}

TEST(OwnedTextTest, AppendsGrowInPlaceAndMovesHandTheBlockOver) {
  OwnedText text("Alpha");
  std::string expected = "Alpha";
  for (int i = 0; i < 200; ++i) {
    text.append("/", "Beta");
    expected += "/Beta";
    ASSERT_EQ(text.view(), expected);
    // Growth must carry the terminator along: the text goes from 5 to 1005 characters in steps of
    // 5.
    ASSERT_EQ(text.c_str()[expected.size()], '\0');
  }
  const char* block = text.c_str();
  OwnedText moved(std::move(text));
  EXPECT_EQ(moved.c_str(), block);
  // The source of the move is read on purpose: it must be a valid empty text, no longer the block.
  EXPECT_EQ(text.view(), "");
  OwnedText assigned("old");
  assigned = std::move(moved);
  EXPECT_EQ(assigned.c_str(), block);
}

TEST(OwnedTextTest, EmptyTextsNeedNoBlock) {
  const OwnedText none;
  const OwnedText empty{std::string_view()};
  const OwnedText joined{"", ""};
  for (const OwnedText* t : {&none, &empty, &joined}) {
    EXPECT_STREQ(t->c_str(), "");
    EXPECT_EQ(t->view().size(), 0u);
  }
}

// Either side of the stack's room: the joined text, zero-terminated, in the
// object itself or in a heap block of its own.
TEST(JoinedTextTest, JoinsOnTheStackOrInOneBlock) {
  // 255 letters and the zero fill the 256 bytes exactly; 256 letters need 257 and go to the heap.
  for (std::size_t length : {0u, 1u, 200u, 254u, 255u, 256u, 257u, 2000u}) {
    SCOPED_TRACE(length);
    const std::string first(length / 2, 'a');
    // Takes the odd letter, so the parts add up to the length: 255 gives 127 and 128.
    const std::string second(length - length / 2, 'b');
    const JoinedText joined(first, second);
    EXPECT_EQ(joined.view(), first + second);
    EXPECT_EQ(joined.view().data()[length], '\0');
    const auto* self = reinterpret_cast<const char*>(&joined);
    const bool inside = joined.view().data() >= self && joined.view().data() < self + sizeof joined;
    EXPECT_EQ(inside, length < 256) << "256 bytes on the stack, the terminating zero included";
    if (kHeapProbe && !inside) {
      EXPECT_TRUE(hasSize(joined.view().data(), length + 1));
    }
  }
}

TEST(TextArenaTest, StoredTextsStayPutAcrossBlocks) {
  TextArena arena;
  std::vector<std::pair<std::string_view, std::string>> stored;
  for (int i = 0; i < 20000; ++i) {
    // One text in a hundred is over 70000 characters, so long and short requests alternate; for i
    // = 100 it is "700" and 70000 letters.
    const std::string text = std::to_string(i * 7) + (i % 100 == 0 ? std::string(70000, 'x') : "");
    stored.emplace_back(arena.store(text), text);
  }
  for (const auto& [view, text] : stored) {
    ASSERT_EQ(view, text);
    ASSERT_EQ(view.data()[view.size()], '\0');
  }
}

// A level's text and note are one request: the note right after the text's
// zero, in the same block, however the block boundaries fall.
TEST(TextArenaTest, PairsAndJoinedTextsStayWholeAcrossBlocks) {
  TextArena arena;
  struct Stored {
    const char* pair;
    std::string first, second;
    std::string_view joined;
    std::string joinedText;
  };
  std::vector<Stored> stored;
  for (int i = 0; i < 20000; ++i) {
    const std::string first = std::to_string(i * 7) + (i % 100 == 0 ? std::string(70000, 'f') : "");
    const std::string second = i % 3 == 0 ? "" : "note " + std::to_string(i);
    const char* pair = arena.storePair(first, second);
    // The substr result is a temporary that dies with this statement, so the arena must have
    // copied the characters by then. For i = 1 the joined text is "note 1/7".
    const std::string_view joined = arena.storeJoined({second, "/", first.substr(0, 5)});
    stored.push_back({pair, first, second, joined, second + "/" + first.substr(0, 5)});
  }
  for (const Stored& s : stored) {
    ASSERT_EQ(std::string_view(s.pair), s.first);
    // Only the first text's length leads to the second: for "7" the note starts at pair + 2.
    ASSERT_EQ(std::string_view(s.pair + s.first.size() + 1), s.second);
    ASSERT_EQ(s.joined, s.joinedText);
    ASSERT_EQ(s.joined.data()[s.joined.size()], '\0');
  }
}

}  // namespace
}  // namespace eqtest
