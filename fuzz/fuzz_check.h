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
