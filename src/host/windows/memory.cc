#include "host/memory.h"

namespace velmorix {

// The system has no request to populate a block's pages before their first
// touch: they fault in as they are filled.
void populateMemory(void*, size_t) {}

// The C library's heap on this system keeps freed blocks for the next
// allocations by itself; there is no threshold to set.
void keepFreedMemory(size_t) {}

}  // namespace velmorix
