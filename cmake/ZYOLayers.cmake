# One static library per layer of src/, each linking only the layers before it:
#
#   common <- dsp <- services <- modulation <- modulation/editing <- engine
#   <- presets <- processor <- themes <- controls <- visuals, browser (side by
#   side) <- panels <- editor <- app (the ZYO target)
#
# Each library compiles against its own include view, a folder of links to the
# source folders of its layer and the layers before it, so an include that
# points up a layer names a file the compiler cannot find. scripts/check-layers.sh
# covers what a view cannot see (headers that no lower .cpp includes).

set(ZYO_SRC ${CMAKE_CURRENT_SOURCE_DIR}/src)
set(ZYO_VIEWS ${CMAKE_BINARY_DIR}/layer-views)
set(ZYO_GENERATED ${CMAKE_BINARY_DIR}/generated)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/ZYOVersion.h.in ${ZYO_GENERATED}/common/ZYOVersion.h @ONLY)

# The editor-side folders, bottom first (visuals and browser side by side).
set(ZYO_UI_FOLDERS themes controls visuals browser panels editor)
set(ZYO_KNOWN_FOLDERS common dsp services modulation engine presets processor ${ZYO_UI_FOLDERS} app resources)

file(GLOB ZYO_TOP_FOLDERS CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${ZYO_SRC} ${ZYO_SRC}/*)
foreach(folder IN LISTS ZYO_TOP_FOLDERS)
    if(IS_DIRECTORY ${ZYO_SRC}/${folder} AND NOT folder IN_LIST ZYO_KNOWN_FOLDERS)
        message(FATAL_ERROR "src/${folder} belongs to no layer: add it to cmake/ZYOLayers.cmake and scripts/check-layers.sh")
    endif()
endforeach()

# JUCE's headers and definitions as the ZYO target compiles them, and its
# objects at link time, without compiling a JUCE source again.
# The headers come in as system headers: their warnings are JUCE's, not the project's.
add_library(zyo_juce INTERFACE)
target_include_directories(zyo_juce SYSTEM INTERFACE $<TARGET_PROPERTY:ZYO,INCLUDE_DIRECTORIES>)
target_compile_definitions(zyo_juce INTERFACE $<TARGET_PROPERTY:ZYO,COMPILE_DEFINITIONS>)
target_link_libraries(zyo_juce INTERFACE
    $<LINK_ONLY:ZYO>
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags
    PkgConfig::ZYO_SYSLIBS)

# view: the folder of links; entries: "folder" links src/folder whole,
# "modulation-audio" links src/modulation without its editing/ subfolder.
function(zyo_make_view view)
    set(root ${ZYO_VIEWS}/${view})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(entry IN LISTS ARGN)
        if(entry STREQUAL "modulation-audio")
            file(MAKE_DIRECTORY ${root}/modulation)
            file(GLOB children LIST_DIRECTORIES true RELATIVE ${ZYO_SRC}/modulation ${ZYO_SRC}/modulation/*)
            foreach(child IN LISTS children)
                if(NOT child STREQUAL "editing")
                    file(CREATE_LINK ${ZYO_SRC}/modulation/${child} ${root}/modulation/${child} SYMBOLIC)
                endif()
            endforeach()
        else()
            file(CREATE_LINK ${ZYO_SRC}/${entry} ${root}/${entry} SYMBOLIC)
        endif()
    endforeach()
endfunction()

# name: the library; sources: the glob patterns; view: the folders it may include;
# links: the libraries of the layers just before it; the precompiled header is built once, by the first
# layer, and reused by the audio-side layers after it (PCH_FROM), or built from a list of
# headers of the layer's own (PCH).
function(zyo_add_layer name)
    cmake_parse_arguments(LAYER "" "PCH_FROM" "SOURCES;EXCLUDE;VIEW;PCH;LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${LAYER_SOURCES})
    foreach(pattern IN LISTS LAYER_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${pattern})
    endforeach()
    zyo_make_view(${name} ${LAYER_VIEW})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PRIVATE ${ZYO_VIEWS}/${name})
    target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    zyo_strict_warnings(${name})
    if(LAYER_PCH_FROM)
        target_precompile_headers(${name} REUSE_FROM ${LAYER_PCH_FROM})
    elseif(LAYER_PCH)
        target_precompile_headers(${name} PRIVATE ${LAYER_PCH})
    endif()
endfunction()

zyo_add_layer(zyo_common
    SOURCES ${ZYO_SRC}/common/*.cpp ${ZYO_SRC}/common/*.h
    VIEW common
    LINKS zyo_juce
    PCH ${ZYO_PCH_AUDIO})
target_include_directories(zyo_common PUBLIC ${ZYO_GENERATED})

zyo_add_layer(zyo_dsp
    SOURCES ${ZYO_SRC}/dsp/*.cpp ${ZYO_SRC}/dsp/*.h
    VIEW common dsp
    LINKS zyo_common
    PCH_FROM zyo_common)

# The VPS pack fuses its multiply-adds by hand where it may; the Ladder steps it runs alongside
# must round exactly as the Ladder's own loop does, so the compiler fuses nothing there.
set_source_files_properties(${ZYO_SRC}/dsp/oscillators/VPSPack.cpp PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
# GCC takes the optimisation options stored in a precompiled header over the command line's, and
# a header parsed before a file's own "#pragma GCC optimize" misses that pragma: files that set
# their own optimisation options do without the precompiled header.
set_source_files_properties(${ZYO_SRC}/dsp/oscillators/VPSPack.cpp ${ZYO_SRC}/dsp/oscillators/VPSLaneBank.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

zyo_add_layer(zyo_services
    SOURCES ${ZYO_SRC}/services/*.cpp ${ZYO_SRC}/services/*.h
    VIEW common dsp services
    LINKS zyo_dsp
    PCH_FROM zyo_common)

zyo_add_layer(zyo_modulation
    SOURCES ${ZYO_SRC}/modulation/*.cpp ${ZYO_SRC}/modulation/*.h
    EXCLUDE "/modulation/editing/"
    VIEW common dsp services modulation-audio
    LINKS zyo_services
    PCH_FROM zyo_common)

zyo_add_layer(zyo_modulation_editing
    SOURCES ${ZYO_SRC}/modulation/editing/*.cpp ${ZYO_SRC}/modulation/editing/*.h
    VIEW common dsp services modulation
    LINKS zyo_modulation
    PCH_FROM zyo_common)

zyo_add_layer(zyo_engine
    SOURCES ${ZYO_SRC}/engine/*.cpp ${ZYO_SRC}/engine/*.h
    VIEW common dsp services modulation engine
    LINKS zyo_modulation_editing
    PCH_FROM zyo_common)

zyo_add_layer(zyo_presets
    SOURCES ${ZYO_SRC}/presets/*.cpp ${ZYO_SRC}/presets/*.h
    VIEW common dsp services modulation engine presets
    LINKS zyo_engine
    PCH_FROM zyo_common)

zyo_add_layer(zyo_processor
    SOURCES ${ZYO_SRC}/processor/*.cpp ${ZYO_SRC}/processor/*.h
    VIEW common dsp services modulation engine presets processor
    LINKS zyo_presets
    PCH_FROM zyo_common)
target_link_libraries(zyo_processor PRIVATE ZYOBinaryData)

# The editor side: a library per folder, each on the view of the folders below it.
set(ZYO_PROCESSOR_VIEW common dsp services modulation engine presets processor)
zyo_add_layer(zyo_themes
    SOURCES ${ZYO_SRC}/themes/*.cpp ${ZYO_SRC}/themes/*.h
    VIEW ${ZYO_PROCESSOR_VIEW} themes
    LINKS zyo_processor
    PCH ${ZYO_PCH_EDITOR})

if(ZYO_THREAD_TESTS_ONLY)
    # The threaded tests draw the views' scenes from the display rings, nothing more: the
    # ThreadSanitizer build compiles those, and the theme they draw with, not the editor.
    set(scene_sources)
    foreach(file IN ITEMS ChaosScenes CrtViewFrame LissajousTrace TextMask DotStamper ViewTheme)
        list(APPEND scene_sources ${ZYO_SRC}/visuals/${file}.cpp ${ZYO_SRC}/visuals/${file}.h)
    endforeach()
    zyo_add_layer(zyo_visuals
        SOURCES ${scene_sources}
        VIEW ${ZYO_PROCESSOR_VIEW} themes controls visuals
        LINKS zyo_themes
        PCH_FROM zyo_themes)
    set(ZYO_TOP_LAYER zyo_visuals)
    set(ZYO_TOP_VIEW ${ZYO_PROCESSOR_VIEW} themes controls visuals)
else()
    zyo_add_layer(zyo_controls
        SOURCES ${ZYO_SRC}/controls/*.cpp ${ZYO_SRC}/controls/*.h
        VIEW ${ZYO_PROCESSOR_VIEW} themes controls
        LINKS zyo_themes
        PCH_FROM zyo_themes)
    zyo_add_layer(zyo_visuals
        SOURCES ${ZYO_SRC}/visuals/*.cpp ${ZYO_SRC}/visuals/*.h
        VIEW ${ZYO_PROCESSOR_VIEW} themes controls visuals
        LINKS zyo_controls
        PCH_FROM zyo_themes)
    zyo_add_layer(zyo_browser
        SOURCES ${ZYO_SRC}/browser/*.cpp ${ZYO_SRC}/browser/*.h
        VIEW ${ZYO_PROCESSOR_VIEW} themes controls browser
        LINKS zyo_controls
        PCH_FROM zyo_themes)
    zyo_add_layer(zyo_panels
        SOURCES ${ZYO_SRC}/panels/*.cpp ${ZYO_SRC}/panels/*.h
        VIEW ${ZYO_PROCESSOR_VIEW} themes controls visuals browser panels
        LINKS zyo_visuals zyo_browser
        PCH_FROM zyo_themes)
    zyo_add_layer(zyo_editor
        SOURCES ${ZYO_SRC}/editor/*.cpp ${ZYO_SRC}/editor/*.h
        VIEW ${ZYO_PROCESSOR_VIEW} ${ZYO_UI_FOLDERS}
        LINKS zyo_panels
        PCH_FROM zyo_themes)
    target_link_libraries(zyo_editor PRIVATE ZYOBinaryData)
    set(ZYO_TOP_LAYER zyo_editor)
    set(ZYO_TOP_VIEW ${ZYO_PROCESSOR_VIEW} ${ZYO_UI_FOLDERS})
endif()

# app/: the entry point, compiled in the plug-in target against the full view.
if(NOT ZYO_THREAD_TESTS_ONLY)
    file(GLOB_RECURSE ZYO_APP_SOURCES CONFIGURE_DEPENDS ${ZYO_SRC}/app/*.cpp ${ZYO_SRC}/app/*.h)
    zyo_make_view(app ${ZYO_TOP_VIEW} app)
    target_sources(ZYO PRIVATE ${ZYO_APP_SOURCES})
    set_source_files_properties(${ZYO_APP_SOURCES} TARGET_DIRECTORY ZYO PROPERTIES
        INCLUDE_DIRECTORIES "${ZYO_VIEWS}/app;${ZYO_GENERATED}")
    # The JUCE sources of this target keep their warnings; the entry point has none, and sees
    # JUCE's headers as system headers.
    set_property(SOURCE ${ZYO_APP_SOURCES} TARGET_DIRECTORY ZYO APPEND PROPERTY
        COMPILE_OPTIONS -isystem ${JUCE_MODULES_DIR} $<$<BOOL:${ZYO_WARNINGS_AS_ERRORS}>:-Werror>)
endif()

# Everything, for the deliverables, the tests and the benchmarks (the last two
# include from src/ directly). The deliverables link it after ZYO, whose entry
# point needs the processor; the layers take JUCE from ZYO again (zyo_juce).
add_library(zyo_core INTERFACE)
target_link_libraries(zyo_core INTERFACE ${ZYO_TOP_LAYER} ZYOBinaryData)
foreach(deliverable IN ITEMS ZYO_Standalone ZYO_VST3)
    if(TARGET ${deliverable})
        target_link_libraries(${deliverable} PRIVATE zyo_core)
    endif()
endforeach()
