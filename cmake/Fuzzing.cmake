# VELTRANE_FUZZ=ON builds the libFuzzer targets in fuzz/ with clang, everything instrumented for
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer. Off by default, so CI does not build it.
option(VELTRANE_FUZZ "Build the libFuzzer targets (clang only; scripts/fuzz.sh)" OFF)

if(VELTRANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VELTRANE_FUZZ needs clang: configure with CC=clang-14 CXX=clang++-14 (scripts/fuzz.sh does)")
    endif()
    if(NOT VELTRANE_SANITIZER STREQUAL "")
        message(FATAL_ERROR "VELTRANE_FUZZ brings its own sanitizers: leave VELTRANE_SANITIZER empty")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
