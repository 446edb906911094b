# The XML library, as the target velmorix::pugixml. A native build takes the
# system's static library (Debian: libpugixml-dev), as the program is
# linked statically. A cross build has no such package for
# its target, so it builds pugixml 1.13 as a static library from Debian's
# source tarball: VELMORIX_PUGIXML_TARBALL names a local copy; without one
# the tarball is downloaded from the Debian archive. Either way its SHA-256
# is checked before a byte of it is used.
if(TARGET velmorix::pugixml)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(pugixml 1.11 REQUIRED)
  add_library(velmorix::pugixml INTERFACE IMPORTED)
  if(TARGET pugixml::static)
    set_target_properties(velmorix::pugixml PROPERTIES INTERFACE_LINK_LIBRARIES pugixml::static)
  else()
    set_target_properties(velmorix::pugixml PROPERTIES INTERFACE_LINK_LIBRARIES pugixml::pugixml)
  endif()
  return()
endif()

set(VELMORIX_PUGIXML_TARBALL "" CACHE FILEPATH "Local copy of pugixml_1.13.orig.tar.gz for cross builds")
set(VELMORIX_PUGIXML_URL "https://deb.debian.org/debian/pool/main/p/pugixml/pugixml_1.13.orig.tar.gz"
  CACHE STRING "Where a cross build downloads pugixml's source tarball")
set(pugixml_sha256 5c5ad5d7caeb791420408042a7d88c2c6180781bf218feca259fd9d840a888e1)
set(pugixml_root ${CMAKE_BINARY_DIR}/_deps/pugixml)
set(pugixml_tarball ${pugixml_root}/pugixml_1.13.orig.tar.gz)

if(NOT EXISTS ${pugixml_root}/pugixml-1.13/src/pugixml.cpp)
  if(VELMORIX_PUGIXML_TARBALL)
    set(pugixml_tarball ${VELMORIX_PUGIXML_TARBALL})
  else()
    message(STATUS "Downloading pugixml 1.13: ${VELMORIX_PUGIXML_URL}")
    file(DOWNLOAD ${VELMORIX_PUGIXML_URL} ${pugixml_tarball} STATUS download TLS_VERIFY ON)
    list(GET download 0 download_code)
    if(NOT download_code EQUAL 0)
      list(GET download 1 download_text)
      message(FATAL_ERROR "pugixml 1.13 could not be downloaded (${download_text}); set VELMORIX_PUGIXML_TARBALL "
        "to a local copy of pugixml_1.13.orig.tar.gz")
    endif()
  endif()
  file(SHA256 ${pugixml_tarball} found)
  if(NOT found STREQUAL pugixml_sha256)
    message(FATAL_ERROR "${pugixml_tarball}: SHA-256 ${found}, not that of pugixml 1.13 (${pugixml_sha256})")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${pugixml_tarball} DESTINATION ${pugixml_root}
    PATTERNS pugixml-1.13/src pugixml-1.13/LICENSE.md)
endif()

add_library(velmorix_pugixml STATIC ${pugixml_root}/pugixml-1.13/src/pugixml.cpp)
target_include_directories(velmorix_pugixml SYSTEM PUBLIC ${pugixml_root}/pugixml-1.13/src)
# Its own code, built as its authors ship it: the project's warning flags
# are not for it.
target_compile_options(velmorix_pugixml PRIVATE -w)
add_library(velmorix::pugixml ALIAS velmorix_pugixml)
