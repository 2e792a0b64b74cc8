#pragma once

#include <juce_dsp/juce_dsp.h>

#include "modulation/ModulatableModule.h"

namespace zyo
{
// What the voice needs of its current filter. Every model is stereo and reports no latency.
class FilterBase : public ModulatableModule
{
public:
    ~FilterBase() override = default;

    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context) = 0;
    virtual void reset() = 0;
    virtual void setCutoff (float cutoffHz) = 0;
    virtual void setResonance (float resonance) = 0;
    virtual void setDrive (float drive) = 0;
    virtual void setEnabled (int shouldBeEnabled) { enabled = shouldBeEnabled; }
    virtual void noteOn (int note, float velocity, float bend) = 0;
    virtual void noteOff (float velocity, bool allowTailOff) = 0;
    virtual void setPitchBend (float semitones) = 0;
    virtual void setNotePitch (float fractionalNote) = 0;
    virtual void setKeyTrack (float amount) = 0;
    virtual juce::String getName() const = 0;
    virtual bool isStereo() const { return true; }
    virtual bool hasResonance() const = 0;
    virtual bool isLowPass() const { return true; }
    virtual int getLatencyInSamples() const { return 0; }

protected:
    int enabled = 1;
    int note = 0;
    float finePitch = 0.0f;
};
} // namespace zyo
