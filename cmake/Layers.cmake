# Each source folder is a layer with its own static library; dependencies point one way:
#   engine <- editing, presets <- plugin <- ui
# veltrane_add_layer(<layer> <folder> [DEPENDS <targets>...]) globs <folder>/*.cpp recursively
# into veltrane_<layer>. A layer without sources yet is skipped.
function(veltrane_add_layer layer folder)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "DEPENDS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    if(NOT sources)
        return()
    endif()

    set(target veltrane_${layer})
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    foreach(dependency IN LISTS ARG_DEPENDS)
        if(TARGET ${dependency})
            target_link_libraries(${target} PUBLIC ${dependency})
        endif()
    endforeach()
    veltrane_enable_warnings(${target})

    set_property(GLOBAL APPEND PROPERTY VELTRANE_LAYERS ${target})
endfunction()

# Every layer that exists, for the tests and the benchmarks.
function(veltrane_add_all_layers_target)
    get_property(layers GLOBAL PROPERTY VELTRANE_LAYERS)
    add_library(veltrane_all INTERFACE)
    target_link_libraries(veltrane_all INTERFACE ${layers})
endfunction()
