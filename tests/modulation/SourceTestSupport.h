#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/EngineTestHelpers.h"
#include "modulation/ModulationTestRig.h"
#include "modulation/ModulationContext.h"
#include "modulation/TempoSyncManager.h"

#include <array>
#include <memory>
#include <vector>

namespace zyo::test
{
// The modulation rate every source runs at in these tests: 44.1 kHz audio, default setting.
inline constexpr double kAudioRate = 44100.0;
inline constexpr double kModRate = 512.0;

// A source by its matrix name, prepared for 512-sample blocks at kAudioRate.
template <typename Source>
std::unique_ptr<Source> preparedSource (const juce::String& name)
{
    auto source = std::make_unique<Source> (name);
    source->prepareToPlay (512, kAudioRate);
    return source;
}

// One computation of a source (a modulation tick), outputs copied out. Parameter changes handed
// over since the last tick are applied first, as a block start does.
template <std::size_t N, typename Source>
std::array<float, N> tick (Source& source, int sampleIndex = 0)
{
    source.applyPendingParameters();
    std::array<float, N> out {};
    source.computeOutputs (out.data(), sampleIndex);
    return out;
}

// A voice context "voice_0" with target slots for a source's own parameters and a driver
// source whose constant output modulates them.
struct SourceContextRig
{
    int addTarget (const juce::String& parameterID, float minimum, float maximum)
    {
        return context.getMatrix()->addTargetSlot (parameterID + "@0", juce::NormalisableRange<float> (minimum, maximum),
                                                   true, nullptr);
    }

    // Registers the driver (once) and the source under test; the source resolves its slots.
    template <typename Source>
    Source& add (std::unique_ptr<Source> source)
    {
        if (driver == nullptr)
        {
            auto d = std::make_unique<ConstantModulator> ("DRIVER@0", 1);
            driver = d.get();
            context.registerModulator (std::move (d));
        }
        auto& ref = *source;
        context.registerModulator (std::move (source));
        return ref;
    }

    // target += amount x value (in units of the target's range), live at once.
    void connect (int target, float amount, float value)
    {
        auto* matrix = context.getMatrix();
        matrix->addConnection (driver->matrixRows[0], target, amount);
        matrix->applyPendingChanges();
        matrix->setSourceValue (driver->matrixRows[0], value, 0, kAudioRate);
    }

    VoiceModulationContext context { "voice_0", 0 };
    ConstantModulator* driver = nullptr;
};

// Host transport for the tempo manager: playing at bpm from ppq.
inline juce::AudioPlayHead::PositionInfo transportAt (double ppq, double bpm = 120.0, bool playing = true)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (bpm);
    info.setIsPlaying (playing);
    info.setPpqPosition (ppq);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    return info;
}
} // namespace zyo::test
