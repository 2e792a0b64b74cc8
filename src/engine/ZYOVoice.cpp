/*
 * Turns one note into sound: note, bend, glide and octave become a fractional pitch, and an
 * oscillator, a filter, the VCA gains and a final gain stage work in turn on one scratch block
 * that is added to the output. A chunk passes through beginChunk, filterChunk and endChunk in that
 * order, and chunkLength, vcaSilent, chunkRendering and rotationPacked carry its state between
 * them. prepare() has to run first, since it allocates the scratch block whose length limits a
 * chunk. Oscillator and filter changes from parameters are left in atomics and picked up at the
 * next chunk or note start, so modules are not swapped in the middle of a chunk.
 */
#include "engine/ZYOVoice.h"

#include "common/DisplayData.h"
#include "common/ParameterIds.h"
#include "common/RandomSource.h"
#include "engine/EngineSettings.h"
#include "engine/ModulationAccess.h"
#include "modulation/LFOModulator.h"
#include "modulation/MPEModulator.h"
#include "modulation/ModulationContext.h"
#include "modulation/ModulationInterfaces.h"
#include "modulation/PerlimModulator.h"

#include <cmath>

namespace zyo
{
namespace
{
// Gives the glide smoother a ramp length from construction on; prepare() replaces it with one
// derived from the sample rate.
constexpr int kInitialGlideSteps = 440;
constexpr double kGlideRampSeconds = 0.01;
// The largest 14-bit number, 2^14 - 1, so a full-scale MPE value maps to exactly 1.0.
constexpr float kMaxMpeValue = 16383.0f;
constexpr std::size_t kScratchAlignment = 16;

inline float normalised (juce::MPEValue value) noexcept
{
    return (float) value.as14BitInt() / kMaxMpeValue;
}

// Nearest integer, halves to even.
inline float roundHalfEven (float x) noexcept
{
    // std::remainder gives the signed distance to the nearest integer, ties going to the even one:
    // 1.5 leaves -0.5 and yields 2, while 2.5 leaves 0.5 and also yields 2.
    return x - std::remainder (x, 1.0f);
}
} // namespace

// Voice 0 starts enabled; the others add no sound until setEnabled (true) is called on them.
ZYOVoice::ZYOVoice (int index, juce::AudioProcessorValueTreeState* tree, DisplayData* shared)
    : voiceIndex (index), sharedData (shared), parameterTree (tree), enabled (index == 0)
{
    glide.reset (kInitialGlideSteps);
}

ZYOVoice::~ZYOVoice() = default;

//==============================================================================
bool ZYOVoice::hasValidNote() const noexcept
{
    // A cleared note has channel 0, so the channel range tells a sounding note from an empty slot.
    const auto& note = currentlyPlayingNote;
    return note.midiChannel >= 1 && note.midiChannel <= 16;
}

bool ZYOVoice::isActive() const
{
    // A released note keeps the voice busy until a chunk finds the VCA silent, and a held key
    // keeps it busy even through silence.
    return hasValidNote() && (! vcaSilent || ! isKeyOff());
}

float ZYOVoice::normalisedVelocity() const noexcept
{
    return normalised (currentlyPlayingNote.noteOnVelocity);
}

// Modulation is read at sample 0 only, so the octave is constant within a chunk. A modulation of
// 0.6 with the switch at 1 sums to 1.6 and gives 2; larger sums are held at kMaxOctave.
float ZYOVoice::computeOctave() const
{
    const auto sum = modulationAt (modulationContext, octaveDestination, 0)
                     + (float) octaveSwitch.load (std::memory_order_relaxed);
    return juce::jlimit ((float) -kMaxOctave, (float) kMaxOctave, roundHalfEven (sum));
}

void ZYOVoice::updatePitch()
{
    // Bend is added in semitones, and frequency and octave are combined in octaves. At 220 Hz,
    // octave 1 and bend 0.5 this is 0.5 + 69 + 12 * (-1 + 1) = 69.5, split into note 69 and
    // fraction 0.5.
    const auto noteNumber = bendSemitones + 69.0f + 12.0f * (std::log2 (currentFrequency / 440.0f) + octave);
    const auto whole = (int) noteNumber;
    const auto fraction = noteNumber - (float) whole;
    zyoOsc.setNote (whole, fraction);
    // The VPS oscillator leaves bend out of its own pitch; it comes in through the fraction.
    vpsOsc.setNote (whole, fraction);
    currentFilter->setNotePitch (noteNumber);
}

void ZYOVoice::setMonitored (bool shouldBeMonitored)
{
    currentOscillator->setMonitored (shouldBeMonitored);
}

bool ZYOVoice::isMonitored() const
{
    return currentOscillator->isMonitored();
}

void ZYOVoice::publishAsMonitoredVoice()
{
    if (sharedData != nullptr && voiceIndex >= 0 && voiceIndex <= 7)
        sharedData->monitoredVoice.exchange (voiceIndex);
}

void ZYOVoice::noteStarted()
{
    if (! hasValidNote())
        return;

    // Pending modules are switched in before anything below addresses the current ones, so the
    // noteOn calls reach the new oscillator and filter. Passing false avoids starting the new
    // filter twice.
    applyPendingSelections (false);

    const auto& note = currentlyPlayingNote;
    const auto velocity = normalisedVelocity();

    const auto mpe = settings::mpeMode();
    if (mpe)
    {
        bendSemitones = 0.0f;
        updatePitch();
        currentFilter->setPitchBend (0.0f);
        if (mpeModulator != nullptr)
            mpeModulator->setPitchBendTarget (0.0f);
    }
    else
    {
        bendSemitones = classicBend;
        updatePitch();
        currentFilter->setPitchBend (classicBend);
        if (mpeModulator != nullptr)
            mpeModulator->setPitchBendTarget (juce::jlimit (-1.0f, 1.0f, classicBend / (float) settings::classicPitchBendRange()));
    }

    if (mpeModulator != nullptr)
    {
        // Outside MPE mode the stored controller values are used, so a note begun after a wheel or
        // pressure move starts from the present position.
        mpeModulator->setPressureTarget (juce::jlimit (0.0f, 1.0f, mpe ? note.pressure.asUnsignedFloat() : classicPressure));
        mpeModulator->setSlide (mpe ? note.timbre.asUnsignedFloat() : 0.0f);
        mpeModulator->setModWheelTarget (juce::jlimit (0.0f, 1.0f, classicModWheel));
    }

    bendSemitones = (float) note.totalPitchbendInSemitones;
    // The parameter and its modulation are limited as a sum: 1.5 s plus 0.8 s gives 2 s, and a
    // negative sum means no glide.
    glideTime = juce::jlimit (0.0f, kMaxGlideSeconds,
                              portamentoTime.load (std::memory_order_relaxed)
                                  + modulationAt (modulationContext, portamentoDestination, 0));
    octave = computeOctave();

    // Equal temperament around note 69 at 440 Hz: note 81 is 12 semitones up and gives 880 Hz.
    const auto frequency = 440.0f * std::exp2 (((float) note.initialNote - 69.0f) / 12.0f);
    // The very first note has no earlier pitch to slide from, so it jumps to its frequency just as
    // a note without glide does.
    if (firstNote || glideTime <= 0.0f)
    {
        currentFrequency = frequency;
        glide.setCurrentAndTargetValue (frequency);
        firstNote = false;
    }
    else
    {
        // reset() snaps the smoother to its old target, so the start value must be set after it.
        // Starting from currentFrequency lets a note that interrupts a glide continue from the
        // pitch reached so far. The ramp is linear in Hz: halfway from 440 to 880 it is at 660.
        // Half a second at 48000 Hz takes 24000 steps.
        glide.reset ((int) std::floor (glideTime * (float) currentSampleRate));
        glide.setCurrentAndTargetValue (currentFrequency);
        if (frequency != currentFrequency)
            glide.setTargetValue (frequency);
    }

    updatePitch();

    currentOscillator->noteOn (note.initialNote, velocity, bendSemitones);
    currentFilter->noteOn (note.initialNote, velocity, bendSemitones);
    vca.noteOn (velocity);

    currentOscillator->setMonitored (true);
    publishAsMonitoredVoice();

    if (modulationContext != nullptr)
    {
        // The note number is stored before the triggers fire, so a modulator that reads it while
        // being triggered sees the new note.
        modulationContext->noteNumber = note.initialNote;
        for (auto* triggerable : modulationContext->triggerables)
            triggerable->trigger (velocity);
    }
}

void ZYOVoice::noteStopped (bool allowTailOff)
{
    if (! hasValidNote())
        return;

    const auto off = normalised (currentlyPlayingNote.noteOffVelocity);
    currentOscillator->noteOff (off, allowTailOff);
    currentFilter->noteOff (0.0f, allowTailOff);
    vca.noteOff();

    if (modulationContext != nullptr)
        for (auto* triggerable : modulationContext->triggerables)
            triggerable->release (off);

    // A hard stop frees the voice at once. With a tail the note stays in place, and beginChunk
    // clears it when the VCA has gone silent.
    if (! allowTailOff)
        clearCurrentNote();
}

void ZYOVoice::notePressureChanged()
{
    if (hasValidNote() && mpeModulator != nullptr)
        mpeModulator->setPressureTarget (juce::jlimit (0.0f, 1.0f, currentlyPlayingNote.pressure.asUnsignedFloat()));
}

void ZYOVoice::noteTimbreChanged()
{
    if (hasValidNote() && mpeModulator != nullptr)
        mpeModulator->setSlide (currentlyPlayingNote.timbre.asUnsignedFloat());
}

void ZYOVoice::setModulatorBend (float semitones, bool mpe)
{
    if (mpeModulator == nullptr)
        return;
    // One semitone in a range of two gives 0.5. A range of zero gives 0 instead of a division by
    // zero.
    const auto range = (float) (mpe ? settings::mpePitchBendRange() : settings::classicPitchBendRange());
    mpeModulator->setPitchBendTarget (range > 0.0f ? juce::jlimit (-1.0f, 1.0f, semitones / range) : 0.0f);
}

void ZYOVoice::applyClassicPressure (float value)
{
    // Stored even when no note sounds, because noteStarted() reads it for the next note.
    classicPressure = value;
    if (hasValidNote() && mpeModulator != nullptr)
        mpeModulator->setPressureTarget (juce::jlimit (0.0f, 1.0f, value));
}

void ZYOVoice::applyClassicModWheel (float value)
{
    // Unlike pressure, the wheel reaches the modulator even while the voice has no note.
    classicModWheel = value;
    if (mpeModulator != nullptr)
        mpeModulator->setModWheelTarget (juce::jlimit (0.0f, 1.0f, value));
}

void ZYOVoice::applyPolyPressure (int noteNumber, int channel, float value)
{
    // Both note and channel must match, so of the voices that receive this message only those
    // playing that key respond. The value is not kept for later notes.
    if (hasValidNote() && mpeModulator != nullptr && currentlyPlayingNote.initialNote == noteNumber
        && currentlyPlayingNote.midiChannel == channel)
        mpeModulator->setPressureTarget (juce::jlimit (0.0f, 1.0f, value));
}

void ZYOVoice::notePitchbendChanged()
{
    if (! hasValidNote())
        return;

    // The bend is stored before updatePitch(), which reads it from the member; the filter and the
    // modulator are then given the same bend.
    bendSemitones = (float) currentlyPlayingNote.totalPitchbendInSemitones;
    updatePitch();
    currentFilter->setPitchBend (bendSemitones);
    setModulatorBend (bendSemitones, settings::mpeMode());
}

void ZYOVoice::applyClassicBend (float semitones)
{
    // Kept before the note check so that a bend made between notes is known when the next one
    // starts.
    classicBend = semitones;
    if (! hasValidNote())
        return;

    bendSemitones = semitones;
    updatePitch();
    currentFilter->setPitchBend (semitones);
    setModulatorBend (semitones, settings::mpeMode());
}

//==============================================================================
void ZYOVoice::prepare (const juce::dsp::ProcessSpec& spec)
{
    // This allocates the memory, and the block's length becomes the chunk capacity that the render
    // methods rely on.
    scratch = juce::dsp::AudioBlock<float> (scratchMemory, spec.numChannels, spec.maximumBlockSize, kScratchAlignment);
    scratch.clear();

    zyoOsc.prepare (spec);
    vpsOsc.prepare (spec);
    noiseOsc.prepare (spec);
    // All four filters are prepared, not just the selected one, so a later switch during rendering
    // has a filter ready to use.
    for (auto* filter : filters)
        filter->prepare (spec);
    vca.prepare (spec);
    voiceGain.prepare (spec.sampleRate);

    glide.reset ((int) std::floor (spec.sampleRate * kGlideRampSeconds));
    currentSampleRate = spec.sampleRate;
    prepared = true;
}

void ZYOVoice::setCurrentSampleRate (double newRate)
{
    currentSampleRate = newRate;

    // Before prepare() the scratch block has no dimensions to build a spec from, so only the rate
    // is stored. Afterwards the block keeps its size and supplies the spec.
    if (prepared)
    {
        const juce::dsp::ProcessSpec spec { newRate, (juce::uint32) scratch.getNumSamples(),
                                            (juce::uint32) scratch.getNumChannels() };
        zyoOsc.prepare (spec);
        vpsOsc.prepare (spec);
        noiseOsc.prepare (spec);
        currentFilter->prepare (spec);
        vca.prepare (spec);
        glide.reset ((int) std::floor (newRate * kGlideRampSeconds));
    }
}

void ZYOVoice::setModulationContext (VoiceModulationContext* voiceContext)
{
    modulationContext = voiceContext;
    const auto moduleName = "voice_" + juce::String (voiceIndex);

    // The casts bring the different module types to one pointer type, which the braced list needs.
    // Contexts and names are all set before the first destination is resolved below.
    for (ModulatableModule* module : { (ModulatableModule*) this, (ModulatableModule*) &zyoOsc,
                                       (ModulatableModule*) &vpsOsc, (ModulatableModule*) &vpsOsc.getLissajous(),
                                       (ModulatableModule*) &noiseOsc, (ModulatableModule*) &vca,
                                       (ModulatableModule*) &voiceGain })
    {
        module->context = voiceContext;
        module->name = moduleName;
    }
    for (auto* filter : filters)
    {
        filter->context = voiceContext;
        filter->name = moduleName;
    }

    // The voice's own resolution also covers the four filters.
    updateModulationIndices();
    zyoOsc.updateModulationIndices();
    vpsOsc.updateModulationIndices();
    vpsOsc.getLissajous().updateModulationIndices();
    noiseOsc.updateModulationIndices();
    vca.updateModulationIndices();
    voiceGain.updateModulationIndices();
}

void ZYOVoice::updateModulationIndices()
{
    findDestinationIndex (ids::PORTAMENTO_TIME, portamentoDestination);
    findDestinationIndex (ids::VOICE_OCTAVE_SWITCH_, octaveDestination);
    // Resolving all four filters here means that a filter switch does not have to look up
    // destinations.
    for (auto* filter : filters)
        filter->updateModulationIndices();
}

//==============================================================================
void ZYOVoice::selectOscillator (int index)
{
    if (index < 0 || index >= kNumOscillatorTypes)
        return;

    // The monitored flag moves with the selection, so isMonitored() answers the same before and
    // after the switch.
    const auto wasMonitored = currentOscillator->isMonitored();
    currentOscillator->setMonitored (false);
    currentOscillator = oscillators[(size_t) index];
    oscillatorType = index;

    if (hasValidNote())
        updatePitch();

    currentOscillator->setMonitored (wasMonitored);
    currentOscillator->clearDisplayBuffer();
}

void ZYOVoice::selectFilter (int type, bool startOnCurrentNote)
{
    if (type < 0 || type >= kNumFilterTypes)
        return;

    filterType = type;
    currentFilter = filters[(size_t) type];

    // Each voice always gets the same pair of Polyvoks offsets.
    if (currentFilter == &polyvoks)
        polyvoks.drawVoiceOffsets (voiceIndex);

    // The switch is read again from the parameter whenever the Ladder is selected; only a value of
    // exactly 1 counts as on.
    if (type == 0 && parameterTree != nullptr)
        if (auto* parameter = parameterTree->getRawParameterValue (ids::LADDER_ENABLED))
            ladderEnabled.store (parameter->load() == 1.0f, std::memory_order_relaxed);

    // A filter chosen in the middle of a note has missed its noteOn, so it is started here with
    // the note's own velocity and bend.
    if (startOnCurrentNote && hasValidNote() && prepared)
        currentFilter->noteOn (currentlyPlayingNote.initialNote, normalisedVelocity(),
                               (float) currentlyPlayingNote.totalPitchbendInSemitones);
}

void ZYOVoice::setOscillatorType (int index)
{
    // Takes effect immediately, whereas an OSC_TYPE_ parameter change waits for the next chunk or
    // note start.
    selectOscillator (index);
}

void ZYOVoice::setRandomSeeds (const RandomSource& source)
{
    // Each module's stream is an offset from the voice's first stream, so the same source and
    // voice index lead to the same streams again.
    const auto first = RandomSource::voiceStream (voiceIndex);
    zyoOsc.setRandomSeed (source.streamSeed (first + RandomSource::zyoscStream));
    noiseOsc.setRandomSeed (source.streamSeed (first + RandomSource::noiseStream));
    vpsOsc.setRandomSeed (source.streamSeed (first + RandomSource::vpsStream));
    if (lfo1 != nullptr)
        lfo1->setRandomSeed (source.streamSeed (first + RandomSource::lfo1Stream));
    if (lfo2 != nullptr)
        lfo2->setRandomSeed (source.streamSeed (first + RandomSource::lfo2Stream));
    if (perlim != nullptr)
        perlim->setRandomSeed (source.streamSeed (first + RandomSource::noiseFieldStream));
}

void ZYOVoice::setFilterType (int type)
{
    selectFilter (type);
}

void ZYOVoice::applyPendingSelections (bool startOnCurrentNote)
{
    // Exchanging with -1 consumes the request, so it is applied once, and of several changes since
    // the last call only the latest counts. Acquire pairs with the release store in
    // parameterChanged().
    const auto oscillator = requestedOscillatorType.exchange (-1, std::memory_order_acquire);
    if (oscillator >= 0)
        selectOscillator (oscillator);

    const auto filter = requestedFilterType.exchange (-1, std::memory_order_acquire);
    if (filter >= 0)
        selectFilter (filter, startOnCurrentNote);
}

void ZYOVoice::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Only atomics are written here; the modules themselves are left alone. IDs are matched by the
    // text they contain and the first match wins, so the order of the tests matters if one name
    // contains another.
    if (parameterID.contains (ids::LADDER_ENABLED))
    {
        ladderEnabled.store (newValue == 1.0f, std::memory_order_relaxed);
    }
    else if (parameterID.contains (ids::OSC_TYPE_))
    {
        if (newValue >= 0.0f)
            requestedOscillatorType.store ((int) (unsigned int) newValue, std::memory_order_release);
    }
    else if (parameterID.contains (ids::FILTER_TYPE))
    {
        // Negative values are dropped because a negative request means that nothing is pending.
        if (newValue >= 0.0f)
            requestedFilterType.store ((int) newValue, std::memory_order_release);
    }
    else if (parameterID.contains (ids::PORTAMENTO_TIME))
    {
        portamentoTime.store (juce::jlimit (0.0f, kMaxGlideSeconds, newValue), std::memory_order_relaxed);
    }
    else if (parameterID.contains (ids::VOICE_OCTAVE_SWITCH_))
    {
        octaveSwitch.store ((int) newValue, std::memory_order_relaxed);
    }
}

