#pragma once

#include <juce_core/juce_core.h>

namespace zyo
{
// Where code below the services hands its diagnostic lines (the processor's logger). Any thread,
// the audio thread included: an implementation never blocks on disk.
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void log (const juce::String& message) = 0;
};
} // namespace zyo
