/*
 * Turns a note's velocities and its pressure, bend, slide and mod wheel gestures into seven
 * modulation outputs, next to a linear envelope. trigger and release move the envelope between
 * stages, and computeOutputs advances it by one precomputed step per call. Gesture setters only
 * give the smoothers new targets, which computeOutputs then approaches step by step. Both step
 * sizes and smoother lengths are counted in modulationRate steps, so they are renewed in
 * prepareToPlay. trigger also arms setSlide to take the next timbre as the note's reference.
 */
#include "modulation/MPEModulator.h"

#include "common/DisplayData.h"
#include "common/DspMath.h"
#include "common/ParameterIds.h"
#include "services/ZYOSingleton.h"

#include <cmath>

namespace zyo
{
namespace
{
// The lower limit keeps the stored attack and release times off 0, since recomputeSteps divides by
// them.
constexpr float kMinEnvelopeTime = 0.001f;
constexpr float kMaxEnvelopeTime = 5.0f;
constexpr float kMaxSmoothTime = 1.0f;
// These limits keep both ref and 1 - ref above 0, as mapSlide divides by each of them in full
// range.
constexpr float kMinSlideReference = 0.01f;
constexpr float kMaxSlideReference = 0.99f;
} // namespace

MPEModulator::MPEModulator (const juce::String& sourceKey) : ModulationSource (sourceKey, kNumOutputs)
{
    handOverParameters (parameterIds());
}

juce::StringArray MPEModulator::parameterIds()
{
    using namespace zyo::ids;
    return { MPE_ENV_ATTACK, MPE_ENV_RELEASE, MPE_PRESSURE_SMOOTH, MPE_BEND_SMOOTH, MPE_SLIDE_SMOOTH, MPE_MODWHEEL_SMOOTH };
}

//==============================================================================
void MPEModulator::resetSmoother (Smoothed& value, float smoothTime) noexcept
{
    // Jumps to the target and clears the countdown; later targets ramp over the new length.
    value.reset ((int) std::floor ((double) smoothTime * modulationRate));
}

void MPEModulator::prepareToPlay (int blockSize, double newSampleRate)
{
    ModulationSource::prepareToPlay (blockSize, newSampleRate);
    // Smoother lengths depend on the rate, so each is rebuilt here, and any ramp under way ends at
    // its target.
    resetSmoother (pressure, pressureSmoothTime);
    resetSmoother (pitchBend, bendSmoothTime);
    resetSmoother (slide, slideSmoothTime);
    resetSmoother (modWheel, modWheelSmoothTime);

    // A note held across this call loses its envelope: the idle stage outputs 0 until the next
    // trigger.
    envelopeStage = idle;
    envelopeValue = 0.0f;
    attackStep = releaseStep = 0.0f;
    if (modulationRate > 0.0)
        recomputeSteps();
}

void MPEModulator::recomputeSteps() noexcept
{
    // Modulation of the two times is sampled only when this method runs: on prepare, note-on,
    // note-off and a change of either time. Between those moments the steps stay fixed.
    const auto a = (context != nullptr && attackSlot >= 0) ? context->getBlockModulatedValue (attackSlot, attackTime) : attackTime;
    const auto r = (context != nullptr && releaseSlot >= 0) ? context->getBlockModulatedValue (releaseSlot, releaseTime) : releaseTime;
    // A step is the share of the full 0..1 range covered per call. At 1000 calls per second, 0.01
    // s gives 0.1, so a full attack takes ten calls.
    attackStep = (float) (1.0 / (modulationRate * (double) a));
    releaseStep = (float) (1.0 / (modulationRate * (double) r));
}

void MPEModulator::computeOutputs (float* outputs, int)
{
    switch (envelopeStage)
    {
        case attack:
            // Starting part of the way up shortens the attack: from 0.5 it takes half the set
            // time.
            envelopeValue += attackStep;
            if (envelopeValue >= 1.0f)
            {
                envelopeStage = sustain;
                envelopeValue = 1.0f;
            }
            break;

        case sustain:
            envelopeValue = 1.0f;
            break;

        case releasing:
            // The step is measured against the full range, so a note released at 0.5 fades out in
            // half the release time.
            envelopeValue -= releaseStep;
            if (envelopeValue <= 0.0f)
            {
                envelopeStage = idle;
                // The envelope is 0..1: the last step of a release ends at 0, never below.
                envelopeValue = 0.0f;
            }
            break;

        default:
            envelopeValue = 0.0f;
            break;
    }

    // The order of these seven outputs is fixed, because the output index selects the matrix row.
    // Both velocities keep their last value until the next note-on or note-off.
    outputs[0] = envelopeValue;
    outputs[1] = velocity;
    outputs[2] = releaseVelocity;
    outputs[3] = pressure.getNextValue();
    outputs[4] = pitchBend.getNextValue();
    outputs[5] = slide.getNextValue();
    outputs[6] = modWheel.getNextValue();
}

void MPEModulator::publishToDisplay (const float* values)
{
    publishToHistoryRows (values, DisplayData::mpeRow);
}

//==============================================================================
void MPEModulator::updateModulationIndices()
{
    using namespace zyo::ids;
    // recomputeSteps reads the attack and release slots, and with -1 it uses the stored times
    // unmodulated.
    findDestinationIndex (MPE_ENV_ATTACK, attackSlot);
    findDestinationIndex (MPE_ENV_RELEASE, releaseSlot);
    findDestinationIndex (MPE_PRESSURE_SMOOTH, pressureSmoothSlot);
    findDestinationIndex (MPE_BEND_SMOOTH, bendSmoothSlot);
    findDestinationIndex (MPE_SLIDE_SMOOTH, slideSmoothSlot);
    findDestinationIndex (MPE_MODWHEEL_SMOOTH, modWheelSmoothSlot);
}

void MPEModulator::trigger (float noteVelocity)
{
    velocity = juce::jlimit (0.0f, 1.0f, noteVelocity);
    envelopeStage = attack;  // continues from the current value
    // The reference is not known yet at note-on, so the next setSlide call supplies it.
    captureSlideReference = true;
    if (modulationRate > 0.0)
        recomputeSteps();
}

void MPEModulator::release (float noteOffVelocity)
{
    releaseVelocity = juce::jlimit (0.0f, 1.0f, noteOffVelocity);
    // A release may interrupt the attack. The fall then starts from the value reached so far,
    // without a jump to 1.
    envelopeStage = releasing;
    if (modulationRate > 0.0)
        recomputeSteps();
}

// A hand-over: the audio thread applies the change at the start of its next block.
void MPEModulator::parameterChanged (const juce::String& id, float value)
{
    postParameter (id, value);
}

void MPEModulator::applyParameter (const juce::String& id, float value)
{
    using namespace zyo::ids;

    if (id.contains (MPE_ENV_ATTACK))
    {
        // The clamp comes before the step calculation, which divides by this time. Until a rate is
        // known the steps are left alone, and prepareToPlay computes them later.
        attackTime = juce::jlimit (kMinEnvelopeTime, kMaxEnvelopeTime, value);
        if (modulationRate > 0.0)
            recomputeSteps();
        return;
    }
    if (id.contains (MPE_ENV_RELEASE))
    {
        releaseTime = juce::jlimit (kMinEnvelopeTime, kMaxEnvelopeTime, value);
        if (modulationRate > 0.0)
            recomputeSteps();
        return;
    }

    // Ties each ID to the time it sets and the smoother it rebuilds, so one loop serves all four
    // gestures.
    struct SmoothRow
    {
        const char* id;
        float* time;
        Smoothed* value;
    };
    const SmoothRow rows[] = { { MPE_PRESSURE_SMOOTH, &pressureSmoothTime, &pressure },
                               { MPE_BEND_SMOOTH, &bendSmoothTime, &pitchBend },
                               { MPE_SLIDE_SMOOTH, &slideSmoothTime, &slide },
                               { MPE_MODWHEEL_SMOOTH, &modWheelSmoothTime, &modWheel } };
    for (const auto& row : rows)
    {
        if (! id.contains (row.id))
            continue;
        *row.time = juce::jlimit (0.0f, kMaxSmoothTime, value);
        // Before a sample rate is known only the time is stored, and prepareToPlay applies it to
        // the smoother.
        if (sampleRate > 0.0)
            resetSmoother (*row.value, *row.time);
        return;
    }
}

//==============================================================================
void MPEModulator::setPressureTarget (float value) noexcept { zyo::setTargetIfChanged (pressure, value); }
void MPEModulator::setPitchBendTarget (float value) noexcept { zyo::setTargetIfChanged (pitchBend, value); }
void MPEModulator::setModWheelTarget (float value) noexcept { zyo::setTargetIfChanged (modWheel, value); }

// Measures timbre against the note's reference. Without full range, distance is doubled, so from
// reference 0.8 a timbre of 1 reaches only 0.4. With full range each side is stretched to its own
// end: 0.9 gives 0.5, while 0.4 gives 0.5 unipolar and -0.5 bipolar.
float MPEModulator::mapSlide (float t, float ref, int mode, bool fullRange) noexcept
{
    switch (mode)
    {
        case relativeUnipolar:
        {
            const auto d = std::abs (t - ref);
            float v;
            if (! fullRange)
                v = 2.0f * d;
            else
                v = t >= ref ? d / (1.0f - ref) : d / ref;
            return juce::jlimit (0.0f, 1.0f, v);
        }

        case relativeBipolar:
        {
            float v;
            if (! fullRange)
                v = 2.0f * (t - ref);
            else
                v = t < ref ? (t - ref) / ref : (t - ref) / (1.0f - ref);
            return juce::jlimit (-1.0f, 1.0f, v);
        }

        // Absolute mode and unknown mode numbers both ignore the reference.
        default:
            return juce::jlimit (0.0f, 1.0f, t);
    }
}

void MPEModulator::setSlide (float timbre) noexcept
{
    // The first timbre after note-on becomes the reference, so in the relative modes a slide
    // starts at 0 unless that timbre was clamped.
    if (captureSlideReference)
    {
        slideReference = juce::jlimit (kMinSlideReference, kMaxSlideReference, timbre);
        captureSlideReference = false;
    }

    // These defaults apply while no singleton exists.
    int mode = absolute;
    bool fullRange = false;
    // Audio thread: reads the singleton, never builds it.
    if (auto* singleton = ZYOSingleton::getInstanceWithoutCreating())
    {
        mode = singleton->config.slideMode.load (std::memory_order_relaxed);
        fullRange = singleton->config.slideDynamicFullRange.load (std::memory_order_relaxed);
    }

    // Maps the raw timbre, not the clamped reference, so small moves near the ends still count.
    zyo::setTargetIfChanged (slide, mapSlide (timbre, slideReference, mode, fullRange));
}
} // namespace zyo
