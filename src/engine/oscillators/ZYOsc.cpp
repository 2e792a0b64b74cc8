/*
 * Renders a rotating quaternion as a stereo signal, block by block. beginBlock takes up quaternion
 * changes left by other threads and reads the controls, fillPackVoice hands the state to
 * QuaternionPack, and renderTrace turns the resulting trace into held, crushed and mixed samples.
 * process runs these steps in chunks for this voice alone, while beginPacked and finishPacked
 * bracket a QuaternionPack::process call made by the caller and must come in that order. Parameter
 * changes reach the audio thread through atomics, and publishQuaternion reports the state back
 * after each block.
 */
#include "engine/oscillators/ZYOsc.h"

#include "common/ParameterIds.h"
#include "engine/ModulationAccess.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zyo
{
namespace
{
constexpr float kOffsetSpread = 0.5f;
constexpr float kOffsetCentre = 0.25f;
constexpr float kLevelCoefficientPerHz = 0.00008f;
constexpr float kMaxDisplayLevel = 10.0f;
constexpr double kFixedPointScale = 2147483648.0; // 2^31
constexpr float kLowestDepth = -1024.0f;         // keeps the depth's integer parts representable
constexpr int kUnpreparedCapacity = 64;

// Saturates because 1.0 scales to 2^31, one above the largest int32, and casting an out-of-range
// double is undefined; 1.0 therefore becomes 2147483647. NaN, the one value unequal to itself,
// becomes 0.
inline std::int32_t toFixedPoint (float v) noexcept
{
    const auto scaled = (double) v * kFixedPointScale;
    if (! (scaled == scaled))
        return 0;
    if (scaled >= (double) std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (scaled <= (double) std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return (std::int32_t) scaled;
}

// For depths 1 to 32 the mask keeps that many top bits: depth 8 gives shift 24 and 0xFF000000. The
// double modulo brings the shift into 0 to 31 for negative depths too, since shifting by 32 is
// undefined.
inline std::uint32_t maskForDepth (int depth) noexcept
{
    const auto shift = ((-depth) % 32 + 32) % 32;
    return 0xFFFFFFFFu << shift;
}
} // namespace

// The trace must not be empty: its size is the chunk length in process, whose loop would never
// advance by 0. Offsets are drawn here because pendingKick starts at 1, so the first block already
// hands them out.
ZYOsc::ZYOsc() : trace ((size_t) kUnpreparedCapacity)
{
    drawRandomOffsets();
}

ZYOsc::~ZYOsc() = default;

void ZYOsc::setRandomSeed (juce::int64 seed)
{
    random.setSeed (seed);
    drawRandomOffsets();
}

void ZYOsc::drawRandomOffsets()
{
    for (auto& offset : randomOffsets)
        offset = random.nextFloat() * kOffsetSpread - kOffsetCentre;
}

void ZYOsc::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    displayStep = kDisplayRate / sampleRate;
    // Resizing may move the storage, so a pack voice filled before this call must not be used
    // after it.
    trace.resize ((size_t) juce::jmax (kUnpreparedCapacity, (int) spec.maximumBlockSize));
    // Derives phaseIncrement again, so sampleRate has to be set first.
    setNote (noteNumber, bend);
}

void ZYOsc::setNote (int note, float fraction)
{
    notePitch = (float) note + fraction;
    noteNumber = note;
    // appliedFrequency is the pitch of note 69: at 440 Hz, note 81 gives 440 * 2^(12/12) = 880 Hz.
    frequencyHz = (float) ((double) appliedFrequency * std::pow (2.0, ((double) notePitch - 69.0) / 12.0));
    phaseIncrement = frequencyHz / sampleRate;
}

// Records the note and bend without touching frequencyHz, which setNote works out.
void ZYOsc::noteOn (int note, float, float newBend)
{
    bend = newBend;
    noteNumber = note;

    switch (retriggerMode.load (std::memory_order_relaxed))
    {
        case 0:
            break;

        case 2:
            drawRandomOffsets();
            pendingKick = 1.0f;
            break;

        default:
            normalisedQuaternion = {};
            quaternion = {};
            pendingKick = 0.0f;
            break;
    }
}

// Ids are matched by substring, and the first match in the order of the tests wins.
void ZYOsc::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Must keep the order of the first six Parameter values, because p indexes parameterValues
    // directly.
    static const char* const rateIds[] = { ids::ZYOSC_IP_, ids::ZYOSC_IM_, ids::ZYOSC_JP_,
                                           ids::ZYOSC_JM_, ids::ZYOSC_KP_, ids::ZYOSC_KM_ };
    for (int p = 0; p < 6; ++p)
    {
        if (parameterID.contains (rateIds[p]))
        {
            parameterValues[p].store (newValue, std::memory_order_relaxed);
            return;
        }
    }

    static const char* const quaternionIds[] = { ids::ZYOSC_QUAT_L_, ids::ZYOSC_QUAT_I_, ids::ZYOSC_QUAT_J_,
                                                 ids::ZYOSC_QUAT_K_ };
    for (int c = 0; c < 4; ++c)
    {
        if (parameterID.contains (quaternionIds[c]))
        {
            pendingQuaternion[(size_t) c].store (newValue, std::memory_order_relaxed);
            publishedQuaternion[(size_t) c].store (newValue, std::memory_order_relaxed);
            // Raised after the value is stored: the release pairs with the acquire in
            // applyPendingQuaternion, so whoever sees the bit also sees the value.
            pendingQuaternionMask.fetch_or (1 << c, std::memory_order_release);
            return;
        }
    }

    if (parameterID.contains (ids::ZYOSC_CLIP_))
        parameterValues[clip].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::ZYOSC_RETRIG_MODE_))
        retriggerMode.store ((int) newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::ZYOSC_BUCKET))
        bucket.store ((int) newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::ZYOSC_FREQ))
        parameterValues[freq].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::ZYOSC_BITDEPTH_))
        parameterValues[bitDepth].store (newValue, std::memory_order_relaxed);
    else if (parameterID.contains (ids::ZYOSC_DOWNSAMPLE_))
        parameterValues[downsample].store (newValue, std::memory_order_relaxed);
}

