# One INTERFACE target carries the language level, warnings and Qt strictness for every target.
add_library(quorvo_options INTERFACE)
target_compile_features(quorvo_options INTERFACE cxx_std_20)
target_compile_options(quorvo_options INTERFACE -Wall -Wextra)
# The project's own builds turn warnings into errors; a packager's build with another
# compiler or optimisation level is not stopped by a warning it brings.
option(QUORVO_WERROR "Treat compiler warnings as errors" OFF)
if(QUORVO_WERROR)
  target_compile_options(quorvo_options INTERFACE -Werror -Wno-error=deprecated-declarations)
endif()
target_compile_definitions(quorvo_options INTERFACE
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
)
if(QUORVO_SANITIZE)
  target_compile_options(quorvo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quorvo_options INTERFACE -fsanitize=address,undefined)
endif()
# lld links the many test programs several times faster than the default linker, and the
# links are what a compiler cache cannot save.
find_program(QUORVO_LLD ld.lld)
if(QUORVO_LLD AND NOT QUORVO_FUZZ)
  target_link_options(quorvo_options INTERFACE -fuse-ld=lld)
endif()
if(QUORVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORVO_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the fuzzer in every library the targets link; the targets add the fuzzer's main.
  target_compile_options(quorvo_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quorvo_options INTERFACE -fsanitize=address,undefined)
endif()

list(GET QUORVO_CIPHER_KEY 0 QUORVO_CIPHER_MULTIPLIER)
list(GET QUORVO_CIPHER_KEY 1 QUORVO_CIPHER_ADDEND)
list(GET QUORVO_CIPHER_KEY 2 QUORVO_CIPHER_START)
configure_file(${CMAKE_SOURCE_DIR}/cmake/buildconfig.h.in ${CMAKE_BINARY_DIR}/generated/buildconfig.h @ONLY)
target_include_directories(quorvo_options INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
