/*
 * Turns MIDI into notes on a small set of voices and renders them in chunks. A message is first
 * applied straight to the voices where classic handling calls for it, then passed to the MPE
 * instrument, whose callbacks start, update and release voices. Voice switches wait in atomics
 * until the next block begins; the base class then cuts the block at its events and calls the
 * sub-block renderer, and the output stage runs last. Changes to the voices and the shared
 * voiceStates snapshot are made under voicesLock, which must not be held while calling into the
 * instrument.
 */
#include "engine/ZYOSynth.h"

#include "common/DisplayData.h"
#include "common/ParameterIds.h"
#include "dsp/oscillators/VPSLadderPack.h"
#include "engine/EngineSettings.h"

#include <array>
#include <cstdint>

namespace zyo
{
namespace
{
constexpr int kMaxPitchbendRange = 96;
constexpr int kMemberChannels = 15;
constexpr float kMaxDataByte = 127.0f;
constexpr int kPitchbendCentre = 8192;
constexpr int kTimbreController = 74;
constexpr int kModWheelController = 1;
constexpr double kOutStageStartRate = 44100.0;
} // namespace

ZYOSynth::ZYOSynth (juce::MPEInstrument& instrumentToUse) : juce::MPESynthesiserBase (instrumentToUse)
{
    outStage.setSampleRate ((float) kOutStageStartRate);
    // The position in this list is the voice index: parameterChanged uses it as both array slot
    // and bit number.
    for (int v = 0; v < kMaxVoices; ++v)
        voiceSwitchIds.add (ids::voiceParameterID (ids::VOICES_ENABLED_NUM_, v));
    // Reserved up front so that taking a snapshot while notes are played does not allocate;
    // collectVoiceStates stops at the same limit.
    voiceStates.reserve (kMaxVoices);
    voices.ensureStorageAllocated (kMaxVoices);
    setLegacyMode();
}

ZYOSynth::~ZYOSynth()
{
    const juce::ScopedLock lock (voicesLock);
    voices.clear();
}

void ZYOSynth::setLegacyMode()
{
    const auto range = juce::jlimit (0, kMaxPitchbendRange, settings::classicPitchBendRange());
    // juce::Range leaves out its end, so 1 to 17 covers MIDI channels 1 to 16.
    instrument.enableLegacyMode (range, juce::Range<int> (1, 17));
    instrument.setLegacyModePitchbendRange (range);
}

void ZYOSynth::setMpeMode (bool shouldUseMpe)
{
    // Setting the current mode again must not cut sounding notes. It also leaves the instrument's
    // bend ranges as they are, so a new MPE range needs a direct call to applyMpeZoneLayout.
    if (shouldUseMpe == mpeMode)
        return;

    // The notes end while the instrument still has the layout they were started under.
    turnOffAllVoices (false);
    mpeMode = shouldUseMpe;

    if (mpeMode)
        applyMpeZoneLayout();
    else
        setLegacyMode();
}

void ZYOSynth::applyMpeZoneLayout()
{
    juce::MPEZoneLayout layout;
    // The second argument is the bend range of the member channels, the third that of the zone's
    // master channel, which is channel 1 for a lower zone.
    layout.setLowerZone (kMemberChannels, juce::jlimit (0, kMaxPitchbendRange, settings::mpePitchBendRange()),
                         juce::jlimit (0, kMaxPitchbendRange, settings::classicPitchBendRange()));
    instrument.setZoneLayout (layout);
}

//==============================================================================
void ZYOSynth::addVoice (ZYOVoice* voice)
{
    const juce::ScopedLock lock (voicesLock);
    // Rate changes are only passed to voices already in the array, so a new one has to be given
    // the current rate here.
    voice->setCurrentSampleRate (getSampleRate());
    voices.add (voice);
}

ZYOVoice* ZYOSynth::getVoice (int index) const
{
    // OwnedArray's operator[] checks the index and gives nullptr when it is out of range.
    return voices[index];
}

int ZYOSynth::getNumVoices() const
{
    return voices.size();
}

// The result refers to one shared vector that the next call refills, so pointers into it must not
// be kept across another call. The cap at kMaxVoices also bounds the index array in findFreeVoice.
const std::vector<ZYOSynth::VoiceState>& ZYOSynth::collectVoiceStates()
{
    voiceStates.clear();
    for (int i = 0; i < voices.size() && (int) voiceStates.size() < kMaxVoices; ++i)
    {
        auto* voice = voices.getUnchecked (i);
        VoiceState state;
        state.index = i;
        state.enabled = voice->isEnabled();
        state.active = voice->isActive();
        // A releasing voice still counts as active, so it is never offered as free, only for
        // stealing.
        state.releasing = state.active && voice->isKeyOff();
        state.noteOnStamp = voice->noteOnTime;
        state.releaseStamp = voice->releaseStamp;
        state.noteNumber = voice->hasValidNote() ? voice->getNote().initialNote : -1;
        voiceStates.push_back (state);
    }
    return voiceStates;
}

//==============================================================================
void ZYOSynth::noteAdded (juce::MPENote newNote)
{
    const juce::ScopedLock lock (voicesLock);

    for (auto* voice : voices)
        voice->setMonitored (false);

    if (auto* voice = findFreeVoice (newNote, stealingMode.load (std::memory_order_relaxed) != none))
    {
        voice->setCurrentNote (newNote);
        // The counter rises by one for each note given a voice. Stealing and handOverMonitoring
        // compare these stamps, a larger one meaning a later start.
        voice->noteOnTime = ++noteOnCounter;
        voice->noteStarted();
    }
}

ZYOVoice* ZYOSynth::findFreeVoice (juce::MPENote note, bool stealIfNoneFree)
{
    // noteAdded already holds this lock; juce::CriticalSection is re-entrant, so taking it again
    // is harmless and covers direct callers.
    const juce::ScopedLock lock (voicesLock);
    const auto& states = collectVoiceStates();

    const auto shuffled = shuffle.load (std::memory_order_relaxed);
    // While shuffle is on, a number is drawn on each call, even if no voice is free, so the
    // generator advances with the calls and not with how busy the voices are.
    const auto draw = shuffled ? shuffleRandom.nextInt() : 0;

    int freeIndices[kMaxVoices];
    int numFree = 0;
    for (const auto& state : states)
        if (state.enabled && ! state.active)
            freeIndices[numFree++] = state.index;

    if (numFree > 0)
    {
        if (! shuffled)
            return voices[freeIndices[0]];

        // Going through 64-bit unsigned keeps a negative draw from giving a negative index: -1
        // with 8 free voices gives position 7, where a plain int remainder would give -1.
        const auto position = (std::uint64_t) (std::int64_t) draw % (std::uint64_t) numFree;
        return voices[freeIndices[position]];
    }

    return stealIfNoneFree ? findVoiceToSteal (note) : nullptr;
}

ZYOVoice* ZYOSynth::findVoiceToSteal (juce::MPENote)
{
    const juce::ScopedLock lock (voicesLock);

    // Checked again because this method can be called directly and the mode may have changed since
    // noteAdded read it.
    const auto mode = stealingMode.load (std::memory_order_relaxed);
    if (mode == none)
        return nullptr;

    const auto& states = collectVoiceStates();
    if (states.empty())
        return nullptr;

    // Released first: the note whose key was let go earliest.
    const VoiceState* best = nullptr;
    // This comes before any mode rule: with release stamps 5 and 3, the voice stamped 3 goes,
    // whatever its pitch.
    for (const auto& s : states)
        if (s.enabled && s.active && s.releasing && (best == nullptr || s.releaseStamp < best->releaseStamp))
            best = &s;
    if (best != nullptr)
        return voices[best->index];

    // Reached only when no enabled voice is in release, so a held note must give way. The
    // comparisons are strict, so on a tie the lower voice index wins.
    switch (mode)
    {
        case lowest:
            for (const auto& s : states)
                if (s.enabled && ! s.releasing && s.noteNumber >= 0 && (best == nullptr || s.noteNumber < best->noteNumber))
                    best = &s;
            break;

        case highest:
            for (const auto& s : states)
                if (s.enabled && ! s.releasing && s.noteNumber >= 0 && (best == nullptr || s.noteNumber > best->noteNumber))
                    best = &s;
            break;

        case oldestNotHighLow:
        {
            // The limits start at opposite ends so that the first note sets both of them.
            int highestNote = 0, lowestNote = 127;
            for (const auto& s : states)
            {
                if (s.enabled && ! s.releasing && s.noteNumber >= 0)
                {
                    highestNote = juce::jmax (highestNote, s.noteNumber);
                    lowestNote = juce::jmin (lowestNote, s.noteNumber);
                }
            }

            const VoiceState* bestMiddle = nullptr;
            const VoiceState* bestOuter = nullptr;
            for (const auto& s : states)
            {
                if (! s.enabled || s.releasing || s.noteNumber < 0)
                    continue;
                // slot is a reference to one of the two pointers, so the assignment below updates
                // the matching candidate. With 48, 60, 64 and 72 held, the older of 60 and 64 is
                // taken; with only 48 and 72 held there is no middle note, and the older of those
                // two goes.
                auto& slot = (s.noteNumber != highestNote && s.noteNumber != lowestNote) ? bestMiddle : bestOuter;
                if (slot == nullptr || s.noteOnStamp < slot->noteOnStamp)
                    slot = &s;
            }
            best = bestMiddle != nullptr ? bestMiddle : bestOuter;
            break;
        }

        // Handles oldest and also any stored number that matches no mode.
        default:
            for (const auto& s : states)
                if (s.enabled && ! s.releasing && s.active && (best == nullptr || s.noteOnStamp < best->noteOnStamp))
                    best = &s;
            break;
    }

    // The mode's rule may match nothing, for instance when no enabled voice has a valid note
    // number. Then the enabled voice with the smallest start stamp is taken, and nullptr is left
    // for the case where no voice is enabled.
    if (best == nullptr)
        for (const auto& s : states)
            if (s.enabled && (best == nullptr || s.noteOnStamp < best->noteOnStamp))
                best = &s;

    return best != nullptr ? voices[best->index] : nullptr;
}

void ZYOSynth::noteReleased (juce::MPENote finishedNote)
{
    const juce::ScopedLock lock (voicesLock);

    for (auto* voice : voices)
    {
        // A stolen voice carries the ID of its new note, so the later release of the old note
        // passes it by.
        if (voice->isActive() && voice->getNote().noteID == finishedNote.noteID)
        {
            // The finished note is handed over first, so the voice already has its final values
            // when it is stopped.
            voice->setCurrentNote (finishedNote);
            voice->noteStopped (true);
            // The stamp records the order of key releases, which findVoiceToSteal uses to pick the
            // earliest.
            voice->releaseStamp = ++releaseCounter;
        }
    }
}

void ZYOSynth::noteKeyStateChanged (juce::MPENote changedNote)
{
    const juce::ScopedLock lock (voicesLock);

    for (auto* voice : voices)
        if (voice->isActive() && voice->getNote().noteID == changedNote.noteID)
            voice->noteKeyStateChanged();
}

template <typename Function>
void ZYOSynth::forEachVoiceOnChannel (int midiChannel, Function&& apply)
{
    // In classic mode handleMidiEvent reaches the voices itself, so the instrument's expression
    // callbacks are dropped here.
    if (! mpeMode)
        return;

    const juce::ScopedLock lock (voicesLock);
    for (auto* voice : voices)
        if (voice->hasValidNote() && voice->getNote().midiChannel == midiChannel)
            apply (*voice);
}

void ZYOSynth::notePressureChanged (juce::MPENote changedNote)
{
    forEachVoiceOnChannel (changedNote.midiChannel, [&] (ZYOVoice& voice)
    {
        // Only the changed field is copied, here and in the two methods below. Voices are matched
        // by channel and may hold a different note than the one reported; overwriting the whole
        // note would replace its ID, and noteReleased could no longer find it.
        voice.getNote().pressure = changedNote.pressure;
        voice.notePressureChanged();
    });
}

void ZYOSynth::notePitchbendChanged (juce::MPENote changedNote)
{
    forEachVoiceOnChannel (changedNote.midiChannel, [&] (ZYOVoice& voice)
    {
        voice.getNote().totalPitchbendInSemitones = changedNote.totalPitchbendInSemitones;
        voice.notePitchbendChanged();
    });
}

void ZYOSynth::noteTimbreChanged (juce::MPENote changedNote)
{
    forEachVoiceOnChannel (changedNote.midiChannel, [&] (ZYOVoice& voice)
    {
        voice.getNote().timbre = changedNote.timbre;
        voice.noteTimbreChanged();
    });
}

//==============================================================================
void ZYOSynth::handleMidiEvent (const juce::MidiMessage& message)
{
    const auto channel = message.getChannel();

    if (message.isChannelPressure())
    {
        // In MPE mode channel 1 is the master channel and acts on all voices, while the member
        // channels arrive per note through notePressureChanged. In classic mode every channel acts
        // on all voices.
        if (channel == 1 || ! mpeMode)
        {
            const auto value = (float) message.getChannelPressureValue() / kMaxDataByte;
            const juce::ScopedLock lock (voicesLock);
            for (auto* voice : voices)
                voice->applyClassicPressure (value);
        }
    }
    else if (message.isControllerOfType (kModWheelController))
    {
        // Unlike pressure and bend, the mod wheel is taken from any channel in both modes.
        const auto value = (float) message.getControllerValue() / kMaxDataByte;
        const juce::ScopedLock lock (voicesLock);
        for (auto* voice : voices)
            voice->applyClassicModWheel (value);
    }
    else if (message.isPitchWheel())
    {
        if (channel == 1 || ! mpeMode)
        {
            // The wheel runs from 0 to 16383 around 8192. With a range of 2 semitones, 12288 gives
            // 2 * 4096 / 8192 = 1 semitone, 0 gives -2, and the top ends just short of +2.
            const auto bend = (float) settings::classicPitchBendRange()
                              * (float) (message.getPitchWheelValue() - kPitchbendCentre) / (float) kPitchbendCentre;
            const juce::ScopedLock lock (voicesLock);
            for (auto* voice : voices)
                voice->applyClassicBend (bend);
        }
    }
    else if (! mpeMode && message.isControllerOfType (kTimbreController))
    {
        const juce::ScopedLock lock (voicesLock);
        for (auto* voice : voices)
            if (voice->hasValidNote())
                voice->noteTimbreChanged();
    }
    else if (! mpeMode && message.isAftertouch())
    {
        const auto value = (float) message.getAfterTouchValue() / kMaxDataByte;
        const juce::ScopedLock lock (voicesLock);
        for (auto* voice : voices)
            voice->applyPolyPressure (message.getNoteNumber(), channel, value);
    }

    // The instrument gets every message, including those handled above, because it tracks the
    // notes and triggers the note callbacks.
    instrument.processNextMidiEvent (message);
}

//==============================================================================
void ZYOSynth::setCurrentPlaybackSampleRate (double newRate)
{
    // The base class keeps the rate that getSampleRate returns, which addVoice and renderNextBlock
    // rely on.
    juce::MPESynthesiserBase::setCurrentPlaybackSampleRate (newRate);

    // Not under the voice lock: releasing the instrument's notes takes its lock, and the MIDI path takes
    // that one first and the voice lock second.
    turnOffAllVoices (false);

    const juce::ScopedLock lock (voicesLock);
    for (auto* voice : voices)
        voice->setCurrentSampleRate (newRate);
}

void ZYOSynth::turnOffAllVoices (bool allowTailOff)
{
    {
        // The inner scope gives the voice lock back before the instrument is called. Releasing its
        // notes leads to noteReleased, which takes the voice lock after the instrument's own;
        // holding it here would reverse that order and could deadlock.
        const juce::ScopedLock lock (voicesLock);
        for (auto* voice : voices)
            if (voice->hasValidNote())
                voice->noteStopped (allowTailOff);
    }
    instrument.releaseAllNotes();
}

//==============================================================================
void ZYOSynth::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (const auto voice = voiceSwitchIds.indexOf (parameterID); voice >= 0)
    {
        requestedVoiceSwitches[(size_t) voice].store (newValue, std::memory_order_relaxed);
        // The value is stored before its bit is set, and the release order here pairs with the
        // acquire in applyPendingVoiceSwitches, so whoever sees the bit also sees the value. Voice
        // 3 sets bit value 8. Several changes before one block leave only the last value.
        pendingVoiceSwitches.fetch_or (std::uint32_t { 1 } << voice, std::memory_order_acq_rel);
    }
    else if (parameterID.contains (ids::VOICES_SHUFFLE))
    {
        shuffle.store (newValue == 1.0f, std::memory_order_relaxed);
    }
    else if (parameterID.contains (ids::VOICE_STEALING_MODE))
    {
        stealingMode.store ((int) newValue, std::memory_order_relaxed);
    }
}

