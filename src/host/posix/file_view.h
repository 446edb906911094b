// File views on a POSIX host, made from a file descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/file_view.h"

namespace velmorix {

// A view of the first n bytes of an open file of the given length, made on
// the real host by mapping the file into memory: pages the file holds come
// straight from the system's cache, without a copy. Where the file system
// cannot map files, the bytes are read into memory instead. Error 7 when
// memory runs out, 75 when the file cannot be read.
std::unique_ptr<FileView> viewOfRealFile(int fd, uint64_t fileSize, size_t n, const std::string& path);

}  // namespace velmorix
