#include "output/text_output.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/failure.h"

namespace velmorix {

namespace {
constexpr char kCtrlZ = 26;
}  // namespace

OutputTextFile& OutputTextFile::operator=(OutputTextFile&& other) {
  close();
  version_ = std::exchange(other.version_, nullptr);
  holder_ = other.holder_;
  dosName_ = std::move(other.dosName_);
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

void OutputTextFile::writeOut(size_t n) {
  if (used_ == 0) return;
  // The position moves past the whole buffer, and the buffer is emptied,
  // until the disk has taken the bytes written: after a failed write
  // nothing is kept, so nothing is repeated, or written after the bytes
  // that failed, on close.
  const uint64_t at = position_;
  const size_t all = std::exchange(used_, 0);
  position_ += all;
  file_->writeAt(at, buffer_.get(), n);
  const size_t kept = all - n;
  std::memmove(buffer_.get(), buffer_.get() + n, kept);
  used_ = kept;
  position_ -= kept;
}

void OutputTextFile::close() {
  if (!file_) return;
  writeOut(used_);
  if (version_ != nullptr) {
    version_->finish();
    file_.release();
    holder_->hold(std::unique_ptr<NewVersion>(std::exchange(version_, nullptr)), dosName_);
  }
  file_.reset();
}

void OutputTextFile::closeAfterFailure() {
  if (version_ != nullptr) {
    version_ = nullptr;
    used_ = 0;
    file_.reset();
    return;
  }
  // The failure already being reported is the one that counts.
  try {
    close();
  } catch (const Failure&) {
  }
}

void OutputTextFile::putBoardText(std::string_view text, const GlyphTable& glyphs) {
  text = withoutTrailingBlanks(text);
  while (!text.empty()) {
    // A piece at a time, in room for each byte's longest glyph, so that
    // each glyph is copied as a whole word and the end moved by its length.
    const size_t piece = std::min(text.size(), kBoardTextPiece);
    char* const start = room(piece * GlyphTable::kLongest);
    char* at = start;
    const char* c = text.data();
    const char* stop = c + piece;
    // Sixteen, then eight bytes at a time where all stand for themselves, as
    // most board text does; else those eight, and the rest, byte by byte.
    while (stop - c >= 16 && glyphs.plainSixteen(c)) {
      std::memcpy(at, c, 16);
      at += 16;
      c += 16;
    }
    while (stop - c >= 8) {
      if (glyphs.plainEight(c)) {
        std::memcpy(at, c, 8);
        at += 8;
        c += 8;
        continue;
      }
      for (const char* group = c + 8; c < group; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        std::memcpy(at, glyphs.bytes(byte), GlyphTable::kLongest);
        at += glyphs.length(byte);
      }
    }
    for (; c < stop; ++c) {
      unsigned char byte = static_cast<unsigned char>(*c);
      std::memcpy(at, glyphs.bytes(byte), GlyphTable::kLongest);
      at += glyphs.length(byte);
    }
    added(static_cast<size_t>(at - start));
    text.remove_prefix(piece);
  }
}

void clearScreen(Console& console) {
  console.display.clearing(console.screen.image());
  console.screen.clear();
  console.display.changed(console.screen.image());
}

void writeText(OutputTextFile& file, std::string_view text, bool lineEnd) {
  file.write(text);
  if (lineEnd) file.write(kLineEnd);
}

void writeNumber(OutputTextFile& file, long long value, bool lineEnd) {
  writeText(file, plainNumber(value), lineEnd);
}

std::string plainNumber(long long value) { return std::string(PlainNumber(value).text()); }

OutputTextFile createTextFile(Files& files, std::string_view name) {
  return OutputTextFile(files.open(name, OpenMode::kCreate), 0);
}

OutputTextFile replaceTextFile(Files& files, std::string_view name) {
  return OutputTextFile(files.createNewVersion(name), files, name);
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
