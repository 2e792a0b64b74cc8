/*
 * Builds the synth engine, connects parameters to it and renders the host's blocks. Construction
 * goes bottom up: voices, their parameter listeners, the preset manager, the modulation system
 * with its per-voice sources, and then the built-in preset, which needs all of these.
 * prepareToPlay() settles the engine's rate and block size and must run before any sound comes
 * out. processBlock() then cuts each block into pieces of at most the prepared size, runs the
 * synth-wide modulators for a piece and renders it, either directly or at a raised rate that is
 * reduced again.
 */
#include "processor/ZYOAudioProcessor.h"

#include "common/ParameterIds.h"
#include "common/ZYOVersion.h"
#include "dsp/oversampling/AudioBufferOverSamplerSampler.h"
#include "engine/EngineSettings.h"
#include "modulation/DualSlopeModulator.h"
#include "modulation/LFOModulator.h"
#include "modulation/MPEModulator.h"
#include "modulation/PerlimModulator.h"
#include "modulation/TempoSyncManager.h"
#include "modulation/editing/ModulationSystem.h"
#include "presets/DefaultPresetFile.h"
#include "presets/PresetManager.h"
#include "services/ThemeHooks.h"
#include "services/ThreadSafeLogger.h"
#include "services/UpdateCheckRunner.h"
#include "services/ZYOSingleton.h"

#include "ZYOBinaryData.h"

#include <cmath>
#include <iostream>

