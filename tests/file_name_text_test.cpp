// File names as characters of the system's code page: what the name rule
// reads a port number as, and what the alias check takes for the same name.
// Under Wine this program runs in code page 1252; Linux names are UTF-8.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/file_name_text.h"
#include "support/printable_text.h"

namespace {

struct CharacterCase {
  std::string bytes;
  std::optional<char32_t> character;
};

struct NamePairCase {
  std::string a;
  std::string b;
  bool same;
};

#if defined(_WIN32)
const CharacterCase kCharacterCases[] = {
    {"9", U'9'},
    {"\xB9", U'\u00B9'},
    {"\xB3", U'\u00B3'},
    {"\x80", U'\u20AC'},
    {"", std::nullopt},
    {"\xB9\xB9", std::nullopt},
    {"12", std::nullopt},
};

// 1252: Ö D6, ö F6, ß DF, é E9, É C9.
const NamePairCase kNamePairCases[] = {
    {"\xD6l.csv", "\xF6l.csv", true},
    {"Gr\xF6\xDF" "e.csv", "GR\xD6\xDF" "E.CSV", true},
    {"\xE9t\xE9.csv", "\xC9T\xC9.csv", true},
    {std::string(251, 'n') + ".csv", std::string(251, 'N') + ".CSV", true},
    {"", "", true},
    // Windows gives ß no capital of its own, and Ö is not O.
    {"Stra\xDF" "e.csv", "STRASSE.csv", false},
    {"\xD6l.csv", "Ol.csv", false},
};
#else
const CharacterCase kCharacterCases[] = {
    {"9", U'9'},
    {"\xC2\xB9", U'\u00B9'},
    {"\xEF\xBD\xB9", U'\uFF79'},
    {"\xF0\x9F\x93\x88", U'\U0001F4C8'},
    {"", std::nullopt},
    {"\xB9", std::nullopt},              // a continuation byte alone
    {"\xC2", std::nullopt},              // a character cut short
    {"\xC2\x39", std::nullopt},          // a lead byte before an ASCII digit
    {"\xC0\xB9", std::nullopt},          // '9' spelt in two bytes
    {"\xE0\x80\xB9", std::nullopt},      // and in three
    {"\xED\xA0\x80", std::nullopt},      // a surrogate
    {"\xF4\x90\x80\x80", std::nullopt},  // beyond U+10FFFF
    {"\xC2\xB9\xC2\xB9", std::nullopt},
};

// Linux file systems tell letter case apart.
const NamePairCase kNamePairCases[] = {
    {"\xC3\x96l.csv", "\xC3\x96l.csv", true},
    {"\xC3\x96l.csv", "\xC3\xB6l.csv", false},
    {"Out.csv", "OUT.CSV", false},
};
#endif

TEST(FileNameTextTest, ReadsExactlyOneCharacterOfTheCodePage) {
  for (const CharacterCase& c : kCharacterCases) {
    EXPECT_EQ(platform::singleCharacter(c.bytes), c.character) << eqtest::printableText(c.bytes);
  }
}

TEST(FileNameTextTest, ComparesNamesAsTheFileSystemDoes) {
  for (const NamePairCase& c : kNamePairCases) {
    EXPECT_EQ(platform::sameFileName(c.a, c.b), c.same)
        << eqtest::printableText(c.a) << " and " << eqtest::printableText(c.b);
  }
}

}  // namespace