void ZYOsc::updateModulationIndices()
{
    // Must list the ids in the order of Parameter, as p also picks the destination that beginBlock
    // uses.
    static const char* const parameterIds[numModulatable] = {
        ids::ZYOSC_IP_, ids::ZYOSC_IM_, ids::ZYOSC_JP_,   ids::ZYOSC_JM_,       ids::ZYOSC_KP_,
        ids::ZYOSC_KM_, ids::ZYOSC_CLIP_, ids::ZYOSC_FREQ, ids::ZYOSC_BITDEPTH_, ids::ZYOSC_DOWNSAMPLE_
    };
    for (int p = 0; p < numModulatable; ++p)
        findDestinationIndex (parameterIds[p], destinations[p]);
}

// The pointers are not owned and must outlive their use by renderTrace. A null ring also stops the
// level, which moves only when a record is pushed.
void ZYOsc::setDisplayTargets (DisplayRing* ring, std::atomic<float>* level) noexcept
{
    displayRing = ring;
    displayLevel = level;
}

void ZYOsc::setQuaternion (const Quaternion& q, bool clearPendingKick)
{
    for (size_t c = 0; c < 4; ++c)
    {
        pendingQuaternion[c].store (q[c], std::memory_order_relaxed);
        publishedQuaternion[c].store (q[c], std::memory_order_relaxed);
    }
    // Requested before the mask is released below, so the audio thread finds the request together
    // with the quaternion it belongs to.
    if (clearPendingKick)
        pendingKickClear.store (true, std::memory_order_relaxed);
    pendingQuaternionMask.fetch_or (0xF, std::memory_order_release);
}

ZYOsc::Quaternion ZYOsc::getQuaternion() const noexcept
{
    Quaternion q;
    for (size_t c = 0; c < 4; ++c)
        q[c] = publishedQuaternion[c].load (std::memory_order_relaxed);
    return q;
}

void ZYOsc::applyPendingQuaternion() noexcept
{
    // Reading and clearing in one exchange means a component set during the copy raises its bit
    // again and is taken up next block. Components without a bit keep their rotated value.
    const auto mask = pendingQuaternionMask.exchange (0, std::memory_order_acquire);
    for (size_t c = 0; c < 4; ++c)
        if ((mask & (1 << c)) != 0)
            quaternion[c] = pendingQuaternion[c].load (std::memory_order_relaxed);

    if (pendingKickClear.exchange (false, std::memory_order_relaxed))
        pendingKick = 0.0f;
}