namespace zyo
{
namespace
{
// Room for one host block's MIDI at the raised rate (about 7000 short messages), so that scaling the
// positions does not allocate on the audio thread.
constexpr int kReservedMidiBytes = 65536;
} // namespace

// The order matters. Voices must exist before listeners are attached, because the listener walk
// goes over them, and modulationSystem and tempoSyncManager must exist before
// RegisterModulations() uses them.
ZYOAudioProcessor::ZYOAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMETERS", createParameterLayout())
{
    // History is trimmed at about 500 units, but the newest 30 transactions stay even when they
    // exceed that.
    undoManager.setMaxNumberOfStoredUnits (500, 30);
    sharedData.undoManager = &undoManager;

    buildThemeSystem();

    synth.setMpeMode (zyo::settings::mpeMode());
    buildVoices();
    forEachEngineListener ([this] (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener)
                           { parameters.addParameterListener (id, listener); });

    // Both are properties of the state tree, so the copy taken in getStateInformation() carries
    // them. On restoring, setStateInformation() falls back on presetName to find the preset file
    // when a state has no INFO element.
    parameters.state.setProperty ("presetName", juce::String(), nullptr);
    parameters.state.setProperty ("Version", kVersionString, nullptr);

    createPresetManager();
    setupOversampling();

    modulationSystem = std::make_unique<ModulationSystem>();
    if (const auto& hooks = ThemeHooks::get(); hooks.isInstalled())
        modulationSystem->setThemeSource (hooks.registry(), hooks.modulationOutputColours);
    sharedData.modulationSystem = modulationSystem.get();

    logger = std::make_unique<ThreadSafeLogger>();
    sharedData.logger = logger.get();

    tempoSyncManager = std::make_unique<TempoSyncManager>();

    RegisterModulations();
    // Applies the source's own seed once more, so that the synth and the voices, built by now, get
    // seeds derived from it.
    setRandomSeed (randomSource.getSeed());

    std::cout << "Perlin sample generation disabled. Set GENERATE_PERLIN_SAMPLES=true to enable." << std::endl;

    // Comes after the modulation set-up because loadModulationState() returns at once while
    // modulationSystem is null, which would drop the preset's routing.
    loadDefaultPreset();
    // No audio runs yet: the preset's voice switches apply now.
    synth.applyPendingVoiceSwitches();
    UpdateCheckRunner::getInstance().startIfDue();
}

ZYOAudioProcessor::~ZYOAudioProcessor()
{
    // The preset manager listens to the parameter state, so it goes first.
    presetManager.reset();
    // Members are destroyed only after this body, so the voices and their modulators still exist
    // here. The walk needs them, as it reads the listener pointers out of the voices.
    forEachModulatorListener ([this] (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener)
                              { parameters.removeParameterListener (id, listener); });
    forEachEngineListener ([this] (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener)
                           { parameters.removeParameterListener (id, listener); });
}

// Listens for as long as the object lives. JUCE keeps listeners per ValueTree object, not per
// underlying tree, so adding and removing must both go through state.
ZYOAudioProcessor::UndoHistoryReset::UndoHistoryReset (juce::ValueTree& stateToWatch, EditorSideRefresh& refreshToAsk)
    : state (stateToWatch), refresh (refreshToAsk)
{
    state.addListener (this);
}

ZYOAudioProcessor::UndoHistoryReset::~UndoHistoryReset()
{
    state.removeListener (this);
}

// The source takes the seed first, since the shuffle seed and the voices' seeds are then drawn
// from it. Voices added after this call would not be seeded.
void ZYOAudioProcessor::setRandomSeed (juce::int64 seed)
{
    randomSource.setSeed (seed);
    synth.setRandomSeed (randomSource.streamSeed (RandomSource::voiceShuffleStream));
    for (int v = 0; v < synth.getNumVoices(); ++v)
        if (auto* voice = synth.getVoice (v))
            voice->setRandomSeeds (randomSource);
}

void ZYOAudioProcessor::buildThemeSystem()
{
    // Only the first processor of the process builds the look-and-feels; later ones share them.
    auto* singleton = ZYOSingleton::getInstance();
    const auto& hooks = ThemeHooks::get();

    // Missing hooks are no error: construction goes on without look-and-feels from here. Only an
    // exception thrown below stops it.
    if (singleton == nullptr || singleton->hasLookAndFeels() || ! hooks.isInstalled())
        return;

    try
    {
        singleton->logMessage ("Initializing theme system...");
        const auto themeName = hooks.loadThemes();
        singleton->logMessage ("Theme system initialized - Current theme: " + themeName);
        singleton->logMessage ("Creating LookAndFeel instances with data-driven theming...");
        hooks.buildLookAndFeels (*singleton);
        singleton->logMessage ("Look and feel initialization completed successfully", true);
    }
    catch (const std::exception& e)
    {
        // Whatever was built before the failure is dropped, and the exception then leaves the
        // constructor, so no processor comes into being.
        singleton->deleteLookAndFeels();
        singleton->logMessage ("Error initializing look and feels: " + juce::String (e.what()), true);
        throw;
    }
}

void ZYOAudioProcessor::createPresetManager()
{
    // The factory bank's one preset is put in place before the first scan, so a fresh library
    // lists it; an existing file is never replaced, and a failed write is logged and ignored.
    DefaultPresetFile::installIfMissing (ZYOBinaryData::DevadNeutral_noodle, (size_t) ZYOBinaryData::DevadNeutral_noodleSize);

    // The callbacks look modulationSystem up when they are called, so the manager can be made
    // first. Until the system exists, saving yields an empty MODULATION_SYSTEM tree and loading
    // does nothing.
    presetManager = std::make_unique<PresetManager> (
        parameters,
        [this] { return saveModulationState(); },
        [this] (const juce::ValueTree& routing) { loadModulationState (routing); },
        [this] (const juce::String& id) { return isParameterLocked (id); });

    // A missing voice gives nullopt rather than a zero quaternion, so the caller can tell the two
    // apart.
    presetManager->readVoiceQuaternion = [this] (int voiceIndex) -> std::optional<VoiceQuaternion>
    {
        auto* voice = synth.getVoice (voiceIndex);
        if (voice == nullptr)
            return std::nullopt;
        const auto q = voice->getZYOsc().getQuaternion();
        return VoiceQuaternion { q[0], q[1], q[2], q[3] };
    };
}

// Gives each voice its own context and five modulators, then attaches the parameter listeners,
// completes the registration and hands out the tempo manager. The later steps read the pointers
// that the first loop stores in the voices, so they can't move above it.
void ZYOAudioProcessor::RegisterModulations()
{
    ZYOSingleton::getInstance();
    const auto& hooks = ThemeHooks::get();
    modulationSystem->installSourceInfos (hooks.isInstalled() ? hooks.modulationOutputColours() : std::vector<juce::Colour> {});

    for (int v = 0; v < synth.getNumVoices(); ++v)
    {
        auto* voice = synth.getVoice (v);
        if (voice == nullptr)
            continue;

        auto* context = modulationSystem->registerVoice (v, parameters, &sharedData);
        voice->setModulationContext (context);

        // The suffix keeps the names of different voices apart: for voice 3 the first LFO is
        // "MLFO1@3".
        const auto n = juce::String (v);
        voice->mpeModulator = registerModulator (*context, std::make_unique<MPEModulator> ("MPE@" + n));
        voice->lfo1 = registerModulator (*context, std::make_unique<LFOModulator> ("MLFO1@" + n));
        voice->lfo2 = registerModulator (*context, std::make_unique<LFOModulator> ("MLFO2@" + n));
        voice->perlim = registerModulator (*context, std::make_unique<PerlimModulator> ("PIM2@" + n));
        voice->dualSlope = registerModulator (*context, std::make_unique<DualSlopeModulator> ("DSLOPE1@" + n));
    }

    // The walk skips null modulators, so running it before the loop above would attach nothing and
    // report nothing.
    forEachModulatorListener ([this] (const juce::String& id, juce::AudioProcessorValueTreeState::Listener* listener)
                              { parameters.addParameterListener (id, listener); });

    // The callback only raises an atomic flag and leaves the comparison with the preset to its
    // reader. It checks for null because the destructor drops the preset manager while the
    // modulation system still exists.
    modulationSystem->completeRegistration (&sharedData, sharedData.modulationUIManager.get(), [this]
    {
        if (presetManager != nullptr)
            presetManager->modifiedCheckPending.store (true);
    });

    for (int v = 0; v < synth.getNumVoices(); ++v)
    {
        if (auto* voice = synth.getVoice (v))
        {
            // The casts give three modulator types one common interface, so a single list can hold
            // them. A null modulator stays null through the cast and is skipped.
            for (ITempoSyncable* synced : { (ITempoSyncable*) voice->dualSlope, (ITempoSyncable*) voice->lfo1,
                                            (ITempoSyncable*) voice->lfo2 })
                if (synced != nullptr)
                    synced->setTempoSyncManager (tempoSyncManager.get());
        }
    }
}

// Sets a modulator up, gives it to the context and returns a plain pointer for the voice to keep.
// The context is the owner from then on, so the voice must not delete it.
template <typename Modulator>
Modulator* ZYOAudioProcessor::registerModulator (VoiceModulationContext& context, std::unique_ptr<Modulator> modulator)
{
    // Taken before the move below, which leaves modulator empty.
    auto* raw = modulator.get();
    raw->sharedData = &sharedData;
    raw->publishEnabled = true;
    // Nothing reads a voice source's own buffers: its matrix takes one value per control step.
    raw->keepsFullRateOutputs = false;
    context.registerModulator (std::move (modulator));
    return raw;
}

// Calls f once for each pair of parameter id and modulator. Adding and removing share this walk,
// so an id added here is also removed on destruction, provided the voices' pointers haven't
// changed in between.
template <typename Function>
void ZYOAudioProcessor::forEachModulatorListener (Function&& f)
{
    for (int v = 0; v < synth.getNumVoices(); ++v)
    {
        auto* voice = synth.getVoice (v);
        if (voice == nullptr)
            continue;

        // The id lists carry no voice number: the same id is registered for every voice's
        // modulator, and one parameter change reaches them all.
        const auto add = [&f] (juce::AudioProcessorValueTreeState::Listener* listener, const juce::StringArray& ids)
        {
            if (listener != nullptr)
                for (const auto& id : ids)
                    f (id, listener);
        };
        add (voice->lfo1, LFOModulator::parameterIdsFor (false));
        add (voice->lfo2, LFOModulator::parameterIdsFor (true));
        add (voice->perlim, PerlimModulator::parameterIds());
        add (voice->mpeModulator, MPEModulator::parameterIds());
        add (voice->dualSlope, DualSlopeModulator::parameterIds());
    }
}

void ZYOAudioProcessor::loadDefaultPreset()
{
    // Reads the embedded copy, not the file that createPresetManager() installs, so start-up gives
    // the same preset even if that write failed or the file there has different content.
    loadBuiltInPreset (juce::String::fromUTF8 (ZYOBinaryData::DevadNeutral_noodle, ZYOBinaryData::DevadNeutral_noodleSize));
}

// Text that doesn't parse leaves the current preset and its path as they are. The preset manager
// must already exist, as it is used without a check.
void ZYOAudioProcessor::loadBuiltInPreset (const juce::String& text)
{
    const auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return;

    const auto preset = juce::ValueTree::fromXml (*xml);
    // Names the installed file as the current preset although the content came from memory.
    presetManager->currentPresetPath = DefaultPresetFile::location().getFullPathName();
    presetManager->loadPreset (preset, presetManager->currentPresetPath, juce::File());
}

void ZYOAudioProcessor::buildVoices()
{
    for (int d = 0; d < zyo::ZYOSynth::kMaxVoices; ++d)
    {
        auto voice = std::make_unique<zyo::ZYOVoice> (d, &parameters, &sharedData);
        voice->setFilterType (0);
        voice->setOscillatorType (0);
        // All voices get the same chaos-graph buffer below, but only voice 0 is marked as
        // monitored.
        voice->setMonitored (d == 0);
        voice->getZYOsc().setDisplayTargets (&sharedData.chaosGraphBuffer, &sharedData.chaosGraphLevel);
        voice->getVPSOsc().getLissajous().setDisplayRing (&sharedData.chaosGraphBuffer);
        // release() gives up ownership to the synth, so voice is null after this line and all
        // set-up has to come before it.
        synth.addVoice (voice.release());
    }
}

// Calls f for each pair of parameter id and engine part that listens to it. The constructor adds
// with it and the destructor removes with it, so the number of voices must not change between the
// two, or some listeners would stay attached.
template <typename Function>
void ZYOAudioProcessor::forEachEngineListener (Function&& f)
{
    using namespace zyo::ids;

    f (VOICES_SHUFFLE, &synth);
    f (VOICE_STEALING_MODE, &synth);
    f (OUT_SOFT_CLIP, &synth.getOutStage());
    f (OUT_MAIN_LEVEL, &synth.getOutStage());

    for (int d = 0; d < synth.getNumVoices(); ++d)
    {
        auto* voice = synth.getVoice (d);
        // The id is per voice, but the listener is the synth, not the voice.
        f (voiceParameterID (VOICES_ENABLED_NUM_, d), &synth);

        // The ids come from the class's own list, so a parameter missing there never reaches the
        // oscillator through this walk.
        for (auto* id : zyo::VPSOsc::kListenedParameters)
            f (id, &voice->getVPSOsc());
        for (auto* id : zyo::LissajouOsc::kListenedParameters)
            f (id, &voice->getVPSOsc().getLissajous());

        for (auto* id : { ZYOSC_IP_, ZYOSC_IM_, ZYOSC_JP_, ZYOSC_JM_, ZYOSC_KP_, ZYOSC_KM_, ZYOSC_CLIP_,
                          ZYOSC_RETRIG_MODE_, ZYOSC_FREQ, ZYOSC_BUCKET, ZYOSC_BITDEPTH_, ZYOSC_DOWNSAMPLE_ })
            f (id, &voice->getZYOsc());
        // Unlike the ids above, which every voice shares, these are per voice: for d = 2 only
        // voice 2's oscillator hears its four components.
        for (auto* base : { ZYOSC_QUAT_L_, ZYOSC_QUAT_I_, ZYOSC_QUAT_J_, ZYOSC_QUAT_K_ })
            f (voiceParameterID (base, d), &voice->getZYOsc());

        f (NOISE_LEVEL_, &voice->getNoiseOsc());

        for (auto* id : { LADDER_FREQ, LADDER_RES, LADDER_DRIVE, LADDER_KEYTRACK, CONTOUR_AMOUNT, CONTOUR_ADSR_ATTACK,
                          CONTOUR_ADSR_DECAY, CONTOUR_ADSR_SUSTAIN })
            f (id, &voice->getLadder());

        for (auto* id : zyo::XpanderFilter::kListenedParameters)
            f (id, &voice->getXpander());
        for (auto* id : zyo::WestCoastFilter::kListenedParameters)
            f (id, &voice->getWestCoast());
        for (auto* id : zyo::PolyvoksFilter::kListenedParameters)
            f (id, &voice->getPolyvoks());

        for (auto* id : { VCA_AMOUNT, VCA_VEL_AMOUNT, ADSR_AMOUNT, ENVELOPE_CURVES, ADSR_ATTACK, ADSR_DECAY,
                          ADSR_SUSTAIN, ADSR_RELEASE })
            f (id, &voice->getVCA());

        // These go to the voice itself, LADDER_ENABLED included, rather than to the ladder.
        for (auto* id : { LADDER_ENABLED, OSC_TYPE_, FILTER_TYPE, PORTAMENTO_TIME, VOICE_OCTAVE_SWITCH_ })
            f (id, voice);

        for (auto* id : { OUT_DRIVE, OUT_BALANCE })
            f (id, &voice->getVoiceGain());
    }
}

// Turns the requested exponent into the one in use. The choice also depends on the sample rate and
// the limit, which is why prepareToPlay() calls this again when the rate changes.
void ZYOAudioProcessor::setupOversampling()
{
    const auto requested = zyo::settings::oversamplingExponent();
    const auto exponent = AudioBufferOverSamplerSampler<float>::chooseExponent (
        requested, lastSampleRate, (float) zyo::settings::oversamplingSampleRateLimit());

    oversamplingExponent = exponent;
    // The factor is two to the power of the exponent: 0 gives 1, 1 gives 2 and 2 gives 4.
    oversamplingFactor = (float) (int) std::pow (2.0, (double) exponent);

    // Without oversampling the previous chain, if any, stays unused until a later set-up replaces it.
    if (exponent > 0)
        oversampler = AudioBufferOverSamplerSampler<float>::createHalfBandChain (exponent);
}

void ZYOAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // The audio thread only reads the singleton's settings and never builds it (that reads files):
    // it exists from here on, whatever deleted it since construction.
    ZYOSingleton::getInstance();

