# The VST3 bundle Veltrane.vst3. Its shared code links the layers and the one JUCE module library,
# so the modules are not compiled again; only the framework's plug-in client is compiled here.
juce_add_plugin(Veltrane
    PRODUCT_NAME "Veltrane"
    COMPANY_NAME "Orvilo"
    COMPANY_WEBSITE ""
    COMPANY_EMAIL ""
    VERSION 0.1.0
    PLUGIN_MANUFACTURER_CODE ORVL
    PLUGIN_CODE VQTX
    FORMATS VST3
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    VST3_CATEGORIES Fx
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_link_libraries(Veltrane PUBLIC veltrane_all veltrane_juce)

# Where the bundle lands in the build tree, for the install script and the hosting tests.
set(VELTRANE_BUNDLE_DIR "${CMAKE_BINARY_DIR}/Veltrane_artefacts/$<CONFIG>/VST3/Veltrane.vst3")
install(DIRECTORY "${VELTRANE_BUNDLE_DIR}" DESTINATION . USE_SOURCE_PERMISSIONS)

# The plug-in's own licence and those of the embedded fonts travel inside the bundle.
add_custom_command(TARGET Veltrane_VST3 POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELTRANE_BUNDLE_DIR}/Contents/Resources/Licences"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${PROJECT_SOURCE_DIR}/LICENSE" "${VELTRANE_BUNDLE_DIR}/Contents/Resources/Licences/Veltrane.txt"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${VELTRANE_FONT_LICENCE_FILES} "${VELTRANE_BUNDLE_DIR}/Contents/Resources/Licences"
    VERBATIM)
