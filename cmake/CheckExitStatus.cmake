cmake_minimum_required(VERSION 3.22)
# Runs benchmark programs, each with one case, and fails unless every one exits 0 having run it.
# Run as: cmake -P cmake/CheckExitStatus.cmake -- <program> <case> [<program> <case>...]
# A case is the start of a benchmark's name (no regular expression characters other than '/').
set(arguments "")
set(seenSeparator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(seenSeparator)
        list(APPEND arguments "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(seenSeparator TRUE)
    endif()
endforeach()

list(LENGTH arguments count)
math(EXPR odd "${count} % 2")
if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "expected pairs of <program> <case> after --")
endif()

set(failures "")
math(EXPR lastPair "${count} - 2")
foreach(i RANGE 0 ${lastPair} 2)
    math(EXPR j "${i} + 1")
    list(GET arguments ${i} program)
    list(GET arguments ${j} case)
    get_filename_component(name "${program}" NAME)

    execute_process(COMMAND "${program}" "--benchmark_filter=^${case}" --benchmark_min_time=0.01
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_QUIET TIMEOUT 120)
    string(FIND "${output}" "${case}" ran)

    if(NOT status STREQUAL "0")
        list(APPEND failures "${name} ${case}: exit status '${status}'")
    elseif(ran EQUAL -1)
        list(APPEND failures "${name} ${case}: no such benchmark ran")
    else()
        message(STATUS "${name} ${case}: exit status 0")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Benchmark programs that did not end cleanly:\n  ${text}")
endif()
