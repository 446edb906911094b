# Builds for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu). The programs of the build, the tests among them,
# run on this machine through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers and libraries of the target only, never the machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program linked statically, so that qemu needs no root of the
# target's libraries: given one (-L), it would also take every absolute
# path that root holds, / among them, from there.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# The program too is linked as a plain static executable, not as a static
# PIE: qemu-user 7.2 cannot start a static PIE whose segments are aligned
# for 64 KB pages, and that alignment is what lets it run on every ARM kernel.
set(VELMORIX_STATIC_LINK -static)

# qemu tells the programs this machine's page size, or the one that
# QEMU_PAGESIZE gives (ARM kernels use 4, 16 or 64 KB); the programs a test
# starts run through it too and see the same.
find_program(VELMORIX_QEMU qemu-aarch64)
if(VELMORIX_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORIX_QEMU})
  # qemu hands a program that one it runs starts to this machine's kernel,
  # which cannot run it: the tests start the build's programs through it.
  set(VELMORIX_PROGRAM_EMULATOR ${VELMORIX_QEMU})
endif()
