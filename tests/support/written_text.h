// What a writer puts in a text file, read back from a MemoryDisk of its
// own: the bytes of one output, for tests of how lines are formed.
#pragma once

#include <functional>
#include <string>

#include "output/text_output.h"
#include "support/memory_disk.h"

namespace velmorix {

inline std::string writtenText(const std::function<void(OutputTextFile&)>& write) {
  MemoryDisk disk;
  Files files(disk, Drives{});
  OutputTextFile file = createTextFile(files, "OUT.TXT");
  write(file);
  closeTextFile(file);
  return disk.content("OUT.TXT");
}

}  // namespace velmorix
