# GoogleTest, as the targets GTest::gtest and GTest::gtest_main, with
# GTest_FOUND set. A native build takes the system's (Debian:
# libgtest-dev). A cross build builds it for the target from Debian's
# sources (googletest), where an emulator runs the target's programs here;
# without one the program is built without its tests.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "No emulator runs the target's programs here: building the program without its tests")
  set(VELMORIX_TESTS OFF)
  return()
endif()
set(VELMORIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for a cross build's target")
if(EXISTS ${VELMORIX_GTEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VELMORIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
  # Its own code, built as its authors ship it: the project's warning flags
  # are not for it.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
  set(GTest_FOUND TRUE)
endif()
