// Tests of what a POSIX host has and Windows lacks are skipped in a Windows
// build, each saying what it needs: symbolic links (an ordinary user may
// not make them), named pipes and devices in the file system, names that
// differ only in case, signals, pseudo-terminals, /proc, and the Linux
// programs some tests start (a shell, python3, a browser, a tracer).
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define SKIP_ON_WINDOWS(needs) GTEST_SKIP() << "not on Windows: needs " << needs
#else
#define SKIP_ON_WINDOWS(needs) static_cast<void>(0)
#endif

namespace velmorix {

// False in a Windows build: there the cases of a table that need what
// Windows lacks are left out, and the others run.
#ifdef _WIN32
inline constexpr bool kPosixHost = false;
#else
inline constexpr bool kPosixHost = true;
#endif

}  // namespace velmorix
