// A descriptor to stand in for a standard one that must show nothing more:
// /dev/null, or where there is none (a bare chroot or container) the
// reading end of a pipe without a writer, from which a read finds the end
// at once and to which a write fails, so that what would be shown there is
// dropped. -1 when not even a pipe can be had. `fd` says which stream it
// stands in for: standard input gets a descriptor to read.
#pragma once

namespace velmorix {

int openStandIn(int fd);

}  // namespace velmorix