void ZYOSynth::applyPendingVoiceSwitches()
{
    // A plain load keeps the usual block, with nothing pending, free of the atomic write and the
    // lock.
    if (pendingVoiceSwitches.load (std::memory_order_acquire) == 0)
        return;

    // Fetching and clearing in one step loses nothing: a switch that arrives afterwards sets its
    // bit again and is applied by the next call.
    const auto pending = pendingVoiceSwitches.exchange (0, std::memory_order_acq_rel);
    const juce::ScopedLock lock (voicesLock);

    for (int n = 0; n < juce::jmin (kMaxVoices, voices.size()); ++n)
    {
        if ((pending & (std::uint32_t { 1 } << n)) == 0)
            continue;

        auto* voice = voices.getUnchecked (n);
        const auto value = requestedVoiceSwitches[(size_t) n].load (std::memory_order_relaxed);

        if (voice->hasValidNote())
            voice->noteStopped (false);
        // This must come before the monitoring moves, since handOverMonitoring looks only at
        // enabled voices and could otherwise choose the one being switched off.
        voice->setEnabled (value > 0.0f);

        if (value < 0.1f && voice->isMonitored())
        {
            voice->setMonitored (false);
            handOverMonitoring();
        }
        else if (value > 0.9f)
        {
            // All voices are cleared first so that just this one ends up monitored. A value
            // between 0.1 and 0.9, such as 0.5, enables the voice but leaves the monitoring where
            // it was.
            for (auto* other : voices)
                other->setMonitored (false);
            voice->setMonitored (true);
            voice->publishAsMonitoredVoice();
        }
    }
}