    // At an unchanged rate the existing chain is kept and only reset below.
    if (sampleRate != (double) lastSampleRate)
    {
        lastSampleRate = (float) sampleRate;
        setupOversampling();
    }

    // processBlock() takes a size of 0 as not prepared and stays silent, so a host that announces
    // 0 gets 1.
    samplesPerBlock = juce::jmax (1, samplesPerBlock);
    const auto oversampling = oversamplingExponent >= 1 && oversampler != nullptr;

    float oversamplerLatency = 0.0f;
    auto engineBlockSize = samplesPerBlock;
    auto engineRate = sampleRate;

    if (oversampling)
    {
        oversampler->reset();
        oversampler->initProcessing ((size_t) samplesPerBlock);
        // The synth renders straight into the raised-rate buffer: only the reduction delays the sound.
        oversamplerLatency = oversampler->getReductionLatencyInSamples();
        // Size and rate rise together, so a block still covers the same time: with factor 4, 512
        // samples at 48000 become 2048 at 192000.
        engineBlockSize = (int) (oversamplingFactor * (float) samplesPerBlock);
        engineRate = sampleRate * (double) oversamplingFactor;
    }

    int filterLatency = 0;
    // The host can be told only one latency, so the longest among the voices' current filters
    // counts: 0, 3 and 1 give 3.
    for (int d = 0; d < synth.getNumVoices(); ++d)
        if (auto* voice = synth.getVoice (d))
            filterLatency = juce::jmax (filterLatency, voice->getCurrentFilter()->getLatencyInSamples());

