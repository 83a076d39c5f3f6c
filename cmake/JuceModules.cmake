# The JUCE modules, compiled once into a static library whose definitions and
# include paths travel with it to everything that links it.
add_library(veltrane_juce STATIC)

target_link_libraries(veltrane_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_dsp
    PUBLIC
        juce::juce_recommended_config_flags
        ZLIB::ZLIB
        PNG::PNG
        JPEG::JPEG)

# Debian's JUCE has no bundled zlib, libpng, libjpeg, FLAC or Ogg.
target_compile_definitions(veltrane_juce PUBLIC
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNG_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_PLUGINHOST_VST3=1)

# The plug-in is GPL-3 (LICENSE), which lets it go without the framework's splash over its editor.
target_compile_definitions(veltrane_juce PUBLIC JUCE_DISPLAY_SPLASH_SCREEN=0)

target_compile_definitions(veltrane_juce INTERFACE
    $<TARGET_PROPERTY:veltrane_juce,COMPILE_DEFINITIONS>)
target_include_directories(veltrane_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:veltrane_juce,INCLUDE_DIRECTORIES>)

set_target_properties(veltrane_juce PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# JUCE's GIF reader indexes before its buffer when it refills it (juce_GIFLoader.cpp, reached by the
# dragging-hand cursor); the sanitizer build drops only that one check, for that one module.
if(VELTRANE_SANITIZER STREQUAL "address")
    set_source_files_properties("${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp"
        PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
endif()
