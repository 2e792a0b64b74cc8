# What every target that compiles the project's own code shares: no warning passes, and JUCE's
# headers are parsed once per target instead of once per file.

# Fails the target's build on any warning in its own sources (JUCE's headers reach it as system
# headers, whose warnings the compiler keeps quiet).
function(zyo_strict_warnings target)
    if(ZYO_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The JUCE modules nearly every file includes, one way or another; the editor side and the tests
# add the OpenGL module (and with it the GUI ones). The thread-only build has no OpenGL module.
set(ZYO_PCH_AUDIO
    <juce_audio_processors/juce_audio_processors.h>
    <juce_dsp/juce_dsp.h>)
set(ZYO_PCH_EDITOR ${ZYO_PCH_AUDIO})
if(NOT ZYO_THREAD_TESTS_ONLY)
    list(APPEND ZYO_PCH_EDITOR <juce_opengl/juce_opengl.h>)
endif()
