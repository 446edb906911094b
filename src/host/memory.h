// Memory the run is about to fill, populated before it is touched.
#pragma once

#include <cstddef>

namespace velmorix {

// Populates (prefaults) the pages of a block the caller is about to fill
// whole, in one call, instead of a page fault at the first touch of each:
// on a virtual machine a fault costs about twice what the same page costs
// populated. Only the pages wholly inside the block are populated; a
// system that cannot do it leaves them to fault in, as they would.
void populateMemory(void* block, size_t bytes);

// Keeps up to `bytes` of freed memory with the process for the next
// allocations, instead of handing it back to the system, where it would
// come back as fresh pages, a fault each.
void keepFreedMemory(size_t bytes);

}  // namespace velmorix
