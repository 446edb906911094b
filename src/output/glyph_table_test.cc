#include "output/glyph_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/code_page.h"
#include "output/text_output.h"
#include "support/written_text.h"

namespace velmorix {
namespace {

std::string asIs(std::string_view glyph) { return std::string(glyph); }

// Five printable ASCII bytes escaped, as in HTML: the 16-byte test checks
// each against the group.
std::string fiveEscaped(std::string_view glyph) {
  if (glyph == "&") return "&amp;";
  if (glyph == "<") return "&lt;";
  if (glyph == ">") return "&gt;";
  if (glyph == "\"") return "&quot;";
  if (glyph == "'") return "&#39;";
  return std::string(glyph);
}

// More escaped ASCII bytes than the 16-byte test keeps: every group of 16
// goes the 8-byte way.
std::string lettersEscaped(std::string_view glyph) {
  if (glyph.size() == 1 && glyph[0] >= 'a' && glyph[0] <= 'z') return "[" + std::string(glyph) + "]";
  return std::string(glyph);
}

// What putBoardText writes for a text, and what the table says it is:
// each byte's entry in turn, after trailing blanks and NULs are dropped.
std::string putThrough(const GlyphTable& glyphs, std::string_view text) {
  return writtenText([&](OutputTextFile& file) { file.putBoardText(text, glyphs); });
}

std::string lookedUp(const GlyphTable& glyphs, std::string_view text) {
  std::string expected;
  for (char c : withoutTrailingBlanks(text)) expected += glyphs[static_cast<unsigned char>(c)];
  return expected;
}

// Every byte value at every offset from 0 to 17 in a text of 34 bytes,
// the rest digits, which every table leaves as they are: each byte meets
// the 16-byte and the 8-byte copies in each of their places, and the
// bytes taken one by one after them.
TEST(GlyphTable, EveryByteAtEveryOffsetAsTheTableSays) {
  const struct {
    const char* name;
    std::string (*escape)(std::string_view);
  } tables[] = {{"as is", asIs}, {"five escaped", fiveEscaped}, {"letters escaped", lettersEscaped}};
  for (const auto& t : tables) {
    const GlyphTable glyphs(t.escape);
    for (int byte = 0; byte < 256; ++byte) {
      EXPECT_EQ(t.escape(cp437Glyph(static_cast<unsigned char>(byte))), glyphs[static_cast<unsigned char>(byte)]);
      for (size_t offset = 0; offset <= 17; ++offset) {
        std::string text(34, '7');
        text[offset] = static_cast<char>(byte);
        EXPECT_EQ(lookedUp(glyphs, text), putThrough(glyphs, text)) << t.name << ", byte " << byte << " at " << offset;
      }
    }
  }
}

// Text longer than the piece put in one room, and trailing blanks and
// NULs, which are dropped.
TEST(GlyphTable, LongTextAndTrailingBlanks) {
  const GlyphTable glyphs(fiveEscaped);
  std::string text;
  for (int i = 0; text.size() < 5000; ++i) text += (i % 7 == 0) ? "<&>\xB3\x01" : "plain words ";
  EXPECT_EQ(lookedUp(glyphs, text), putThrough(glyphs, text));
  EXPECT_EQ("  two  blanks", putThrough(glyphs, std::string("  two  blanks \0\0  ", 18)));
  EXPECT_EQ("", putThrough(glyphs, "      "));
}

}  // namespace
}  // namespace velmorix
