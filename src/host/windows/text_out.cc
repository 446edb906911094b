#include "host/text_out.h"

#include <windows.h>

#include <io.h>

#include <algorithm>

namespace velmorix {

// The system's pipes have no wait with a time limit for a write: a write
// to a reader that does not read waits until it does or goes.
bool writeWhole(int fd, std::string_view bytes, const StopRequest&) {
  auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data() + done, want, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

DescriptorOut standardOutput(const StopRequest& stop) { return DescriptorOut(1, stop); }

DescriptorOut standardError(const StopRequest& stop) { return DescriptorOut(2, stop); }

}  // namespace velmorix
