// make-board <directory>: writes the sample board's FILEINFO.DAT into the
// directory, and its area directories below areas/ with most of their
// catalogue's files, a few missing and a few extra, so that the directory
// check has something to say. The health report finds a file of an area
// SORT.DTA no longer names, a name in two areas and sizes the listings show
// only approximately. Its SORT.DTA is a text file kept beside the sample
// board.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "support/fixture.h"

namespace {

using velmorix::FileInfoValues;

// Areas A (utilities), B (communications), C (games) and G (graphics), and
// one file left in area Q, which SORT.DTA no longer names. Most names are in
// the counted form the board writes; a few are plain. The sample run's date
// is 06-02-1990: the uploads of its last seven days are in A, B and G, none
// in C.
std::vector<FileInfoValues> sampleFiles() {
  return {
      {"NEWUSER.TXT", true, 'A', "06-01-90", "Read this first: how the board works", "", "SYSOP", 1021, 388},
      {"ARCTOOL2.ZIP", true, 'A', "05-30-90", "Archive toolkit 2.0: pack, list, test",
       "Handles all the common archive formats", "JIM BRADLEY", 212, 88412},
      {"DSKCACHE.ZIP", true, 'A', "04-12-90", "Disk cache for XT and AT, EMS or XMS", "", "SUSAN ORTEGA", 97,
       31270},
      {"LIST77.ZIP", false, 'A', "06-01-90", "Text file browser with search", "Fast, small, configurable", "SYSOP",
       341, 46980},
      {"VIRSCAN6.ZIP", true, 'A', "05-02-90", "Virus scanner, signatures to May 1990",
       "Scan every upload before you run it!", "TOM WHITAKER", 1204, 180224},
      {"TERMPRO4.ZIP", true, 'B', "03-18-90", "Terminal program, ZMODEM and scripts", "Version 4.2, shareware",
       "ALAN PERCY", 455, 265731},
      {"QMAIL30.ZIP", true, 'B', "05-21-90", "Offline mail reader for QWK packets", "", "RUTH KESSLER", 158,
       122880},
      {"BBSLIST.TXT", false, 'B', "06-02-90", "Local boards, area code 412, June 1990", "", "SYSOP", 77, 12804},
      {"FOSSIL5.ZIP", true, 'B', "02-10-90", "FOSSIL driver for the serial ports", "Needed by most door programs",
       "DAVE MORROW", 289, 19512},
      {"README.TXT", true, 'B', "01-15-90", "About the files in this area", "", "SYSOP", 64, 1450},
      {"EMPIRE3.ZIP", true, 'C', "01-29-90", "Strategy war game for 1 to 4 players", "EGA or CGA", "KEN YAMADA",
       612, 354118},
      {"TETRIX.ZIP", true, 'C', "04-30-90", "Falling blocks puzzle game", "Great with a joystick", "LISA MARTIN",
       890, 72455},
      {"CHESS21.ZIP", true, 'C', "04-04-90", "Chess with 12 levels of play", "Saves games in standard notation",
       "BOB GRANT", 134, 143009},
      {"README.TXT", true, 'C', "01-15-90", "Game tips and the door list", "", "SYSOP", 41, 2210},
      {"GIFVU23.ZIP", true, 'G', "05-15-90", "GIF viewer for EGA and VGA", "Shows 256-colour pictures on VGA",
       "ANN LEE", 377, 61230},
      {"SHUTTLE.GIF", false, 'G', "05-30-90", "Space shuttle launch, 640x480x256", "", "MIKE OWENS", 48, 234500},
      {"PAINTKIT.ZIP", true, 'G', "03-03-90", "Paint program with mouse support",
       "Includes clip art and 40 fonts", "ANN LEE", 90, 2419811},
      {"FRACTALS.ZIP", true, 'G', "05-30-90", "Fractal landscapes, 30 VGA pictures", "", "GREG HOLLIS", 23,
       3301377},
      {"OLDNEWS.TXT", true, 'Q', "12-24-89", "Board news from last year", "Area closed", "SYSOP", 5, 742},
      // The latest uploads, the board's last records.
      {"ZMODEM3.ZIP", true, 'B', "05-28-90", "ZMODEM protocol driver, crash recovery", "For any terminal program",
       "ALAN PERCY", 12, 40960},
      {"VGADEMO.ZIP", true, 'G', "06-02-90", "VGA demo: 256 colours in motion", "Uploaded today", "MIKE OWENS", 3,
       286720},
  };
}

// What lies in the area directories, spelled as a host would: lower-case
// names are found all the same. Missing: VIRSCAN6.ZIP (A), CHESS21.ZIP (C)
// and FRACTALS.ZIP (G). Extra: PKZ110.EXE (A), TERMPRO3.ZIP (B) and
// NEWFILE.ZIP (G). A subdirectory, a long name and a hidden file are no
// files of an area. A path ending in "/" is a directory.
const std::vector<std::string> kAreaFiles = {
    "areas/utils/newuser.txt", "areas/utils/arctool2.zip", "areas/utils/dskcache.zip", "areas/utils/LIST77.ZIP",
    "areas/utils/pkz110.exe",
    "areas/comms/termpro4.zip", "areas/comms/qmail30.zip", "areas/comms/bbslist.txt", "areas/comms/fossil5.zip",
    "areas/comms/readme.txt", "areas/comms/termpro3.zip", "areas/comms/zmodem3.zip",
    "areas/games/empire3.zip", "areas/games/tetrix.zip", "areas/games/readme.txt", "areas/games/saves/",
    "areas/uploads/gifvu23.zip", "areas/uploads/SHUTTLE.GIF", "areas/uploads/paintkit.zip",
    "areas/uploads/newfile.zip", "areas/uploads/vgademo.zip", "areas/uploads/Upload notes.txt", "areas/uploads/.lock",
};

bool writeAreaFiles(const std::filesystem::path& board) {
  for (const std::string& name : kAreaFiles) {
    std::filesystem::path path = board / name;
    std::error_code error;
    std::filesystem::create_directories(name.back() == '/' ? path : path.parent_path(), error);
    if (error) {
      std::cerr << "make-board: cannot make the directory of " << path.string() << "\n";
      return false;
    }
    if (name.back() == '/') continue;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "sample file " << path.filename().string() << "\r\n";
    out.close();
    if (!out) {
      std::cerr << "make-board: cannot write " << path.string() << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-board <directory>\n";
    return 2;
  }
  std::vector<std::string> records;
  for (const FileInfoValues& values : sampleFiles()) records.push_back(velmorix::fileInfoRecord(values));
  std::string path = std::string(argv[1]) + "/FILEINFO.DAT";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << velmorix::fileInfoFile(records);
  out.close();
  if (!out) {
    std::cerr << "make-board: cannot write " << path << "\n";
    return 1;
  }
  return writeAreaFiles(argv[1]) ? 0 : 1;
}
