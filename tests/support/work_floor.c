/* work-floor <step> ...: the least file work a run of the program does,
 * with none of its logic, so that the benchmark can time the program
 * against the work itself. The steps run in the order given:
 *
 *   -r FILE             read a file whole
 *   -w FILE BYTES       create a file anew (an existing one loses its
 *                       content) and write that many bytes into it
 *   -l DIRECTORY FILE   list a directory, write a line of 40 bytes per
 *                       entry into a new scratch file, read it back and
 *                       erase it
 *
 * Files are read and written 64 KB at a time, as the program does. Exit
 * status 0, or 1 with a message when a step fails. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kChunk = 1 << 16, kListingLine = 40 };

static char buffer[kChunk];

static int failed(const char* what, const char* path) {
  fprintf(stderr, "work-floor: cannot %s %s\n", what, path);
  return 1;
}

static int readWhole(const char* path) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return failed("open", path);
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) {
  }
  close(fd);
  return got < 0 ? failed("read", path) : 0;
}

static int writeAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t put = write(fd, data, n);
    if (put <= 0) return 1;
    data += put;
    n -= (size_t)put;
  }
  return 0;
}

static int writeBytes(const char* path, long long bytes) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return failed("create", path);
  memset(buffer, 'x', sizeof buffer);
  while (bytes > 0) {
    size_t n = bytes < kChunk ? (size_t)bytes : kChunk;
    if (writeAll(fd, buffer, n) != 0) {
      close(fd);
      return failed("write", path);
    }
    bytes -= (long long)n;
  }
  return close(fd) == 0 ? 0 : failed("write", path);
}

static int listDirectory(const char* directory, const char* scratch) {
  DIR* dir = opendir(directory);
  if (dir == NULL) return failed("list", directory);
  int fd = open(scratch, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    closedir(dir);
    return failed("create", scratch);
  }
  size_t used = 0;
  int status = 0;
  struct dirent* entry;
  while (status == 0 && (entry = readdir(dir)) != NULL) {
    if (used + kListingLine > sizeof buffer) {
      status = writeAll(fd, buffer, used);
      used = 0;
    }
    size_t length = strlen(entry->d_name);
    if (length > kListingLine) length = kListingLine;
    memset(buffer + used, ' ', kListingLine);
    memcpy(buffer + used, entry->d_name, length);
    used += kListingLine;
  }
  closedir(dir);
  if (status == 0) status = writeAll(fd, buffer, used);
  if (close(fd) != 0 || status != 0) return failed("write", scratch);
  if (readWhole(scratch) != 0) return 1;
  return unlink(scratch) == 0 ? 0 : failed("erase", scratch);
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    int status;
    if (strcmp(argv[i], "-r") == 0 && i + 1 < argc) {
      status = readWhole(argv[i + 1]);
      i += 1;
    } else if (strcmp(argv[i], "-w") == 0 && i + 2 < argc) {
      status = writeBytes(argv[i + 1], atoll(argv[i + 2]));
      i += 2;
    } else if (strcmp(argv[i], "-l") == 0 && i + 2 < argc) {
      status = listDirectory(argv[i + 1], argv[i + 2]);
      i += 2;
    } else {
      fprintf(stderr, "usage: work-floor [-r file | -w file bytes | -l directory scratch-file] ...\n");
      return 2;
    }
    if (status != 0) return 1;
  }
  return 0;
}
