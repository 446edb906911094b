// What the fuzz targets accept as an outcome: a normal end, or a Failure
// whose number is one a run can end with. Anything else aborts the target,
// which libFuzzer reports with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "base/failure.h"

namespace velmorix {

// The error numbers a run may end with.
inline constexpr int kRunErrors[] = {5, 7, 9, 14, 52, 53, 55, 61, 62, 64, 67, 70, 75, 76};

inline bool isRunError(int number) {
  for (int known : kRunErrors)
    if (known == number) return true;
  return false;
}

// True when standard error says how a run ended: warning lines only after
// a normal end; after a failure, warning lines and then the one line that
// names the error, last. No line holds a control byte but its line end.
inline bool standardErrorNamesTheEnd(const std::string& errors, int status) {
  std::string errorLine = "velmorix: error " + std::to_string(status) + ": ";
  size_t start = 0;
  bool ended = false;
  while (start < errors.size()) {
    size_t end = errors.find('\n', start);
    if (end == std::string::npos || ended) return false;
    std::string line = errors.substr(start, end - start);
    for (char c : line)
      if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
    if (status != 0 && line.rfind(errorLine, 0) == 0)
      ended = true;
    else if (line.rfind("velmorix: warning: ", 0) != 0)
      return false;
    start = end + 1;
  }
  return ended == (status != 0);
}

// Aborts with a message when a property of the outcome does not hold.
#define FUZZ_CHECK(condition, ...)                                           \
  do {                                                                       \
    if (!(condition)) {                                                      \
      std::fprintf(stderr, "check failed at %s:%d: %s\n", __FILE__, __LINE__, \
                   #condition);                                              \
      std::fprintf(stderr, "" __VA_ARGS__);                                  \
      std::fprintf(stderr, "\n");                                            \
      std::abort();                                                          \
    }                                                                        \
  } while (false)

// Checks that a failure carries one of the given numbers.
inline void expectFailure(const Failure& failure, std::initializer_list<int> allowed) {
  for (int number : allowed)
    if (failure.number() == number) return;
  FUZZ_CHECK(false, "unexpected error %d (%s) on %s", failure.number(), failure.what(),
             failure.subject().c_str());
}

}  // namespace velmorix
