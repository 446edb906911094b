// Memory the run is about to fill, asked of the system ahead.
#pragma once

#include <cstddef>

namespace velmorix {

// Asks the system for the pages of a block the caller is about to fill
// whole, in one call, instead of one fault at the first touch of each: on
// a virtual machine a fault costs about twice what the same page costs
// asked for ahead. Only the pages wholly inside the block are asked for;
// a system that cannot do it leaves them to come by fault, as they would.
void prepareMemory(void* block, size_t bytes);

// Keeps up to `bytes` of freed memory with the process for the next
// allocations, instead of handing it back to the system, where it would
// come back as fresh pages, a fault each.
void keepFreedMemory(size_t bytes);

}  // namespace velmorix
