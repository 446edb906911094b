#include "host/text_out.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <pthread.h>
#include <unistd.h>
#endif

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "support/windows_skip.h"

namespace velmorix {
namespace {

#ifndef _WIN32
void noteNothing(int) {}
#endif

// Text far larger than a pipe holds, written while signals interrupt the
// blocked writer (short writes and EINTR), reaches the reader whole and in
// order; once the reader is gone the output drops what is left and every
// later text without failing.
TEST(DescriptorOutTest, WritesWholeThroughInterruptionsAndDropsOnceTheReaderIsGone) {
  SKIP_ON_WINDOWS("signals that interrupt a write");
#ifndef _WIN32
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction interrupt {};
  interrupt.sa_handler = noteNothing;  // no SA_RESTART, as for the stop signals
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGUSR1, &interrupt, nullptr);
  StopRequest stop;
  std::string text;
  for (int i = 0; text.size() < (1 << 20); ++i) text += std::to_string(i) + ' ';

  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  std::string read;
  pthread_t writer = pthread_self();
  std::thread reader([&] {
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      pthread_kill(writer, SIGUSR1);
    }
    char piece[1000];
    for (ssize_t got; (got = ::read(ends[0], piece, sizeof piece)) > 0;) read.append(piece, static_cast<size_t>(got));
  });
  EXPECT_TRUE(writeWhole(ends[1], text, stop));
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_TRUE(read == text) << read.size() << " of " << text.size() << " bytes";

  ASSERT_EQ(0, pipe(ends));
  ::close(ends[0]);
  EXPECT_FALSE(writeWhole(ends[1], "lost\n", stop));
  DescriptorOut out(ends[1], stop);
  out.write("lost\n");
  out.write("lost too\n");
  ::close(ends[1]);
#endif
}

}  // namespace
}  // namespace velmorix
