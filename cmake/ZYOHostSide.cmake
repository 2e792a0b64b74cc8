# The host test and the host benchmark load the built VST3 as a host does. They are hosts, not the
# plug-in: they need JUCE with VST3 hosting on, compiled here once for both.
add_library(zyo_vst3_host_juce STATIC)
target_link_libraries(zyo_vst3_host_juce
    PRIVATE juce::juce_audio_processors
    PUBLIC juce::juce_recommended_config_flags PkgConfig::ZYO_SYSLIBS)
target_compile_definitions(zyo_vst3_host_juce PUBLIC
    JUCE_PLUGINHOST_VST3=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_STANDALONE_APPLICATION=1)

# What a host program links: those objects, and JUCE's headers as system headers.
add_library(zyo_vst3_host INTERFACE)
target_include_directories(zyo_vst3_host SYSTEM INTERFACE $<TARGET_PROPERTY:zyo_vst3_host_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(zyo_vst3_host INTERFACE
    $<TARGET_PROPERTY:zyo_vst3_host_juce,COMPILE_DEFINITIONS>
    ZYO_VST3_BINARY_DIR="$<TARGET_FILE_DIR:ZYO_VST3>")
target_link_libraries(zyo_vst3_host INTERFACE zyo_vst3_host_juce)
