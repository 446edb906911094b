#include "output/text_output.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace velmorix {

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

OutputTextFile& OutputTextFile::operator=(OutputTextFile&& other) {
  close();
  file_ = std::move(other.file_);
  position_ = other.position_;
  buffer_ = std::move(other.buffer_);
  capacity_ = std::exchange(other.capacity_, 0);
  used_ = std::exchange(other.used_, 0);
  return *this;
}

// A file still open here was left by a failure; the trap has already tried
// to write it out, so what remains is dropped.
OutputTextFile::~OutputTextFile() = default;

void OutputTextFile::grow(size_t n) {
  // Room for a full buffer and the line that fills it, taken once, so that
  // the buffer does not grow again after each flush; only a single piece
  // longer than that takes more.
  size_t capacity = std::max(kBufferSize + kBufferSize / 4, used_ + n);
  std::unique_ptr<char[]> larger(new char[capacity]);
  if (used_ > 0) std::memcpy(larger.get(), buffer_.get(), used_);
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

void OutputTextFile::flush() {
  if (used_ == 0) return;
  // The position moves past the whole buffer, and the buffer is emptied
  // whether the disk took it or not, so a failed write is not repeated on
  // close.
  uint64_t at = position_;
  size_t size = std::exchange(used_, 0);
  position_ += size;
  file_->writeAt(at, buffer_.get(), size);
}

void OutputTextFile::close() {
  if (!file_) return;
  flush();
  file_.reset();
}

void clearScreen(Console& console) {
  console.display.clearing(console.screen.image());
  console.screen.clear();
  console.display.changed(console.screen.image());
}

void moveCursor(Console& console, int row, int column) { console.screen.moveCursor(row, column); }

void writeText(Console& console, std::string_view text, bool lineEnd) {
  console.screen.write(text);
  if (lineEnd) console.screen.lineEnd();
  console.display.changed(console.screen.image());
}

void writeNumber(Console& console, long long value, bool lineEnd) {
  writeText(console, plainNumber(value), lineEnd);
}

void writeText(OutputTextFile& file, std::string_view text, bool lineEnd) {
  file.write(text);
  if (lineEnd) file.write(kLineEnd);
}

void writeNumber(OutputTextFile& file, long long value, bool lineEnd) {
  writeText(file, plainNumber(value), lineEnd);
}

std::string plainNumber(long long value) {
  // Formed in place and made a string once: the loader writes one for
  // every record it reads.
  char text[24];
  text[0] = value < 0 ? '-' : ' ';
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  char* end = std::to_chars(text + 1, text + sizeof text - 1, magnitude).ptr;
  *end++ = ' ';
  return std::string(text, end);
}

OutputTextFile createTextFile(Files& files, std::string_view name) {
  return OutputTextFile(files.open(name, OpenMode::kCreate), 0);
}

OutputTextFile createScratchFile(Files& files, std::string_view name) {
  return OutputTextFile(files.open(name, OpenMode::kScratch), 0);
}

OutputTextFile appendTextFile(Files& files, std::string_view name) {
  std::unique_ptr<HostFile> file = files.open(name, OpenMode::kAppend);
  uint64_t end = file->size();
  // Only a Ctrl-Z in the last byte is the end-of-file mark; one further in
  // belongs to what was written before and is kept.
  char last = 0;
  if (end > 0 && file->readAt(end - 1, &last, 1) == 1 && last == kCtrlZ) --end;
  return OutputTextFile(std::move(file), end);
}

void closeTextFile(OutputTextFile& file) { file.close(); }

}  // namespace velmorix
