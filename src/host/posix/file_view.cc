#include "host/posix/file_view.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include "base/failure.h"

namespace velmorix {

namespace {

// The mapped views the bus-error handler knows: a page of a mapped file
// that another program cuts short faults with SIGBUS when it is read. The
// handler puts a page of zeros in its place and marks the view, so that
// the read goes on and reads NUL, as a read past the end of the file does.
// The slots are plain atomics, which a signal handler may read.
struct MappedSlot {
  std::atomic<char*> start{nullptr};
  std::atomic<size_t> length{0};
  std::atomic<bool> lost{false};
};
constexpr int kSlots = 4;
MappedSlot slots[kSlots];
// The system's page size (ARM kernels use 4, 16 or 64 KB), known before
// the handler is installed; the handler only reads it.
const size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));

void onBusError(int signal, siginfo_t* info, void*) {
  char* at = static_cast<char*>(info->si_addr);
  for (MappedSlot& slot : slots) {
    char* start = slot.start.load();
    if (start == nullptr || at < start || at >= start + slot.length.load()) continue;
    char* page = start + (at - start) / pageSize * pageSize;
    if (mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) break;
    slot.lost.store(true);
    return;
  }
  // Not a page of a view: the fault is what it would be without this
  // handler, once the read is made again.
  std::signal(signal, SIG_DFL);
}

void handleBusErrors() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
  });
}

class MappedView : public FileView {
 public:
  MappedView(char* start, size_t length, MappedSlot* slot) : start_(start), length_(length), slot_(slot) {}
  ~MappedView() override {
    if (slot_ != nullptr) {
      slot_->start.store(nullptr);
      slot_->lost.store(false);
    }
    munmap(start_, length_);
  }
  const char* bytes() const override { return start_; }
  bool cutShort() const override { return slot_ != nullptr && slot_->lost.load(); }

 private:
  char* start_;
  size_t length_;
  MappedSlot* slot_;
};

// The bytes read into memory, for a file system that maps no files.
std::unique_ptr<FileView> readWhole(int fd, size_t n, const std::string& path) {
  auto view = std::make_unique<CopiedView>(n);
  size_t done = 0;
  while (done < n) {
    ssize_t got = pread(fd, view->data() + done, n - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno == ENOMEM ? kOutOfMemory : kPathFileAccessError, path);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return view;
}

}  // namespace

std::unique_ptr<FileView> viewOfRealFile(int fd, uint64_t fileSize, size_t n, const std::string& path) {
  if (n == 0) return std::make_unique<CopiedView>(1);
  handleBusErrors();
  MappedSlot* slot = nullptr;
  for (MappedSlot& free : slots)
    if (free.start.load() == nullptr) {
      slot = &free;
      break;
    }
  // Zeros for the whole view first, then the file's own pages over the
  // part it holds: a page wholly past the end of the file reads as NUL
  // rather than faulting. The file's pages are mapped whole, as the system
  // maps them in any case, so that an emulator takes none of them as a
  // copy of part of a page, which would not show what another program
  // writes into the file.
  void* area = mmap(nullptr, n, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) fail(kOutOfMemory, path);
  size_t held = static_cast<size_t>(std::min<uint64_t>(fileSize, n));
  size_t wholePages = (held + pageSize - 1) / pageSize * pageSize;
  if (slot == nullptr ||
      (held > 0 && mmap(area, wholePages, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED)) {
    munmap(area, n);
    return readWhole(fd, n, path);
  }
  char* start = static_cast<char*>(area);
  slot->lost.store(false);
  slot->length.store(n);
  slot->start.store(start);
  return std::make_unique<MappedView>(start, n, slot);
}

}  // namespace velmorix