void ZYOVoice::storeQuaternionParameters()
{
    if (parameterTree == nullptr)
        return;

    const auto q = zyoOsc.getQuaternion();
    // The order must match the order of the components in q, since both are walked with the same
    // index.
    const char* const bases[] = { ids::ZYOSC_QUAT_L_, ids::ZYOSC_QUAT_I_, ids::ZYOSC_QUAT_J_, ids::ZYOSC_QUAT_K_ };

    for (size_t c = 0; c < 4; ++c)
    {
        if (auto* parameter = parameterTree->getParameter (ids::voiceParameterID (bases[c], voiceIndex)))
        {
            // Compared in the host's 0 to 1 range, so an unchanged component sends no
            // notification.
            const auto normalisedValue = parameter->convertTo0to1 (q[c]);
            if (normalisedValue != parameter->getValue())
                parameter->setValueNotifyingHost (normalisedValue);
        }
    }
}

//==============================================================================
void ZYOVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // An empty scratch block must be turned away here: with a capacity of 0 the loop below would
    // not advance and would not end.
    if (! prepared || scratch.getNumSamples() == 0)
        return;

    const auto capacity = (int) scratch.getNumSamples();
    while (numSamples > 0)
    {
        // With a capacity of 512, a request for 1200 samples is rendered as 512, 512 and 176.
        const auto length = juce::jmin (numSamples, capacity);
        renderChunk (output, startSample, length);
        startSample += length;
        numSamples -= length;
    }
}