// The enabled voice started most recently becomes the monitored one (first index on ties).
void ZYOSynth::handOverMonitoring()
{
    const VoiceState* newest = nullptr;
    for (const auto& s : collectVoiceStates())
        if (s.enabled && (newest == nullptr || s.noteOnStamp > newest->noteOnStamp))
            newest = &s;

    // newest points into the voiceStates member and stays valid after the loop, as no new snapshot
    // is taken here. With no voice enabled, none becomes monitored.
    if (newest != nullptr)
    {
        auto* voice = voices[newest->index];
        voice->setMonitored (true);
        voice->publishAsMonitoredVoice();
    }
}

//==============================================================================
void ZYOSynth::renderNextBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples)
{
    renderNextBlock (buffer, midi, 0, numSamples);
}

void ZYOSynth::renderNextBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int startSample,
                                int numSamples)
{
    startSample = juce::jlimit (0, buffer.getNumSamples(), startSample);
    numSamples = juce::jlimit (0, buffer.getNumSamples() - startSample, numSamples);
    if (numSamples == 0 || getSampleRate() <= 0.0)
        return;

    // The switches are applied before the events of this block are handled, so its first note
    // already sees the new set of enabled voices.
    applyPendingVoiceSwitches();
    juce::MPESynthesiserBase::renderNextBlock (buffer, midi, startSample, numSamples);
    // JUCE's buffer operations may skip a buffer still flagged as clear, so the flag is dropped
    // once the voices have added to it.
    buffer.setNotClear();
    outStage.process (buffer, startSample, numSamples);
}

