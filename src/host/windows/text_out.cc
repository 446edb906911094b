#include "host/text_out.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <atomic>

#include "host/windows/stream_writes.h"

namespace velmorix {

namespace {

// The thread writing to a standard stream now, or 0, and how many writes it
// has begun, so that the watch can tell a held write from a new one.
std::atomic<DWORD> writer{0};
std::atomic<unsigned> writesBegun{0};

// How often the watch looks, and how many looks make a second.
constexpr DWORD kWatchMs = 100;
constexpr int kLooksInASecond = 10;

}  // namespace

void beginStreamWrite() {
  writesBegun.fetch_add(1);
  writer.store(GetCurrentThreadId());
}

void endStreamWrite() { writer.store(0); }

void cancelHeldStreamWrites() {
  unsigned watched = 0;
  int looks = 0;
  for (;;) {
    Sleep(kWatchMs);
    DWORD thread = writer.load();
    unsigned begun = writesBegun.load();
    if (thread == 0 || begun != watched) {
      watched = begun;
      looks = 0;
      continue;
    }
    if (++looks < kLooksInASecond) continue;
    if (HANDLE held = OpenThread(THREAD_TERMINATE, FALSE, thread)) {
      CancelSynchronousIo(held);
      CloseHandle(held);
    }
    looks = 0;
  }
}

// A write that a reader holds up once a stop was asked for is cancelled by
// the stop handler's watch (see stream_writes.h).
bool writeWhole(int fd, std::string_view bytes, const StopRequest&) {
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD put = 0;
    beginStreamWrite();
    bool written = WriteFile(handle, bytes.data() + done, want, &put, nullptr) && put > 0;
    endStreamWrite();
    if (!written) return false;
    done += put;
  }
  return true;
}

DescriptorOut standardOutput(const StopRequest& stop) { return DescriptorOut(1, stop); }

DescriptorOut standardError(const StopRequest& stop) { return DescriptorOut(2, stop); }

}  // namespace velmorix