void ZYOVoice::renderChunk (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    // Null packs make the voice do its own oscillator and filter steps, so the result of
    // filterChunk needs no handling.
    beginChunk (numSamples, nullptr);
    filterChunk (nullptr);
    endChunk (output, startSample);
}

ZYOVoice::OscillatorShare ZYOVoice::beginChunk (int numSamples, QuaternionPack::Voice* rotation, VPSPack::Voice* phaseShaping)
{
    // Cleared first, so that an early return turns the following filterChunk and endChunk calls
    // into no-ops.
    chunkRendering = false;
    rotationPacked = false;
    chunkLength = juce::jlimit (0, (int) scratch.getNumSamples(), numSamples);
    numSamples = chunkLength;

    // Modulators run before the octave, VCA and oscillator steps that use their values, and they
    // run for a disabled voice too.
    if (modulationContext != nullptr)
        modulationContext->processModulators (numSamples, currentSampleRate);

    applyPendingSelections (true);

    if (! enabled.load (std::memory_order_relaxed))
    {
        currentFilter->reset();
        return OscillatorShare::none;
    }

    const auto previousOctave = octave;
    octave = computeOctave();

    if (glideTime > 0.0f && glide.isSmoothing())
    {
        // The smoother moves sample by sample to keep the glide time right, but the pitch is set
        // once per chunk, to the value reached at its end.
        for (int i = 0; i < numSamples; ++i)
            glide.getNextValue();
        if (glide.getCurrentValue() != currentFrequency)
        {
            currentFrequency = glide.getCurrentValue();
            updatePitch();
        }
    }

    if (octave != previousOctave)
        updatePitch();

    auto block = scratch.getSubBlock (0, (size_t) numSamples);
    block.clear();

    vcaSilent = ! vca.computeGains (numSamples);
    const auto keyHeld = ! isKeyOff();

    // This is where a released note ends: the key is up and the VCA produces nothing for this
    // chunk.
    if (vcaSilent && ! keyHeld)
        clearCurrentNote();
    if (sharedData != nullptr && voiceIndex >= 0 && voiceIndex < DisplayData::kNumVoices)
        sharedData->voiceActive[(size_t) voiceIndex].store (! vcaSilent || keyHeld, std::memory_order_relaxed);

    // From here the later steps run even if the oscillator is skipped, so the gain ramps in
    // endChunk keep moving through silence.
    chunkRendering = true;
    if (vcaSilent && settings::aggressiveOscillatorsBypass())
        return OscillatorShare::none;

    // A chunk longer than the pack's capacity falls through to the oscillator's own process()
    // below. The flag makes filterChunk finish the packed one.
    if (rotation != nullptr && currentOscillator == &zyoOsc && numSamples <= zyoOsc.getPackCapacity())
    {
        zyoOsc.beginPacked (*rotation, numSamples);
        rotationPacked = true;
        return OscillatorShare::rotation;
    }

    // process() is not called on this path whatever beginPacked() returns; the result only decides
    // which share is reported. A silent voice takes the bypassed path below.
    if (phaseShaping != nullptr && currentOscillator == &vpsOsc && ! vcaSilent)
        return vpsOsc.beginPacked (*phaseShaping, block) ? OscillatorShare::phaseShaping : OscillatorShare::none;

    juce::dsp::ProcessContextReplacing<float> oscillatorContext (block);
    oscillatorContext.isBypassed = vcaSilent;
    currentOscillator->process (oscillatorContext);
    return OscillatorShare::none;
}

