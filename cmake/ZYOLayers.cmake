# One static library per layer of src/, each linking only the layers before it:
#
#   common <- dsp <- services <- modulation <- modulation/editing <- engine
#   <- presets <- processor <- editor side (zyo_ui) <- app (the ZYO target)
#
# Each library compiles against its own include view, a folder of links to the
# source folders of its layer and the layers before it, so an include that
# points up a layer names a file the compiler cannot find. scripts/check-layers.sh
# covers what a view cannot see (headers that no lower .cpp includes).

set(ZYO_SRC ${CMAKE_CURRENT_SOURCE_DIR}/src)
set(ZYO_VIEWS ${CMAKE_BINARY_DIR}/layer-views)
set(ZYO_GENERATED ${CMAKE_BINARY_DIR}/generated)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/ZYOVersion.h.in ${ZYO_GENERATED}/common/ZYOVersion.h @ONLY)

# The editor-side folders; any of them that exists joins zyo_ui. Creating one
# of these folders under src/ is all it takes (the glob below notices it).
set(ZYO_UI_FOLDERS themes controls panels visuals editor browser)
set(ZYO_KNOWN_FOLDERS common dsp services modulation engine presets processor ${ZYO_UI_FOLDERS} app resources)

file(GLOB ZYO_TOP_FOLDERS CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${ZYO_SRC} ${ZYO_SRC}/*)
set(ZYO_PRESENT_UI_FOLDERS)
foreach(folder IN LISTS ZYO_TOP_FOLDERS)
    if(NOT IS_DIRECTORY ${ZYO_SRC}/${folder})
        continue()
    endif()
    if(NOT folder IN_LIST ZYO_KNOWN_FOLDERS)
        message(FATAL_ERROR "src/${folder} belongs to no layer: add it to cmake/ZYOLayers.cmake and scripts/check-layers.sh")
    endif()
    if(folder IN_LIST ZYO_UI_FOLDERS)
        list(APPEND ZYO_PRESENT_UI_FOLDERS ${folder})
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
# the previous layer's library is linked; the precompiled header is built once, by the first
# layer, and reused by the audio-side layers after it (PCH_FROM), or built from a list of
# headers of the layer's own (PCH).
function(zyo_add_layer name)
    cmake_parse_arguments(LAYER "" "LINKS;PCH_FROM" "SOURCES;EXCLUDE;VIEW;PCH" ${ARGN})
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

set(ZYO_TOP_LAYER zyo_processor)
set(ZYO_TOP_VIEW common dsp services modulation engine presets processor)
if(ZYO_PRESENT_UI_FOLDERS)
    set(ui_sources)
    if(ZYO_THREAD_TESTS_ONLY)
        # The threaded tests draw the views' scenes from the display rings, nothing more: the
        # ThreadSanitizer build compiles those, and the theme they draw with, not the editor.
        list(APPEND ui_sources ${ZYO_SRC}/themes/*.cpp ${ZYO_SRC}/themes/*.h)
        foreach(file IN ITEMS ChaosScenes CrtViewFrame LissajousTrace TextMask DotStamper ViewTheme)
            list(APPEND ui_sources ${ZYO_SRC}/visuals/${file}.cpp ${ZYO_SRC}/visuals/${file}.h)
        endforeach()
    else()
        foreach(folder IN LISTS ZYO_PRESENT_UI_FOLDERS)
            list(APPEND ui_sources ${ZYO_SRC}/${folder}/*.cpp ${ZYO_SRC}/${folder}/*.h)
        endforeach()
    endif()
    list(APPEND ZYO_TOP_VIEW ${ZYO_PRESENT_UI_FOLDERS})
    zyo_add_layer(zyo_ui
        SOURCES ${ui_sources}
        VIEW ${ZYO_TOP_VIEW}
        LINKS zyo_processor
        PCH ${ZYO_PCH_EDITOR})
    target_link_libraries(zyo_ui PRIVATE ZYOBinaryData)
    set(ZYO_TOP_LAYER zyo_ui)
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
