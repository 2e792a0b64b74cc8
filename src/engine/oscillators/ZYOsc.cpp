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
constexpr float kMaxAngle = 0.5f;
constexpr float kMinRotationSquared = 1.0e-10f;
constexpr float kLevelCoefficientPerHz = 0.00008f;
constexpr float kMaxDisplayLevel = 10.0f;
constexpr double kFixedPointScale = 2147483648.0; // 2^31
constexpr float kLowestDepth = -1024.0f;         // keeps the depth's integer parts representable

inline float clampComponent (float v) noexcept
{
    return v >= -ZYOsc::kComponentLimit ? (v <= ZYOsc::kComponentLimit ? v : ZYOsc::kComponentLimit)
                                        : -ZYOsc::kComponentLimit;
}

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

inline std::uint32_t maskForDepth (int depth) noexcept
{
    const auto shift = ((-depth) % 32 + 32) % 32;
    return 0xFFFFFFFFu << shift;
}
} // namespace

ZYOsc::ZYOsc()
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
    setNote (noteNumber, bend);
}

void ZYOsc::setNote (int note, float fraction)
{
    notePitch = (float) note + fraction;
    noteNumber = note;
    frequencyHz = (float) ((double) appliedFrequency * std::pow (2.0, ((double) notePitch - 69.0) / 12.0));
    phaseIncrement = frequencyHz / sampleRate;
}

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
            rotation = {};
            normalisedQuaternion = {};
            quaternion = {};
            pendingKick = 0.0f;
            break;
    }
}

void ZYOsc::parameterChanged (const juce::String& parameterID, float newValue)
{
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
    static const char* const parameterIds[numModulatable] = {
        ids::ZYOSC_IP_, ids::ZYOSC_IM_, ids::ZYOSC_JP_,   ids::ZYOSC_JM_,       ids::ZYOSC_KP_,
        ids::ZYOSC_KM_, ids::ZYOSC_CLIP_, ids::ZYOSC_FREQ, ids::ZYOSC_BITDEPTH_, ids::ZYOSC_DOWNSAMPLE_
    };
    for (int p = 0; p < numModulatable; ++p)
        findDestinationIndex (parameterIds[p], destinations[p]);
}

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
    const auto mask = pendingQuaternionMask.exchange (0, std::memory_order_acquire);
    for (size_t c = 0; c < 4; ++c)
        if ((mask & (1 << c)) != 0)
            quaternion[c] = pendingQuaternion[c].load (std::memory_order_relaxed);

    if (pendingKickClear.exchange (false, std::memory_order_relaxed))
        pendingKick = 0.0f;
}

void ZYOsc::publishQuaternion() noexcept
{
    if (pendingQuaternionMask.load (std::memory_order_relaxed) != 0)
        return;
    for (size_t c = 0; c < 4; ++c)
        publishedQuaternion[c].store (quaternion[c], std::memory_order_relaxed);
}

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

float ZYOsc::holdRateHz (float d, float fs) noexcept
{
    if (d >= 0.7f)
        return (3.3333333f * d - 2.3333333f) * (fs - 22050.0f) + 22050.0f;
    return 100.0f * std::exp2 (11.120908f * d);
}

// One rotation step with the block's modulated values (all read at sample position 0).
void ZYOsc::rotate (const float* v) noexcept
{
    const auto l = quaternion[0], i = quaternion[1], j = quaternion[2], k = quaternion[3];
    const auto sq = l * l + i * i + j * j + k * k;
    const auto s = juce::jlimit (0.1f, 2.0f, 1.5f - 0.5f * sq);
    const auto bias = (double) sq < 0.1 ? -1.0f : 0.0f;
    normalisedQuaternion = { s * l + bias, s * i, s * j + bias, s * k };

    const auto a = juce::jlimit (-1.0f, 1.0f, normalisedQuaternion[0] * v[clip]);
    const auto b = juce::jlimit (-1.0f, 1.0f, normalisedQuaternion[1] * v[clip]);
    const auto t = a * b * 0.5f;
    const auto p = 0.5f + t;
    const auto m = 0.5f - t;

    const auto rI = (p * v[ip] + m * v[im]) * phaseIncrement + pendingKick * randomOffsets[0];
    const auto rJ = (p * v[jp] + m * v[jm]) * phaseIncrement + pendingKick * randomOffsets[1];
    const auto rK = (p * v[kp] + m * v[km]) * phaseIncrement + pendingKick * randomOffsets[2];
    pendingKick = 0.0f;

    auto magnitudeSquared = rI * rI + rJ * rJ + rK * rK;
    if (! (magnitudeSquared >= kMinRotationSquared))
        magnitudeSquared = kMinRotationSquared;
    const auto magnitude = std::sqrt (magnitudeSquared);
    const auto angle = juce::jmin (magnitude, kMaxAngle);
    const auto c = std::cos (angle);
    const auto scale = std::sin (angle) / magnitude;
    const auto uI = rI * scale, uJ = rJ * scale, uK = rK * scale;
    rotation = { c, uI, uJ, uK };

    const auto l1 = normalisedQuaternion[0], i1 = normalisedQuaternion[1];
    const auto j1 = normalisedQuaternion[2], k1 = normalisedQuaternion[3];
    quaternion[0] = clampComponent (l1 * c - (i1 * uI + j1 * uJ + k1 * uK));
    quaternion[1] = clampComponent (l1 * uI + i1 * c + j1 * uK - k1 * uJ);
    quaternion[2] = clampComponent (l1 * uJ + j1 * c + k1 * uI - i1 * uK);
    quaternion[3] = clampComponent (l1 * uK + k1 * c + i1 * uJ - j1 * uI);
}

void ZYOsc::process (const juce::dsp::ProcessContextReplacing<float>& processContext)
{
    applyPendingQuaternion();

    float values[numModulatable];
    for (int p = 0; p < numModulatable; ++p)
        values[p] = modulatedValue (context, destinations[p],
                                    parameterValues[p].load (std::memory_order_relaxed), 0);

    if (values[freq] != appliedFrequency && ! std::isnan (values[freq]))
    {
        appliedFrequency = values[freq];
        setNote (noteNumber, notePitch - (float) noteNumber);
    }

    auto block = processContext.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    const auto bypassed = processContext.isBypassed;
    auto* left = ! bypassed && block.getNumChannels() >= 1 ? block.getChannelPointer (0) : nullptr;
    auto* right = ! bypassed && block.getNumChannels() >= 2 ? block.getChannelPointer (1) : nullptr;

    const auto holdIncrement = holdRateHz (values[downsample], sampleRate) / sampleRate;
    const auto depth = values[bitDepth];
    const auto crushing = depth < 24.0f;
    const auto currentBucket = bucket.load (std::memory_order_relaxed);
    const auto showing = monitored && displayRing != nullptr;
    const auto levelCoefficient = juce::jlimit (0.0f, 1.0f, kLevelCoefficientPerHz * frequencyHz);

    for (int n = 0; n < numSamples; ++n)
    {
        rotate (values);

        holdPhase += holdIncrement;
        if (holdPhase >= 1.0f)
        {
            holdPhase -= 1.0f;
            heldQuaternion = quaternion;
        }
        else if (! std::isfinite (holdPhase))
        {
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
            if (displayPhase >= 0.999f)
            {
                displayPhase -= 1.0f;
                displayRing->push (outputQuaternion);
                pushed = true;
            }
        }

        float l = 0.0f, r = 0.0f;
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

    publishQuaternion();
}
} // namespace zyo
