/*
 * Turns readable values into the exact bytes of the board's input files. A FileInfoValues becomes
 * one fixed-size record in fileInfoRecord, which calls putText for text fields and sixByteReal for
 * the size, and fileInfoFile joins the records behind the head. The other catalogue builders only
 * fill in values and go through these two. Two further helpers convert listing text, one from
 * quoted lines to CR LF text and one from such text back to lines.
 */
#include "support/fixture.h"

#include <cmath>
#include <stdexcept>

namespace velmorix {

namespace {

// The last field ends at byte 154, so bytes 155 to 161 of a record stay NUL. The head is one byte
// longer than a record, which puts record n, counted from 0, at 163 + 162 * n.
constexpr size_t kRecord = 162;
constexpr size_t kHead = 163;

// Copies up to `width` bytes of text to `offset`, its length in the byte
// before; what the text leaves of the field stays NUL.
void putText(std::string& record, size_t offset, size_t width, const std::string& text) {
  size_t length = text.size() < width ? text.size() : width;
  // The length stored is the one after cutting: 45 bytes given to a 40-byte field store 40. The
  // offset must be at least 1, as the length byte sits in front of it.
  record[offset - 1] = static_cast<char>(length);
  record.replace(offset, length, text, 0, length);
}

}  // namespace

std::string sixByteReal(double value) {
  std::string bytes(6, '\0');
  // Zero needs its own case: frexp gives it exponent 0, which would be stored as 128 with an empty
  // fraction and read back as 0.5.
  if (value == 0) return bytes;
  int exponent = 0;
  double fraction = std::frexp(std::fabs(value), &exponent);  // 0.5 <= fraction < 1
  // An exponent byte of 0 is kept for the value zero, so only 1 to 255 can be stored.
  if (exponent + 128 < 1 || exponent + 128 > 255) throw std::invalid_argument("no 6-byte real for this value");
  // 40 bits with the leading 1 on top; that bit's place holds the sign.
  uint64_t bits = static_cast<uint64_t>(std::ldexp(fraction, 40));
  // The fraction is at least 0.5, so this top bit is 1 for every value that gets here. It can be
  // dropped without loss and its place reused for the sign.
  bits &= ~(uint64_t{1} << 39);
  if (value < 0) bits |= uint64_t{1} << 39;
  // For 3, frexp gives 0.75 and exponent 2, so the bytes are 82 00 00 00 00 40; for -3 the last
  // byte is C0.
  bytes[0] = static_cast<char>(exponent + 128);
  for (int i = 1; i <= 5; ++i) bytes[i] = static_cast<char>(bits >> (8 * (i - 1)) & 0xFF);
  return bytes;
}

std::string fileInfoRecord(const FileInfoValues& values) {
  std::string record(kRecord, '\0');
  // Both forms fill bytes 1 to 13: a count and up to 12 bytes of name, or up to 13 bytes of name
  // with no count. Longer names are cut, so byte 14, the length of the date, is not overwritten.
  if (values.counted) {
    size_t length = values.name.size() < 12 ? values.name.size() : 12;
    record[1] = static_cast<char>(length);
    record.replace(2, length, values.name, 0, length);
  } else {
    size_t length = values.name.size() < 13 ? values.name.size() : 13;
    record.replace(1, length, values.name, 0, length);
  }
  putText(record, 15, 8, values.date);
  putText(record, 24, 40, values.description1);
  putText(record, 65, 40, values.description2);
  putText(record, 106, 30, values.uploader);
  record[146] = values.areaLetter;
  // Going through the unsigned type keeps the two's complement bits, low byte first: 112 becomes
  // 70 00 and -1 becomes FF FF.
  uint16_t downloads = static_cast<uint16_t>(values.downloads);
  record[147] = static_cast<char>(downloads & 0xFF);
  record[148] = static_cast<char>(downloads >> 8);
  record.replace(149, 6, sixByteReal(values.size));
  return record;
}

std::string fileInfoFile(const std::vector<std::string>& records) {
  // The head is not all NUL, so that reading it as a record would show.
  std::string file(kHead, '\xFF');
  for (const std::string& record : records) file += record;
  return file;
}

std::string numberedFileInfo(int count) {
  std::vector<std::string> records;
  records.reserve(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) {
    FileInfoValues values;
    values.name = "FILE" + std::to_string(i) + ".ZIP";
    values.size = i;
    records.push_back(fileInfoRecord(values));
  }
  return fileInfoFile(records);
}

std::string namedFileInfo(const std::vector<NamedFile>& files) {
  std::vector<std::string> records;
  for (const NamedFile& file : files) {
    FileInfoValues values;
    values.name = file.name;
    values.counted = true;
    values.areaLetter = file.areaLetter;
    records.push_back(fileInfoRecord(values));
  }
  return fileInfoFile(records);
}

FileInfoValues fileIn(char letter, const std::string& name) {
  FileInfoValues file;
  file.name = name;
  file.areaLetter = letter;
  return file;
}

// One file has a plain name and the other a counted one, so a listing made from this board goes
// through both name forms.
std::vector<FileInfoValues> exampleBoardFiles() {
  FileInfoValues paint = fileIn('A', "PAINT.EXE");
  paint.date = "04-11-90";
  paint.description1 = "A small drawing program";
  paint.uploader = "SYSOP";
  paint.downloads = 112;
  paint.size = 123456;
  FileInfoValues archive = fileIn('A', "ARCHIVE.ZIP");
  archive.counted = true;
  archive.date = "05-30-90";
  archive.description1 = "Sample archive of text utilities";
  archive.description2 = "Second line of the description";
  archive.uploader = "GUEST USER";
  archive.downloads = 7;
  archive.size = 45678;
  return {paint, archive};
}

std::string fileInfoOf(const std::vector<FileInfoValues>& files) {
  std::vector<std::string> records;
  for (const FileInfoValues& values : files) records.push_back(fileInfoRecord(values));
  return fileInfoFile(records);
}

std::string barredLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // The size test must come first. It keeps front and back off an empty string, and it turns
    // away a lone bar, which would pass as both ends and make size - 2 wrap around.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|')
      throw std::invalid_argument("not a barred line: " + line);
    text += line.substr(1, line.size() - 2) + "\r\n";
  }
  return text;
}

std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A text that ends in CR LF gives no extra empty line, and an empty text gives no lines.
  // "a\r\nb" gives "a" and the marked "b".
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<no line end>" + text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace velmorix