    // Rounded once, after adding, because the oversampler's share may be fractional: 3.4 + 2 gives
    // 5.
    const auto latency = juce::roundToInt (oversamplerLatency + (float) filterLatency);
    if (latency != getLatencySamples())
        setLatencySamples (latency);

    const auto numChannels = getTotalNumOutputChannels();
    // From here on the engine is set up with its own rate, which is the host's rate only when
    // oversampling is off.
    synth.setCurrentPlaybackSampleRate (engineRate);
    synth.getOutStage().setNumChannels (numChannels);
    synth.getOutStage().setSampleRate ((float) engineRate);

    if (modulationSystem != nullptr)
    {
        if (modulationSystem->synthContext != nullptr)
            modulationSystem->synthContext->prepareToPlay (engineBlockSize, engineRate);
        for (int v = 0; v < modulationSystem->getNumVoiceContexts(); ++v)
            if (auto* context = modulationSystem->getVoiceContext (v))
                context->refreshTriggerables();
    }

    const juce::dsp::ProcessSpec spec { engineRate, (juce::uint32) engineBlockSize, (juce::uint32) numChannels };
    for (int d = 0; d < synth.getNumVoices(); ++d)
        if (auto* voice = synth.getVoice (d))
            voice->prepare (spec);

    oversampledMidi.ensureSize ((size_t) kReservedMidiBytes);
    // Doubles as the mark that preparation has happened: until it is positive, processBlock()
    // returns before rendering. It is also the longest piece rendered at a time.
    hostBlockSize = samplesPerBlock;
}

