/*
 * Turns bytes of code page 437 into text that a terminal or a listing line can carry. One table of
 * 256 glyphs, indexed by byte, serves both the plain decoding and the escaped form for display.
 * The escaped form takes the terminal's ability as a flag, which the locale test at the end can
 * supply from the environment. Apart from that test, results depend on the arguments alone.
 */
#include "host/code_page.h"

#include <array>
#include <cstdlib>

namespace velmorix {

namespace {

// clang-format off
constexpr std::array<std::string_view, 256> kGlyphs = {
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

bool namesUtf8(std::string_view locale) {
  std::string folded;
  for (char c : locale) {
    if (c == '-') continue;
    folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  // Case and hyphens are gone by now, so "en_US.UTF-8" has become "en_us.utf8" and matches.
  return folded.find("utf8") != std::string::npos;
}

}  // namespace

// An unsigned char cannot exceed 255, so the index needs no check.
std::string_view cp437Glyph(unsigned char byte) { return kGlyphs[byte]; }

std::string decodeCp437(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  // The cast keeps bytes from 128 up from becoming negative where char is signed.
  for (char c : text) decoded += cp437Glyph(static_cast<unsigned char>(c));
  return decoded;
}

std::string shownSafely(std::string_view text, bool utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The cut counts input bytes, before escaping, so the result can be longer than the limit.
  std::string_view shown = text.substr(0, kShownLimit);
  std::string safe;
  safe.reserve(shown.size() + 32);
  for (char c : shown) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) {
      safe += c;
    } else if (u >= 128 && utf8) {
      safe += cp437Glyph(u);
    } else {
      // Control bytes and 127 come here even with utf8 set: byte 27 gives \x1B, from 27 >> 4 = 1
      // and 27 & 15 = 11.
      safe += "\\x";
      safe += kHex[u >> 4];
      safe += kHex[u & 15];
    }
  }
  if (shown.size() < text.size()) {
    safe += "... (cut, ";
    safe += std::to_string(text.size());
    safe += " bytes in all)";
  }
  return safe;
}

std::string controlsAsQuestionMarks(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

bool localeIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is not empty decides alone: LC_ALL=C gives false even when LANG
    // names UTF-8.
    if (value != nullptr && *value != '\0') return namesUtf8(value);
  }
  return false;
}

}  // namespace velmorix
