// The directory check: each area's catalogue names against the files that
// really lie in its directory, the differences reported to CHCKFILE.TXT.
#pragma once

namespace velmorix {

struct Run;
struct CheckTable;

// The whole check: the report started, then every area from row 1 up to the
// first row whose letter is not A to Z.
void runDirectoryCheck(Run& run);

// Creates CHCKFILE.TXT with its one-blank first line.
void startCheckReport(Run& run);

// Fills the check table for one area row: its catalogue names (mark 1),
// then the names its directory listing shows (mark 9999). Returns N.
int captureArea(Run& run, int row);

// Checks that the directory of an area row can be listed before anything is
// listed: a drive that no variable maps, or that maps to no directory, is
// error 76; a directory that exists but cannot be read fails with the error
// its host error maps to (70 when permission is refused). A path that names
// no directory on a working drive is no failure, as the check then rightly
// finds none of the area's files there, but it is warned of.
void checkAreaDirectory(Run& run, int row);

// Sorts, cancels the pairs of equal names and appends the area's lines.
void reportArea(Run& run, int row, int count);

// Replaces each pair of equal neighbouring names, in order, by the
// cancelled form: a NUL and 12 blanks.
void cancelPairs(CheckTable& table, int count);

}  // namespace velmorix
