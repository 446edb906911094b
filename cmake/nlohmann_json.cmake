# The JSON library, as the target nlohmann_json::nlohmann_json. It is
# header-only: a cross build takes the build machine's copy (Debian:
# nlohmann-json3-dev) copied into the build folder, since adding the
# machine's /usr/include would bring its C library's headers along.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3 REQUIRED)
  return()
endif()
find_path(VELMORIX_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VELMORIX_NLOHMANN_JSON_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian: nlohmann-json3-dev)")
endif()
set(json_copy ${CMAKE_BINARY_DIR}/_deps/nlohmann_json)
file(COPY ${VELMORIX_NLOHMANN_JSON_DIR}/nlohmann DESTINATION ${json_copy})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${json_copy}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${json_copy})