void ZYOsc::publishQuaternion() noexcept
{
    // A newly set quaternion is still waiting, so getQuaternion goes on reporting it rather than
    // the older rendered state.
    if (pendingQuaternionMask.load (std::memory_order_relaxed) != 0)
        return;
    for (size_t c = 0; c < 4; ++c)
        publishedQuaternion[c].store (quaternion[c], std::memory_order_relaxed);
}

// Quantises at the two whole depths around the given one and blends by the fraction. For 0.7 at
// depth 1.5, depth 1 leaves 0, depth 2 leaves 0.5, and the result is 0.25. Masking two's
// complement rounds downwards, so -0.3 at depth 2 becomes -0.5.
float ZYOsc::crush (float value, float depth) noexcept
{
    depth = juce::jmax (depth, kLowestDepth);
    const auto lowDepth = std::floor (depth);
    const auto lo = (int) lowDepth;
    const auto hi = (int) std::ceil (depth);
    const auto f = depth - lowDepth;
    const auto w = (std::uint32_t) toFixedPoint (value);
    const auto qLo = (float) ((double) (std::int32_t) (w & maskForDepth (lo)) / kFixedPointScale);
    const auto qHi = (float) ((double) (std::int32_t) (w & maskForDepth (hi)) / kFixedPointScale);
    return qLo + (qHi - qLo) * f;
}

// The two curves meet at about 22050 Hz for d = 0.7. Below, the rate falls exponentially to 100 Hz
// at 0; above, it rises linearly to fs at 1.
float ZYOsc::holdRateHz (float d, float fs) noexcept
{
    if (d >= 0.7f)
        return (3.3333333f * d - 2.3333333f) * (fs - 22050.0f) + 22050.0f;
    return 100.0f * std::exp2 (11.120908f * d);
}

void ZYOsc::beginBlock() noexcept
{
    applyPendingQuaternion();

    // Every control is read once per block, at the block's first sample.
    for (int p = 0; p < numModulatable; ++p)
        blockValues[p] = modulatedValue (context, destinations[p],
                                         parameterValues[p].load (std::memory_order_relaxed), 0);

    // NaN differs from everything, so without the second test it would reach setNote and spoil the
    // phase increment; the last good frequency stays instead.
    if (blockValues[freq] != appliedFrequency && ! std::isnan (blockValues[freq]))
    {
        appliedFrequency = blockValues[freq];
        setNote (noteNumber, notePitch - (float) noteNumber);
    }
}

void ZYOsc::fillPackVoice (QuaternionPack::Voice& packed, int numSamples) noexcept
{
    packed.state = &quaternion;
    packed.normalised = &normalisedQuaternion;
    packed.trace = trace.data();
    packed.ip = blockValues[ip];
    packed.im = blockValues[im];
    packed.jp = blockValues[jp];
    packed.jm = blockValues[jm];
    packed.kp = blockValues[kp];
    packed.km = blockValues[km];
    packed.clip = blockValues[clip];
    packed.phaseIncrement = phaseIncrement;
    packed.pendingKick = pendingKick;
    packed.kickOffsets = randomOffsets;
    // The kick is handed out once, so later chunks of the block do not repeat it. An empty block
    // leaves it pending.
    if (numSamples > 0)
        pendingKick = 0.0f;
}

void ZYOsc::beginPacked (QuaternionPack::Voice& packed, int numSamples) noexcept
{
    jassert (numSamples <= getPackCapacity());
    // Kept for finishPacked, which renders this many samples and must not read past the trace.
    packedSamples = juce::jlimit (0, getPackCapacity(), numSamples);
    beginBlock();
    fillPackVoice (packed, packedSamples);
}

void ZYOsc::finishPacked (const juce::dsp::ProcessContextReplacing<float>& processContext) noexcept
{
    renderTrace (processContext, 0, packedSamples);
    publishQuaternion();
}

