// Building the board's input files from readable values, for tests and the sample board.
// The layout is written out here on its own, not taken from the program, so
// that a wrong offset in either shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmorix {

// What one record says about a file.
struct FileInfoValues {
  std::string name;  // up to 13 bytes, NUL-ended when shorter
  bool counted = false;  // name in counted form: a count byte, then 12 bytes
  char areaLetter = 'A';
  std::string date = "01-01-90";  // 8 bytes
  std::string description1;       // up to 40 bytes
  std::string description2;       // up to 40 bytes
  std::string uploader;           // up to 30 bytes
  int16_t downloads = 0;
  double size = 0;  // stored as a 6-byte real
};

// The 6-byte real of a value: exponent, then 40 bits of fraction and sign,
// least significant byte first. Cut toward zero past its 39 fraction bits.
std::string sixByteReal(double value);

// The 162 bytes of one record. The byte before each text field holds its
// length, as the board writes it; the program never reads those bytes.
std::string fileInfoRecord(const FileInfoValues& values);

// A whole FILEINFO.DAT: the 163-byte head, then the records as given (the
// last may be cut short).
std::string fileInfoFile(const std::vector<std::string>& records);

// A whole FILEINFO.DAT of `count` records named FILE1.ZIP, FILE2.ZIP, ...
std::string numberedFileInfo(int count);

// One catalogue file: its name and its area letter.
struct NamedFile {
  std::string name;
  char areaLetter;
};

// A whole FILEINFO.DAT of the given files in this order, names in the
// counted form the board writes.
std::string namedFileInfo(const std::vector<NamedFile>& files);

// A file of an area, with all else left as above.
FileInfoValues fileIn(char letter, const std::string& name);

// The two files of the example board that the listing tests share, in area
// A and out of name order:
// PAINT.EXE (123456 bytes, 04-11-90, 112 downloads, uploaded by SYSOP) and
// ARCHIVE.ZIP (45678 bytes, 05-30-90, 7 downloads, by GUEST USER).
std::vector<FileInfoValues> exampleBoardFiles();

// The SORT.DTA of the example board: its title and area A.
inline constexpr const char* kExampleSortDta = "Sample Board File Library\r\nA C:\\BBS\\UTIL Utilities\r\n";

// A whole FILEINFO.DAT holding one record per file, in the order given.
std::string fileInfoOf(const std::vector<FileInfoValues>& files);

// Listing lines as they are quoted between two vertical bars: the bars
// dropped, each line ended with CR LF.
std::string barredLines(const std::vector<std::string>& lines);

// The lines of a text without their CR LF; text after the last CR LF shows
// as a line of its own, marked, so that a comparison shows it.
std::vector<std::string> crlfLines(const std::string& text);

}  // namespace velmorix
