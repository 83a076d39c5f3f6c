# VELTRANE_SANITIZER=address builds everything with ASan and UBSan (float-to-int overflow included)
# and the standard library's bounds checks (an index past a vector's end aborts), =thread with TSan.
set(VELTRANE_SANITIZER "" CACHE STRING "Sanitizer build: address, thread or empty")

if(VELTRANE_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
elseif(VELTRANE_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT VELTRANE_SANITIZER STREQUAL "")
    message(FATAL_ERROR "VELTRANE_SANITIZER must be address, thread or empty")
endif()