void ZYOSynth::renderNextSubBlock (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples)
{
    const juce::ScopedLock lock (voicesLock);

    int capacity = 0;
    // Capacity 0 stands for no voice found yet; after that the smallest one counts, so capacities
    // of 512 and 256 give 256. If no voice can render, it stays 0 and the output is left
    // untouched.
    for (auto* voice : voices)
        if (voice->canRender())
            capacity = capacity == 0 ? voice->getChunkCapacity() : juce::jmin (capacity, voice->getChunkCapacity());
    if (capacity <= 0)
        return;

    // Every voice up to its oscillator and the main oscillators' rotations of all voices together.
    // A VPS voice whose filter is the Ladder then takes its filter step at once (the Ladder's
    // controls do not wait on the oscillator) and its lanes and ladder run in one pass with the
    // other such voices'; the other VPS voices' lanes run together before the remaining voices
    // take their filter step, the Ladders of those together; then the rest of every voice.
    while (numSamples > 0)
    {
        // A sub-block of 700 samples with a capacity of 256 is rendered as 256, 256 and 188.
        const auto length = juce::jmin (numSamples, capacity);
        std::array<QuaternionPack::Voice, QuaternionPack::kMaxVoices> rotations;
        std::array<VPSPack::Voice, VPSPack::kMaxVoices> shapings, filteredShapings;
        std::array<LadderPack::Voice, LadderPack::kMaxVoices> packed, filteredLadders;
        std::array<bool, kMaxVoices> filtered {};
        int numRotating = 0, numShaping = 0, numFiltered = 0, numPacked = 0;

        for (int v = 0; v < voices.size(); ++v)
        {
            auto* voice = voices.getUnchecked (v);
            if (! voice->canRender())
                continue;
            VPSPack::Voice shaping;
            const auto share = voice->beginChunk (length,
                                                  numRotating < QuaternionPack::kMaxVoices ? &rotations[(size_t) numRotating] : nullptr,
                                                  v < kMaxVoices ? &shaping : nullptr);
            // The slot is used up only if the voice put a rotation in it; otherwise the next voice
            // is offered the same one.
            numRotating += share == ZYOVoice::OscillatorShare::rotation ? 1 : 0;
            if (share != ZYOVoice::OscillatorShare::phaseShaping)
                continue;

            // The Ladder's packed step (a stereo block within its prepared size, as the oscillator's
            // is) reads no sample before the pack runs, and a bypassed one touches none.
            const auto& ladder = voice->getLadder();
            if (voice->getCurrentFilter() == &ladder && ladder.getNumChannels() == 2 && ladder.getMaximumBlockSize() >= length)
            {
                // Marked before the result is known, because filterChunk has now run for this
                // voice and the second pass must not run it again. If it returns false, there is
                // no ladder work to pack and the shaping goes into the plain list below.
                filtered[(size_t) v] = true;
                if (voice->filterChunk (&filteredLadders[(size_t) numFiltered]))
                {
                    // Shaping and ladder share one index, which keeps the two entries of a voice
                    // paired for VPSLadderPack.
                    filteredShapings[(size_t) numFiltered++] = shaping;
                    continue;
                }
            }
            shapings[(size_t) numShaping++] = shaping;
        }
        // The packs run only after every voice has entered its work, and before the second filter
        // pass, whose voices need their oscillator output finished.
        QuaternionPack::process (rotations.data(), numRotating, length);
        VPSLadderPack::process (filteredShapings.data(), filteredLadders.data(), numFiltered, length);
        VPSPack::process (shapings.data(), numShaping, length);

        for (int v = 0; v < voices.size(); ++v)
            if (v >= kMaxVoices || ! filtered[(size_t) v])
                if (voices.getUnchecked (v)->filterChunk (numPacked < LadderPack::kMaxVoices ? &packed[(size_t) numPacked] : nullptr))
                    ++numPacked;
        LadderPack::process (packed.data(), numPacked, length);

        for (auto* voice : voices)
            voice->endChunk (outputAudio, startSample);

        // Moves on only after every voice has added its chunk at the old position.
        startSample += length;
        numSamples -= length;
    }
}

void ZYOSynth::renderNextSubBlock (juce::AudioBuffer<double>&, int, int) {}
} // namespace zyo
