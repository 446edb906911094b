// Text output: how text items, numbers and line ends reach the screen and
// the output files.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "host/display.h"
#include "host/files.h"
#include "output/glyph_table.h"
#include "output/numbers.h"
#include "output/screen.h"

namespace velmorix {

// The screen model and the display that shows it.
struct Console {
  explicit Console(Display& display) : display(display) {}
  Screen screen;
  Display& display;
};

// An output file open for writing, buffered. Lines end with CR LF. It is
// written in place, or as a new version of a file that the run's Files hold
// once it is closed, to publish when the run ends well.
class OutputTextFile {
 public:
  OutputTextFile() = default;
  OutputTextFile(std::unique_ptr<HostFile> file, uint64_t position)
      : file_(std::move(file)), position_(position) {}
  OutputTextFile(std::unique_ptr<NewVersion> version, Files& holder, std::string_view dosName)
      : version_(version.get()), holder_(&holder), dosName_(dosName), file_(std::move(version)) {}
  OutputTextFile(OutputTextFile&& other)
      : version_(std::exchange(other.version_, nullptr)),
        holder_(other.holder_),
        dosName_(std::move(other.dosName_)),
        file_(std::move(other.file_)),
        position_(other.position_),
        buffer_(std::move(other.buffer_)),
        capacity_(std::exchange(other.capacity_, 0)),
        used_(std::exchange(other.used_, 0)) {}
  OutputTextFile& operator=(OutputTextFile&&);
  ~OutputTextFile();

  bool isOpen() const { return file_ != nullptr; }
  // What the open file is, whatever name it was opened by.
  FileStatus status() { return file_->status(); }
  // Adds bytes at the file position; error 61 when the disk cannot take them.
  void write(std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    added(bytes.size());
  }
  // A whole number in free form; with a separator, one before every third
  // digit from the last (2,419,811).
  void putNumber(long long value, char separator = '\0') {
    char* start = room(kLongestWholeNumber);
    added(static_cast<size_t>(putWholeNumber(start, value, separator) - start));
  }
  // A double's whole value, exact however large, as putNumber puts a number.
  void putWholeValue(double whole, char separator = '\0') {
    char* start = room(kLongestWholeValue);
    added(static_cast<size_t>(velmorix::putWholeValue(start, whole, separator) - start));
  }
  // Board text through a glyph table, trailing blanks and NULs dropped.
  void putBoardText(std::string_view text, const GlyphTable& glyphs);
  // Room for up to n bytes at the end of what is written, for a caller that
  // forms them in place; they become part of the file only once added.
  char* room(size_t n) {
    if (used_ + n > capacity_) grow(n);
    return buffer_.get() + used_;
  }
  // Adds the first n bytes of the room as they now stand.
  void added(size_t n) {
    used_ += n;
    if (used_ >= kBufferSize) {
      const uint64_t boundary = (position_ + used_) / kBufferSize * kBufferSize;
      writeOut(static_cast<size_t>(boundary - position_));
    }
  }
  // Writes out the buffer and closes; closing a closed file does nothing.
  // A new version is then made durable and handed to its holder.
  void close();
  // Closes after a failure: a file written in place keeps what the disk
  // still takes of the buffer, a new version is removed unfinished.
  void closeAfterFailure();

 private:
  // What is buffered goes to the disk once it reaches this size, up to
  // the last multiple of it in the file, the rest kept for the next: the
  // system takes a write that starts and ends on such boundaries in whole
  // large pages, while one that straddles them breaks into many small
  // pages, each allocated, accounted and later freed on its own.
  static constexpr size_t kBufferSize = 1 << 16;
  // The bytes of board text put in one room, with their longest glyphs
  // well inside what the buffer keeps beyond kBufferSize.
  static constexpr size_t kBoardTextPiece = 512;

  void grow(size_t n);
  // Writes out the first n bytes of the buffer and keeps the rest.
  void writeOut(size_t n);

  NewVersion* version_ = nullptr;  // the file, when it is a new version
  Files* holder_ = nullptr;
  std::string dosName_;
  std::unique_ptr<HostFile> file_;
  uint64_t position_ = 0;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  size_t used_ = 0;
};

// The line end in a file.
inline constexpr std::string_view kLineEnd = "\r\n";

// The plain form of a number, formed on the stack: a blank or "-", the
// digits, one blank.
class PlainNumber {
 public:
  explicit PlainNumber(long long value);
  std::string_view text() const { return std::string_view(text_ + start_, sizeof text_ - start_); }

 private:
  // A sign, the 19 digits of the largest magnitude and the blank, put in
  // from the end back.
  char text_[21];
  unsigned char start_;
};

inline PlainNumber::PlainNumber(long long value) {
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  char* at = text_ + sizeof text_;
  *--at = ' ';
  at = putDigitsBefore(at, magnitude);
  *--at = value < 0 ? '-' : ' ';
  start_ = static_cast<unsigned char>(at - text_);
}

// The console calls are made for every record a run reads, so each is a few
// instructions: the screen model's common paths, the forming of a number
// and the telling of the display are inline, and no call allocates.

// Blanks rows 1 to 24 and homes the cursor.
void clearScreen(Console& console);
// Puts the cursor at a row and column of the screen.
inline void moveCursor(Console& console, int row, int column) { console.screen.moveCursor(row, column); }
// Writes a text item to the screen, then a line end when asked.
inline void writeText(Console& console, std::string_view text, bool lineEnd) {
  console.screen.write(text);
  if (lineEnd) console.screen.lineEnd();
  console.display.changed(console.screen.image());
}
// Writes a whole number in plain form to the screen, then a line end when asked.
inline void writeNumber(Console& console, long long value, bool lineEnd) {
  writeText(console, PlainNumber(value).text(), lineEnd);
}
// Writes a text item to a file, then a line end when asked.
void writeText(OutputTextFile& file, std::string_view text, bool lineEnd);
// Writes a whole number in plain form to a file, then a line end when asked.
void writeNumber(OutputTextFile& file, long long value, bool lineEnd);

// The plain form of a number as a string.
std::string plainNumber(long long value);

// Creates a file anew; an existing one loses its content.
OutputTextFile createTextFile(Files& files, std::string_view name);
// Begins a new version of a file (see Files::createNewVersion), for a file
// the run publishes: closed, it is held, and it takes the old file's place
// only when the run ends well. Until then, and after any failure or stop,
// the old file keeps its bytes.
OutputTextFile replaceTextFile(Files& files, std::string_view name);
// Makes the program's own scratch file anew: whatever has the name is
// removed first and the file is created exclusively, never through a link.
OutputTextFile createScratchFile(Files& files, std::string_view name);
// Opens a file to write after its content; writing starts on a Ctrl-Z that
// ends the file. A missing file is created.
OutputTextFile appendTextFile(Files& files, std::string_view name);
// Writes out what is buffered and closes.
void closeTextFile(OutputTextFile& file);

}  // namespace velmorix