bool ZYOAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only the main output decides. A disabled one is neither mono nor stereo, so it is refused.
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

void ZYOAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Static, so the message appears at most once per process, however many processors run.
    // exchange() lets just one of them win when several start together.
    static std::atomic<bool> firstBlockLogged { false };
    if (! firstBlockLogged.exchange (true) && logger != nullptr)
        logger->log ("ZYOAudioProcessor::processBlock() called. Thread-safe logger is working.");

    juce::ScopedNoDenormals noDenormals;
    // Done before any return below, so a processor that isn't prepared puts out silence instead of
    // what the host left in the buffer.
    buffer.clear();

    if (tempoSyncManager != nullptr)
    {
        auto* hostPlayHead = getPlayHead();
        // Without a play head the manager still gets the rate and block length, just no position.
        // This happens once per host block, before it is cut into pieces.
        tempoSyncManager->updateFromHost (getSampleRate(), buffer.getNumSamples(),
                                          hostPlayHead != nullptr ? hostPlayHead->getPosition() : juce::nullopt);
    }

    if (hostBlockSize <= 0)
        return;

    if (oversamplingExponent >= 1)
    {
        renderOversampled (buffer, midi);
        return;
    }

    const auto numSamples = buffer.getNumSamples();
    // A host may send more than it announced: with 512 prepared, a block of 1200 is rendered as
    // 512, 512 and 176.
    for (int start = 0; start < numSamples; start += hostBlockSize)
    {
        const auto length = juce::jmin (hostBlockSize, numSamples - start);
        // Runs before the synth renders, and for the same length, so the synth-wide modulators
        // have advanced for this piece when the voices play it.
        runSynthModulation (length, getSampleRate());
        synth.renderNextBlock (buffer, midi, start, length);
    }
}

void ZYOAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Nothing advances. An output without a matching input would hand back whatever the host's buffer
    // held (the last block played, or garbage), so it is cleared.
    for (int channel = getTotalNumInputChannels(); channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

// Length and rate must belong together, both the host's or both raised, or the modulators would
// run at the wrong speed.
void ZYOAudioProcessor::runSynthModulation (int numSamples, double sampleRate)
{
    if (modulationSystem != nullptr && modulationSystem->synthContext != nullptr)
        modulationSystem->synthContext->processModulators (numSamples, sampleRate);
}

// Renders each piece into the oversampler's own buffer at the raised rate, then reduces it into
// the host's buffer. The MIDI positions are rewritten for each piece, because the synth starts at
// sample 0 of the raised buffer every time.
void ZYOAudioProcessor::renderOversampled (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
{
    // Never prepared: the block stays silent.
    if (oversampler == nullptr || ! oversampler->isReadyForProcessing())
        return;

    auto& raised = *oversampler->getOversampledBuffer();
    const auto factor = (int) oversampler->getFactor();
    const auto numSamples = buffer.getNumSamples();

    // Pieces of at most the prepared size, so the stage buffers always hold a whole piece.
    for (int start = 0; start < numSamples; start += hostBlockSize)
    {
        const auto length = juce::jmin (hostBlockSize, numSamples - start);
        const auto raisedLength = length * factor;

        // Events keep their place in time: host sample k of the piece becomes raised sample k x factor.
        oversampledMidi.clear();
        // Starts at the first event at or after the piece's start. A MidiBuffer is sorted by
        // position, so the first event past the end finishes the search, and that event is picked
        // up by the next piece.
        for (auto it = midi.findNextSamplePosition (start); it != midi.cend(); ++it)
        {
            const auto event = *it;
            if (event.samplePosition >= start + length)
                break;
            // For a piece starting at 512 with factor 4, an event at 515 lands on (515 - 512) x 4
            // = 12.
            oversampledMidi.addEvent (event.data, event.numBytes, (event.samplePosition - start) * factor);
        }

        // The buffer is reused for every piece, so the previous piece's sound has to go first.
        raised.clear (0, raisedLength);
        runSynthModulation (raisedLength, getSampleRate() * (double) factor);
        synth.renderNextBlock (raised, oversampledMidi, 0, raisedLength);

        // Refers to the host's own memory from start on, without copying, so the reduced piece
        // lands directly in its place in the block.
        juce::AudioBuffer<float> hostPiece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        oversampler->processSamplesDown (hostPiece);
    }
}
} // namespace zyo
