/*
 * Turns code page 437 bytes into UTF-8 or into printable ASCII escapes. A readable glyph table is
 * packed into four-byte entries, and cp437Glyph hands out views of them to both the plain decoding
 * and the escaping. shownSafely only prepares a string for appendShownSafely, which does the
 * cutting and escaping, while controlsAsQuestionMarks uses no table and keeps the text's length.
 */
#include "base/code_page.h"

#include <algorithm>
#include <array>

namespace velmorix {

namespace {

// clang-format off
constexpr std::array<std::string_view, 256> kGlyphTexts = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",};
// clang-format on

// The same glyphs packed, each in four bytes with its length in the last:
// a table of bytes, not of pointers, so that it needs no fixing up when
// the program is loaded.
struct PackedGlyph {
  std::array<char, 3> bytes;
  unsigned char length;
};
constexpr std::array<PackedGlyph, 256> kGlyphs = [] {
  std::array<PackedGlyph, 256> packed{};
  for (size_t i = 0; i < packed.size(); ++i) {
    const std::string_view glyph = kGlyphTexts[i];
    // The table is built during compilation, where reaching a throw is an error, so an overlong
    // glyph stops the build.
    if (glyph.size() > packed[i].bytes.size()) throw "a glyph longer than three bytes";
    for (size_t k = 0; k < glyph.size(); ++k) packed[i].bytes[k] = glyph[k];
    packed[i].length = static_cast<unsigned char>(glyph.size());
  }
  return packed;
}();

}  // namespace

// The view points into the static table and stays valid for the whole run, but no NUL ends it, so
// callers must go by its length.
std::string_view cp437Glyph(unsigned char byte) { return {kGlyphs[byte].bytes.data(), kGlyphs[byte].length}; }

std::string decodeCp437(std::string_view text) {
  std::string decoded;
  // A lower bound only: ASCII takes one byte, a box-drawing character three.
  decoded.reserve(text.size());
  for (char c : text) decoded += cp437Glyph(static_cast<unsigned char>(c));
  return decoded;
}

std::string shownSafely(std::string_view text, bool utf8) {
  std::string safe;
  // The cut mark for a length of 500000 takes 30 of the 32 spare bytes; escapes can still make the
  // string grow.
  safe.reserve(std::min(text.size(), kShownLimit) + 32);
  appendShownSafely(safe, text, utf8);
  return safe;
}

void appendShownSafely(std::string& bytes, std::string_view text, bool utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The limit counts bytes of the text, not of the output: 200 control bytes become 800
  // characters.
  std::string_view shown = text.substr(0, kShownLimit);
  size_t at = 0;
  while (at < shown.size()) {
    // Printable ASCII, most of any text, goes in as whole runs.
    size_t run = at;
    while (run < shown.size() && static_cast<unsigned char>(shown[run]) >= 32 &&
           static_cast<unsigned char>(shown[run]) < 127)
      ++run;
    bytes.append(shown.data() + at, run - at);
    // The text ended within a run, so there is no byte left to escape.
    if (run == shown.size()) break;
    unsigned char u = static_cast<unsigned char>(shown[run]);
    if (u >= 128 && utf8) {
      bytes += cp437Glyph(u);
    } else {
      // Control bytes come here even when utf8 is set, although the table has glyphs for them.
      // Byte 27 gives \x1B: 27 >> 4 is 1, and 27 & 15 is 11, the digit B.
      bytes += "\\x";
      bytes += kHex[u >> 4];
      bytes += kHex[u & 15];
    }
    at = run + 1;
  }
  if (shown.size() < text.size()) {
    bytes += "... (cut, ";
    bytes += std::to_string(text.size());
    bytes += " bytes in all)";
  }
}

std::string controlsAsQuestionMarks(std::string_view text) {
  std::string shown(text);
  // Without the cast, bytes from 128 on would be negative where char is signed, and would be
  // replaced too.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

}  // namespace velmorix