bool ZYOVoice::filterChunk (LadderPack::Voice* packed)
{
    if (! chunkRendering)
        return false;

    auto block = scratch.getSubBlock (0, (size_t) chunkLength);
    // The rotation is completed before the filter context is used, because the filter works in
    // place on the same block.
    if (rotationPacked)
    {
        rotationPacked = false;
        juce::dsp::ProcessContextReplacing<float> oscillatorContext (block);
        oscillatorContext.isBypassed = vcaSilent;
        zyoOsc.finishPacked (oscillatorContext);
    }

    juce::dsp::ProcessContextReplacing<float> filterContext (block);
    // The enable switch affects only slot 0, the Ladder; the other filters are bypassed by silence
    // alone.
    filterContext.isBypassed = vcaSilent || (filterType == 0 && ! ladderEnabled.load (std::memory_order_relaxed));

    if (packed != nullptr && currentFilter == &ladder)
        return ladder.prepareForPack (filterContext, *packed);

    currentFilter->process (filterContext);
    return false;
}

void ZYOVoice::endChunk (juce::AudioBuffer<float>& output, int startSample)
{
    if (! chunkRendering)
        return;
    // Cleared so that a repeated call cannot add the same chunk to the output twice.
    chunkRendering = false;

    const auto numSamples = chunkLength;
    auto block = scratch.getSubBlock (0, (size_t) numSamples);

    if (! vcaSilent)
    {
        // These are the gains beginChunk computed, one per sample, applied alike to every channel.
        const auto* gains = vca.getGains();
        for (size_t c = 0; c < block.getNumChannels(); ++c)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (c), gains, numSamples);
    }

    voiceGain.process (block, vcaSilent);

    // A silent voice's block holds the zeros it was cleared to: a bypassed oscillator writes
    // nothing else and a bypassed filter leaves it alone.
    if (vcaSilent)
        return;

    // Extra channels on either side are ignored, and samples are added so that sound already in
    // the output stays.
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), output.getNumChannels());
    for (int c = 0; c < numChannels; ++c)
        output.addFrom (c, startSample, block.getChannelPointer ((size_t) c), numSamples);
}
} // namespace zyo
