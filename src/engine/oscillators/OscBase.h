#pragma once

#include <juce_dsp/juce_dsp.h>

namespace zyo
{
// What the voice needs of its current oscillator. Oscillators are members of the voice and are never
// deleted through this interface.
class OscBase
{
public:
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void noteOn (int note, float velocity, float bend) = 0;
    virtual void noteOff (float velocity, bool allowTailOff) = 0;
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context) = 0;
    virtual void setNote (int note, float fraction) = 0;
    virtual void setPitchBend (float bend) = 0;
    virtual void setMonitored (bool shouldBeMonitored) { monitored = shouldBeMonitored; }
    virtual bool isMonitored() const { return monitored; }
    virtual void clearDisplayBuffer() {}

protected:
    ~OscBase() = default;

    bool monitored = false;
};
} // namespace zyo
