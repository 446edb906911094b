#include <string>

#include "run/run.h"

int main(int argc, char** argv) {
  // The run reads one command tail, as DOS hands it over.
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return velmorix::runOnRealHost(tail);
}
