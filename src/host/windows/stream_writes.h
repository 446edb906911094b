// Writes to standard output and error that a reader holds up. The system's
// pipes have no wait with a time limit for a write, so the console's stop
// handler watches them instead: once a stop was asked for, a write held up
// for a second is cancelled, and what it had left is dropped, as a run
// drops it on every other system.
#pragma once

namespace velmorix {

// Around each write of the calling thread to a standard stream.
void beginStreamWrite();
void endStreamWrite();

// Cancels, from then on, each write held up for a second; it never returns.
// For the stop handler's thread, once a stop was asked for.
[[noreturn]] void cancelHeldStreamWrites();

}  // namespace velmorix
