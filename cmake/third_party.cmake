# CLI11, stb and nlohmann-json come as headers from Debian's packages
# libcli11-dev, libstb-dev and nlohmann-json3-dev. They are copied into the
# build tree, so that a cross build takes them without taking the host's
# other headers, and included as system headers, so that their warnings are
# not ours.
set(PETPACK_THIRD_PARTY_HEADERS /usr/include CACHE PATH
    "Where the CLI and stb header folders are (Debian: /usr/include)")
set(petpack_third_party ${CMAKE_BINARY_DIR}/third_party)
foreach(folder CLI stb nlohmann)
  if(NOT EXISTS ${PETPACK_THIRD_PARTY_HEADERS}/${folder})
    message(FATAL_ERROR "${PETPACK_THIRD_PARTY_HEADERS}/${folder} is missing: "
                        "apt-get install libcli11-dev libstb-dev nlohmann-json3-dev")
  endif()
  file(COPY ${PETPACK_THIRD_PARTY_HEADERS}/${folder} DESTINATION ${petpack_third_party})
endforeach()

add_library(petkit_cli11 INTERFACE)
target_include_directories(petkit_cli11 SYSTEM INTERFACE ${petpack_third_party})
add_library(petkit_stb INTERFACE)
target_include_directories(petkit_stb SYSTEM INTERFACE ${petpack_third_party})
add_library(petkit_json INTERFACE)
target_include_directories(petkit_json SYSTEM INTERFACE ${petpack_third_party})

# Boost's headers (Debian: libboost-dev) for the studio's server. A link to
# their folder, not a copy: they are many, and only Asio and Beast and what
# they need are read.
if(NOT EXISTS ${PETPACK_THIRD_PARTY_HEADERS}/boost/beast.hpp)
  message(FATAL_ERROR "${PETPACK_THIRD_PARTY_HEADERS}/boost is missing: apt-get install libboost-dev")
endif()
file(CREATE_LINK ${PETPACK_THIRD_PARTY_HEADERS}/boost ${petpack_third_party}/boost SYMBOLIC)
add_library(petkit_boost INTERFACE)
target_include_directories(petkit_boost SYSTEM INTERFACE ${petpack_third_party})
# Asio without Boost's compiled libraries: its errors as header-only code.
target_compile_definitions(petkit_boost INTERFACE BOOST_ERROR_CODE_HEADER_ONLY
                           $<$<BOOL:${WIN32}>:_WIN32_WINNT=0x0A00>)

# zlib (Debian: zlib1g-dev, and libz-mingw-w64-dev for the Windows build)
# deflates and inflates PNG image data, and gives PNG's CRC. Its static
# library, so that petkit needs no DLL beside it.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
