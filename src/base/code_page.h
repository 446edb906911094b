// Code page 437, the character set of the board's own text, and the showing
// of board text where it reaches a terminal or a log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmorix {

// The UTF-8 form of one code page 437 byte: bytes 1 to 31 and 127 are the
// glyphs the DOS screen drew for them (1 is a smiling face, 127 a house), NUL
// is a blank, 255 the no-break space.
std::string_view cp437Glyph(unsigned char byte);

// Board text as UTF-8, byte by byte through cp437Glyph.
std::string decodeCp437(std::string_view text);

// How many bytes of board text shownSafely shows before it cuts the rest.
inline constexpr std::size_t kShownLimit = 200;

// Board text made safe for a terminal or a log line: control bytes (below 32,
// and 127) as \xNN, so that no escape sequence reaches the terminal; bytes
// 128 to 255 as their code page 437 characters when the terminal takes UTF-8,
// else as \xNN. Text longer than kShownLimit bytes is cut there, and a mark
// with its full length says so.
std::string shownSafely(std::string_view text, bool utf8);
// The same appended to bytes, for text gathered into one buffer.
void appendShownSafely(std::string& bytes, std::string_view text, bool utf8);

// Board text as it stands in an output file, but for its control bytes
// (below 32, and 127), each a "?", so that the text can end, cut or join no
// line and act on no terminal the file is shown on.
std::string controlsAsQuestionMarks(std::string_view text);

}  // namespace velmorix
