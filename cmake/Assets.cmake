# The pictures and typefaces the editor draws, compiled into one static library (veltrane_assets,
# namespace VeltraneAssets, header "VeltraneAssets.h"). The SVGs live in assets/; the typefaces
# come from installed Debian font packages and are never part of the repository.
# Sets VELTRANE_FONT_LICENCE_FILES: the fonts' licence texts, copied into the build tree, for
# whatever ships the plug-in to put beside it.
set(VELTRANE_FONT_DIR "/usr/share/fonts/truetype" CACHE PATH "Folder holding the jetbrains-mono, quicksand and lato font folders")
set(VELTRANE_FONT_DOC_DIR "/usr/share/doc" CACHE PATH "Folder holding the font packages' copyright files")

# "<package>|<folder>|<file>,<file>...", one entry per font package.
set(veltrane_font_packages
    "fonts-jetbrains-mono|jetbrains-mono|JetBrainsMono-Regular.ttf,JetBrainsMono-Medium.ttf,JetBrainsMono-Bold.ttf"
    "fonts-quicksand|quicksand|Quicksand-Regular.ttf,Quicksand-Medium.ttf,Quicksand-Bold.ttf"
    "fonts-lato|lato|Lato-Regular.ttf,Lato-Medium.ttf")

set(veltrane_font_files "")
set(VELTRANE_FONT_LICENCE_FILES "")
set(veltrane_missing "")
set(veltrane_licence_dir "${CMAKE_BINARY_DIR}/licences")
file(MAKE_DIRECTORY "${veltrane_licence_dir}")

foreach(entry IN LISTS veltrane_font_packages)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 package)
    list(GET fields 1 folder)
    list(GET fields 2 names)
    string(REPLACE "," ";" names "${names}")
    foreach(name IN LISTS names)
        set(path "${VELTRANE_FONT_DIR}/${folder}/${name}")
        if(EXISTS "${path}")
            list(APPEND veltrane_font_files "${path}")
        else()
            list(APPEND veltrane_missing "${path} (package ${package})")
        endif()
    endforeach()

    set(licence "${VELTRANE_FONT_DOC_DIR}/${package}/copyright")
    if(EXISTS "${licence}")
        configure_file("${licence}" "${veltrane_licence_dir}/${package}.txt" COPYONLY)
        list(APPEND VELTRANE_FONT_LICENCE_FILES "${veltrane_licence_dir}/${package}.txt")
    else()
        list(APPEND veltrane_missing "${licence} (package ${package})")
    endif()
endforeach()

if(veltrane_missing)
    list(JOIN veltrane_missing "\n  " text)
    message(FATAL_ERROR "Font files the editor embeds are missing:\n  ${text}\n"
        "Install fonts-jetbrains-mono, fonts-quicksand and fonts-lato (scripts/setup.sh does).")
endif()

file(GLOB_RECURSE veltrane_svg_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*.svg")
list(SORT veltrane_svg_files)

set(veltrane_asset_files ${veltrane_font_files} ${veltrane_svg_files})
juce_add_binary_data(veltrane_assets
    NAMESPACE VeltraneAssets
    HEADER_NAME VeltraneAssets.h
    SOURCES ${veltrane_asset_files})

# JUCE regenerates the data only when the list of files changes; an edited file must count too.
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_veltrane_assets/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${veltrane_asset_files})