void ZYOsc::process (const juce::dsp::ProcessContextReplacing<float>& processContext)
{
    beginBlock();

    const auto numSamples = (int) processContext.getOutputBlock().getNumSamples();
    for (int offset = 0; offset < numSamples;)
    {
        // With a capacity of 64, 150 samples run as 64, 64 and 22. Each chunk refills the trace
        // from index 0, so it has to be rendered before the next one starts.
        const auto length = juce::jmin (numSamples - offset, getPackCapacity());
        QuaternionPack::Voice packed;
        fillPackVoice (packed, length);
        QuaternionPack::process (&packed, 1, length);
        renderTrace (processContext, offset, length);
        offset += length;
    }

    publishQuaternion();
}

// Sample-rate reducer, bit crusher, display and the stereo pair, from the rotated quaternions.
void ZYOsc::renderTrace (const juce::dsp::ProcessContextReplacing<float>& processContext, int offset, int numSamples) noexcept
{
    auto block = processContext.getOutputBlock();
    const auto bypassed = processContext.isBypassed;
    // When bypassed, both pointers stay null and the buffer is left alone, yet the hold, crusher
    // and display still advance. The offset applies to the output only, as the trace starts at 0
    // for each chunk.
    auto* left = ! bypassed && block.getNumChannels() >= 1 ? block.getChannelPointer (0) + offset : nullptr;
    auto* right = ! bypassed && block.getNumChannels() >= 2 ? block.getChannelPointer (1) + offset : nullptr;

    // Fraction of a hold period per sample: 100 Hz at 48000 Hz gives 1/480, so a new quaternion is
    // taken every 480 samples or so.
    const auto holdIncrement = holdRateHz (blockValues[downsample], sampleRate) / sampleRate;
    const auto depth = blockValues[bitDepth];
    const auto crushing = depth < 24.0f;
    const auto currentBucket = bucket.load (std::memory_order_relaxed);
    const auto showing = monitored && displayRing != nullptr;
    // Higher notes smooth less: 440 Hz gives 0.0352, and from 12500 Hz the limit of 1 makes the
    // level follow its input directly.
    const auto levelCoefficient = juce::jlimit (0.0f, 1.0f, kLevelCoefficientPerHz * frequencyHz);

    for (int n = 0; n < numSamples; ++n)
    {
        holdPhase += holdIncrement;
        if (holdPhase >= 1.0f)
        {
            holdPhase -= 1.0f;
            heldQuaternion = trace[(size_t) n];
        }
        else if (! std::isfinite (holdPhase))
        {
            // A NaN phase fails the comparison above and would otherwise stay NaN, freezing the
            // held quaternion.
            holdPhase = 0.0f;
        }

        if (crushing)
            for (size_t c = 0; c < 4; ++c)
                outputQuaternion[c] = crush (heldQuaternion[c], depth);
        else
            outputQuaternion = heldQuaternion;

        auto pushed = false;
        if (showing)
        {
            displayPhase += displayStep;
            // The threshold sits just under 1 so that rounding cannot delay a record; subtracting
            // a full 1 afterwards keeps the average rate.
            if (displayPhase >= 0.999f)
            {
                displayPhase -= 1.0f;
                displayRing->push (outputQuaternion);
                pushed = true;
            }
        }

        float l = 0.0f, r = 0.0f;
        // Selects components j and k, l and i, or the averages of l with j and i with k. Other
        // values give silence.
        switch (currentBucket)
        {
            case 0: l = outputQuaternion[2]; r = outputQuaternion[3]; break;
            case 1: l = outputQuaternion[0]; r = outputQuaternion[1]; break;
            case 2:
                l = (outputQuaternion[0] + outputQuaternion[2]) * 0.5f;
                r = (outputQuaternion[1] + outputQuaternion[3]) * 0.5f;
                break;
            default: break;
        }

        if (pushed && displayLevel != nullptr)
        {
            // Published for the editor through an atomic; only this thread writes it.
            auto level = displayLevel->load (std::memory_order_relaxed);
            // The recursion below would carry a non-finite level forward for good, so it restarts
            // from 0.
            if (! std::isfinite (level))
                level = 0.0f;
            level += levelCoefficient * ((l + r) * 0.5f - level);
            if (! bypassed)
                level = juce::jlimit (0.0f, kMaxDisplayLevel, level);
            displayLevel->store (level, std::memory_order_relaxed);
        }

        if (left != nullptr)
            left[n] = l;
        if (right != nullptr)
            right[n] = r;
    }
}
} // namespace zyo
