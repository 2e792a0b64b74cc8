#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "common/CircularBuffer.h"
#include "common/ParameterIds.h"
#include "dsp/oscillators/LissajouGenerator.h"
#include "engine/ModulationAccess.h"
#include "modulation/ModulatableModule.h"

#include <array>
#include <atomic>

namespace zyo
{
// The Lissajous driver of the VPS oscillator: listens to the LISSAJOU_ parameters, reads their
// modulated values once per sample and steps the generator; while its owner is monitored it
// feeds the editor's Lissajous display with (x, y, 1, 0) records. Parameter changes may come
// from any thread: they are stored in atomics and taken up by the audio thread at its next
// sample, so the generator's ramps are only ever touched by one thread.
class LissajouOsc : public juce::AudioProcessorValueTreeState::Listener, public ModulatableModule
{
public:
    enum Parameter
    {
        freq,
        ratio,
        phase,
        keyTrack,
        numModulatable
    };

    using DisplayRecord = std::array<float, 4>;
    using DisplayBuffer = CircularBuffer<DisplayRecord>;

    // The parameters this generator listens to (the processor registers it for each).
    static constexpr std::array<const char*, 6> kListenedParameters { ids::LISSAJOU_FREQ_,     ids::LISSAJOU_RATIO_,
                                                                      ids::LISSAJOU_PHASE_,    ids::LISSAJOU_LFO_,
                                                                      ids::LISSAJOU_KEYTRACK_, ids::LISSAJOU_RETRIG_ };

    LissajouOsc();
    ~LissajouOsc() override = default;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateModulationIndices() override;

    // Owner's side (audio thread or prepare).
    void setSampleRate (float rate) noexcept { generator.setSampleRate (rate); }
    void setRampLength (int numSamples) noexcept { generator.setRampLength (numSamples); }
    void setNote (int note, float pitch) noexcept { generator.setNote (note, pitch); }
    void updateFrequencies() noexcept { generator.updateFrequencies(); }
    void resetPhases() noexcept { generator.resetPhases(); }
    void setDisplayEnabled (bool shouldDisplay) noexcept { generator.setDisplayEnabled (shouldDisplay); }
    bool isDisplayEnabled() const noexcept { return generator.isDisplayEnabled(); }
    bool shouldRetrigger() const noexcept { return retrigger.load (std::memory_order_relaxed); }

    // Which parameters the routing feeds. The routing only changes between blocks, so an owner
    // stepping a whole block asks once and hands the answer to every step.
    using Routing = std::array<bool, numModulatable>;
    Routing getRouting() const noexcept
    {
        Routing routed {};
        for (size_t p = 0; p < routed.size(); ++p)
            routed[p] = isDestinationModulated (context, destinations[p]);
        return routed;
    }

    // One sample step; the new (x, y) is in getOutput().
    void process() noexcept { process (getRouting()); }

    void process (const Routing& routed) noexcept
    {
        applyLfoMode();
        const bool recordDue = generator.process (modulated (routed, freq), modulated (routed, ratio),
                                                  modulated (routed, phase), modulated (routed, keyTrack));
        if (recordDue && displayRing != nullptr)
            displayRing->push (generator.getDisplayRecord());
    }

    // numSamples steps of process, for a voice that only keeps moving (its output is not used),
    // display records included.
    void advance (const Routing& routed, int numSamples) noexcept
    {
        applyLfoMode();
        generator.advance (modulated (routed, freq), modulated (routed, ratio), modulated (routed, phase),
                           modulated (routed, keyTrack), numSamples, [this] (const DisplayRecord& record)
                           {
                               if (displayRing != nullptr)
                                   displayRing->push (record);
                           });
    }

    // A block of steps, each sample's (x, y) into x and y; a steady slow curve takes the
    // generator's cheaper block path, display records included.
    void processBlock (const Routing& routed, float* x, float* y, int numSamples) noexcept
    {
        const bool steady = ! routed[freq] && ! routed[ratio] && ! routed[phase] && ! routed[keyTrack]
                            && lfoMode.load (std::memory_order_relaxed) == generator.isLfoMode()
                            && getParameterValue (freq) == generator.getFrequency()
                            && getParameterValue (ratio) == generator.getRatio()
                            && getParameterValue (keyTrack) == generator.getKeyTrack()
                            && getParameterValue (phase) == generator.getPhaseOffset();
        if (steady && generator.processSteady (x, y, numSamples))
        {
            generator.takeDisplayRecords (x, y, numSamples, [this] (const DisplayRecord& record)
                                          {
                                              if (displayRing != nullptr)
                                                  displayRing->push (record);
                                          });
            return;
        }

        for (int n = 0; n < numSamples; ++n)
        {
            process (routed);
            x[n] = generator.getOutput()[0];
            y[n] = generator.getOutput()[1];
        }
    }

    // The parameter's last received value (the base of its modulation).
    float getParameterValue (int parameter) const noexcept
    {
        return parameterValues[(size_t) parameter].load (std::memory_order_relaxed);
    }

    const LissajouGenerator::Output& getOutput() const noexcept { return generator.getOutput(); }
    const float* getOutputPointer() const noexcept { return generator.getOutputPointer(); }

    // The shared display ring (set by the processor before audio runs).
    void setDisplayRing (DisplayBuffer* ring) noexcept { displayRing = ring; }
    DisplayBuffer* getDisplayRing() const noexcept { return displayRing; }

    const LissajouGenerator& getGenerator() const noexcept { return generator; }
    int getDestination (int parameter) const noexcept { return destinations[(size_t) parameter]; }

private:
    // Every step reads the modulation at the block's first sample.
    float modulated (const Routing& routed, Parameter p) const noexcept
    {
        const auto base = getParameterValue (p);
        return routed[(size_t) p] ? context->getModulatedValue (destinations[(size_t) p], base, 0) : base;
    }

    void applyLfoMode() noexcept
    {
        const bool lfo = lfoMode.load (std::memory_order_relaxed);
        if (lfo != generator.isLfoMode())
        {
            generator.setLfoMode (lfo);
            generator.updateFrequencies();
        }
    }

    LissajouGenerator generator;
    std::atomic<bool> lfoMode { true };
    std::atomic<bool> retrigger { false };
    std::array<int, numModulatable> destinations;
    std::array<std::atomic<float>, numModulatable> parameterValues { 440.0f, 1.0f, 0.0f, 0.0f };
    DisplayBuffer* displayRing = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LissajouOsc)
};
} // namespace zyo
