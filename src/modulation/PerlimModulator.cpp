/*
 * Turns a drifting noise field into four modulation outputs. Each computeOutputs call resolves the
 * modulated parameters into the current values, moves the field offset, then reads one noise value
 * per probe and passes it through equalise, applyContrast, the polarity mapping and the amplitude.
 * parameterChanged only posts a change; applyParameter writes the base values, which modulation
 * never overwrites. publishToDisplay sends the current values and offset left by the latest
 * computeOutputs, so it belongs after it.
 */
#include "modulation/PerlimModulator.h"

#include "common/DisplayData.h"
#include "common/ParameterIds.h"
#include "modulation/noise/PerlinNoise.h"

#include <cmath>
#include <cstdint>

namespace zyo
{
namespace
{
constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 10.0f;
constexpr float kMaxContrast = 10.0f;
constexpr float kMinSpeed = 1.0f;

// Knots of the equalisation curves: a run of exact -1, the telling rows in between, a run of
// exact 1. Monotone cubic interpolation joins them.
struct CurveKnots
{
    int lastMinusOne;  // index of the last exact -1
    int firstOne;      // index of the first exact 1
    float rows[8];     // values at kRowIndices
};

constexpr int kRowIndices[8] = { 256, 384, 448, 511, 512, 576, 640, 768 };

// One entry per octave count, from 1 to 3. In each, the last -1 lies below index 256, the first 1
// above 768 and the rows rise strictly, because buildCurve divides by the index gaps and by the
// slopes between knots.
constexpr CurveKnots kKnots[3] = {
    { 130, 869, { -0.8986f, -0.6020f, -0.3369f, -0.0283f, -0.0185f, 0.3088f, 0.5995f, 0.9116f } },
    { 174, 858, { -0.9598f, -0.7261f, -0.4522f, -0.0175f, -0.0066f, 0.4415f, 0.7548f, 0.9742f } },
    { 195, 842, { -0.9857f, -0.7788f, -0.4935f, -0.0105f, -0.0018f, 0.4921f, 0.8093f, 0.9911f } },
};

// Fritsch-Carlson monotone cubic through the knots, flat at both ends.
PerlimModulator::Curve buildCurve (const CurveKnots& knots)
{
    constexpr int n = 10;
    double xs[n], ys[n];
    xs[0] = knots.lastMinusOne;
    ys[0] = -1.0;
    for (int i = 0; i < 8; ++i)
    {
        xs[i + 1] = kRowIndices[i];
        ys[i + 1] = knots.rows[i];
    }
    xs[n - 1] = knots.firstOne;
    ys[n - 1] = 1.0;

    double secants[n - 1], tangents[n];
    for (int i = 0; i < n - 1; ++i)
        secants[i] = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);

    tangents[0] = 0.0;
    tangents[n - 1] = 0.0;
    for (int i = 1; i < n - 1; ++i)
        tangents[i] = 0.5 * (secants[i - 1] + secants[i]);

    for (int i = 0; i < n - 1; ++i)
    {
        const auto a = tangents[i] / secants[i];
        const auto b = tangents[i + 1] / secants[i];
        const auto h = a * a + b * b;
        // Tangents too steep for their segment would make the cubic overshoot its knots. Both are
        // scaled back together: ratios 4 and 3 give h = 25 and t = 0.6, leaving 2.4 and 1.8, whose
        // squares add up to 9.
        if (h > 9.0)
        {
            const auto t = 3.0 / std::sqrt (h);
            tangents[i] = t * a * secants[i];
            tangents[i + 1] = t * b * secants[i];
        }
    }

    PerlimModulator::Curve curve {};
    int segment = 0;
    for (int index = 0; index < PerlimModulator::kCurveSize; ++index)
    {
        if (index <= knots.lastMinusOne)
        {
            curve[(size_t) index] = -1.0f;
            continue;
        }
        if (index >= knots.firstOne)
        {
            curve[(size_t) index] = 1.0f;
            continue;
        }

        // The index only grows, so the segment never has to step back. An index lying on a knot
        // stays in the segment that ends there: for one octave, index 256 gives t = 1 and so the
        // row value -0.8986.
        while (segment < n - 2 && index > xs[segment + 1])
            ++segment;

        const auto h = xs[segment + 1] - xs[segment];
        const auto t = (index - xs[segment]) / h;
        const auto t2 = t * t;
        const auto t3 = t2 * t;
        // Hermite form: the tangents are slopes per index, so they are multiplied by the segment
        // width h to match t, which runs from 0 to 1.
        const auto value = (2 * t3 - 3 * t2 + 1) * ys[segment] + (t3 - 2 * t2 + t) * h * tangents[segment]
                           + (-2 * t3 + 3 * t2) * ys[segment + 1] + (t3 - t2) * h * tangents[segment + 1];
        // Only the runs at the ends are exact: inner entries stay strictly inside (-1, 1).
        curve[(size_t) index] = juce::jlimit (std::nextafter (-1.0f, 0.0f), std::nextafter (1.0f, 0.0f), (float) value);
    }
    return curve;
}

// The integer part of a grid coordinate, wrapped into the int range (after weeks of drift at
// top speed) instead of overflowing.
int toGridCoordinate (double value) noexcept
{
    auto whole = std::trunc (value);
    // NaN and infinity have no integer value, and converting them would be undefined, so they map
    // to 0.
    if (! std::isfinite (whole))
        return 0;
    constexpr double kRange = 4294967296.0;
    if (whole >= 2147483648.0 || whole < -2147483648.0)
        whole = std::fmod (whole, kRange);
    // The result wraps modulo 2^32: 4294967301 becomes 5, and 2147483648 becomes -2147483648. The
    // 64-bit step is needed because a negative double can't be converted straight to an unsigned
    // type.
    return (int) (std::int32_t) (std::uint32_t) (std::int64_t) whole;
}
} // namespace

PerlimModulator::PerlimModulator (const juce::String& sourceKey) : ModulationSource (sourceKey, kNumOutputs)
{
    distributionCurve (1);  // builds the tables here rather than on the audio thread
    handOverParameters (parameterIds());
}

juce::StringArray PerlimModulator::parameterIds()
{
    using namespace zyo::ids;
    return { PIM2_POS1_X, PIM2_POS1_Y, PIM2_POS2_X, PIM2_POS2_Y, PIM2_POS3_X, PIM2_POS3_Y, PIM2_POS4_X, PIM2_POS4_Y,
             PIM2_AMP1, PIM2_AMP2, PIM2_AMP3, PIM2_AMP4, PIM2_BIPOLAR1, PIM2_BIPOLAR2, PIM2_BIPOLAR3, PIM2_BIPOLAR4,
             PIM2_SPEED, PIM2_DIR_X, PIM2_DIR_Y, PIM2_SCALE, PIM2_OCTAVES, PIM2_CONTRAST, PIM2_RESEED };
}

const PerlimModulator::Curve& PerlimModulator::distributionCurve (int octaveCount)
{
    // The first call builds all three curves, whatever octave count it asks for; later calls only
    // index.
    static const std::array<Curve, kMaxOctaves> curves { buildCurve (kKnots[0]), buildCurve (kKnots[1]),
                                                         buildCurve (kKnots[2]) };
    return curves[(size_t) (juce::jlimit (1, kMaxOctaves, octaveCount) - 1)];
}

float PerlimModulator::equalise (float raw, int octaveCount) noexcept
{
    const auto& curve = distributionCurve (octaveCount);
    auto t = raw * 0.5f + 0.5f;
    t = t > 1.0f ? 1.0f : t;
    // NaN passes the upper clamp unchanged and is caught here, ending as 0 and thus as the curve's
    // -1.
    t = t < 0.0f || ! std::isfinite (t) ? 0.0f : t;
    t *= (float) (kCurveSize - 1);
    // Raw 0 lands at 511.5, so for one octave the result is halfway between -0.0283 and -0.0185,
    // about -0.0234. At raw 1 both j and next are 1023, which keeps the read inside the table.
    const auto j = (int) t;
    const auto next = juce::jmin (j, kCurveSize - 2) + 1;
    return curve[(size_t) j] + (t - (float) j) * (curve[(size_t) next] - curve[(size_t) j]);
}

float PerlimModulator::applyContrast (float value, float contrastValue) noexcept
{
    if (contrastValue == 1.0f)
        return value;
    // A contrast above 1 pushes values outward: -0.25 at contrast 2 gives -0.5. At contrast 0 the
    // exponent is infinite, so magnitudes below 1 fall to 0 and only the curve's exact ends
    // survive.
    const auto magnitude = std::pow (std::abs (value), 1.0f / contrastValue);
    return value < 0.0f ? -magnitude : magnitude;
}

float PerlimModulator::blockModulated (int slot, float base) const noexcept
{
    return (context != nullptr && slot >= 0) ? context->getBlockModulatedValue (slot, base) : base;
}

//==============================================================================
void PerlimModulator::computeOutputs (float* outputs, int)
{
    // Speed and octaves are limited again after modulation. The octave cast drops the fraction, so
    // 2.9 counts as 2.
    currentSpeed = juce::jmax (blockModulated (speedSlot, speed), kMinSpeed);
    currentScale = blockModulated (scaleSlot, scale);
    currentContrast = blockModulated (contrastSlot, contrast);
    currentDirectionX = blockModulated (directionXSlot, directionX);
    currentDirectionY = blockModulated (directionYSlot, directionY);
    currentOctaves = juce::jlimit (1, kMaxOctaves, (int) blockModulated (octavesSlot, (float) octaves));

    // A rate of 0 leaves the field where it is and avoids the division. At speed 1 and a rate of
    // 1000 the step is 0.1 grid units, so the default directions move both offsets by +0.05.
    if (modulationRate > 0.0)
    {
        const auto step = (double) currentSpeed * (double) kDriftPerSpeed / modulationRate;
        fieldOffset.x -= step * (double) currentDirectionX;
        fieldOffset.y += step * (double) currentDirectionY;
    }

    const auto frequency = currentScale * kFrequencyPerScale;
    for (int i = 0; i < kNumProbes; ++i)
    {
        const auto amp = getModulated (amplitudeSlots[(size_t) i], amplitude[(size_t) i], 0);
        const auto& p = position[(size_t) i];
        const auto gridX = toGridCoordinate ((double) (kGridSpan * p.x) + fieldOffset.x);
        // The y axis is flipped: position 0 reads row 127 and position 1 row 0, which is matched
        // by the offset subtracting the x direction but adding the y direction. With no drift, a
        // probe at (0.25, 0.25) reads cell (31, 95).
        const auto gridY = toGridCoordinate ((double) kGridSpan + fieldOffset.y - (double) (kGridSpan * p.y));

        float raw = 0.0f;
        zyo::noise::PerlinNoise::genUniformGrid2D (&raw, gridX, gridY, 1, 1, frequency, seed, currentOctaves);

        const auto value = applyContrast (equalise (raw, currentOctaves), currentContrast);
        // Unipolar output is mapped from -1..1 to 0..1 before the amplitude is applied, so -0.5
        // becomes 0.25 and a negative amplitude yields values from 0 downward.
        outputs[i] = (bipolar[(size_t) i] ? value : 0.5f * value + 0.5f) * amp;
    }
}

void PerlimModulator::publishToDisplay (const float* values)
{
    publishToHistoryRows (values, DisplayData::pim2Row);
    if (sharedData == nullptr || voiceIndex < 0 || voiceIndex >= DisplayData::kNumVoices)
        return;

    auto& view = sharedData->noiseFieldViews[(size_t) voiceIndex];
    view.fieldOffsetX.exchange ((float) fieldOffset.x);
    view.fieldOffsetY.exchange ((float) fieldOffset.y);
    view.seed.exchange (seed);
    view.speed.exchange (currentSpeed);
    view.scale.exchange (currentScale);
    view.contrast.exchange (currentContrast);
    // The record holds directions in the parameters' sense (the source stores them negated).
    view.directionX.exchange (-currentDirectionX);
    view.directionY.exchange (-currentDirectionY);
    view.octaves.exchange (currentOctaves);
}

//==============================================================================
void PerlimModulator::updateModulationIndices()
{
    using namespace zyo::ids;
    // Positions, bipolar switches and the reseed have no slot, so only their base values take
    // effect.
    findDestinationIndex (PIM2_OCTAVES, octavesSlot);
    findDestinationIndex (PIM2_SPEED, speedSlot);
    findDestinationIndex (PIM2_SCALE, scaleSlot);
    findDestinationIndex (PIM2_CONTRAST, contrastSlot);
    findDestinationIndex (PIM2_DIR_X, directionXSlot);
    findDestinationIndex (PIM2_DIR_Y, directionYSlot);
    findDestinationIndex (PIM2_AMP1, amplitudeSlots[0]);
    findDestinationIndex (PIM2_AMP2, amplitudeSlots[1]);
    findDestinationIndex (PIM2_AMP3, amplitudeSlots[2]);
    findDestinationIndex (PIM2_AMP4, amplitudeSlots[3]);
}

// A hand-over: the audio thread applies the change at the start of its next block.
void PerlimModulator::parameterChanged (const juce::String& id, float value)
{
    postParameter (id, value);
}

void PerlimModulator::applyParameter (const juce::String& id, float value)
{
    using namespace zyo::ids;

    // IDs are matched by containment, so text around the constant is tolerated. The first match
    // returns, which makes the order of the tests matter if one ID ever contains another.
    const char* positionIds[kNumProbes][2] = { { PIM2_POS1_X, PIM2_POS1_Y }, { PIM2_POS2_X, PIM2_POS2_Y },
                                               { PIM2_POS3_X, PIM2_POS3_Y }, { PIM2_POS4_X, PIM2_POS4_Y } };
    for (int i = 0; i < kNumProbes; ++i)
    {
        if (id.contains (positionIds[i][0]))
        {
            position[(size_t) i].x = juce::jlimit (0.0f, 1.0f, value);
            return;
        }
        if (id.contains (positionIds[i][1]))
        {
            position[(size_t) i].y = juce::jlimit (0.0f, 1.0f, value);
            return;
        }
    }

    const char* amplitudeIds[kNumProbes] = { PIM2_AMP1, PIM2_AMP2, PIM2_AMP3, PIM2_AMP4 };
    for (int i = 0; i < kNumProbes; ++i)
    {
        if (id.contains (amplitudeIds[i]))
        {
            amplitude[(size_t) i] = juce::jlimit (-1.0f, 1.0f, value);
            return;
        }
    }

    const char* bipolarIds[kNumProbes] = { PIM2_BIPOLAR1, PIM2_BIPOLAR2, PIM2_BIPOLAR3, PIM2_BIPOLAR4 };
    for (int i = 0; i < kNumProbes; ++i)
    {
        if (id.contains (bipolarIds[i]))
        {
            bipolar[(size_t) i] = value > 0.5f;
            return;
        }
    }

    // Directions are stored with their sign flipped, so a parameter of 0.5 becomes -0.5. Speed has
    // a lower limit only.
    if (id.contains (PIM2_SPEED))
        speed = juce::jmax (value, kMinSpeed);
    else if (id.contains (PIM2_DIR_X))
        directionX = juce::jlimit (-1.0f, 1.0f, -value);
    else if (id.contains (PIM2_DIR_Y))
        directionY = juce::jlimit (-1.0f, 1.0f, -value);
    else if (id.contains (PIM2_SCALE))
        scale = juce::jlimit (kMinScale, kMaxScale, value);
    else if (id.contains (PIM2_CONTRAST))
        contrast = juce::jlimit (0.0f, kMaxContrast, value);
    else if (id.contains (PIM2_OCTAVES))
        octaves = juce::jlimit (1, kMaxOctaves, (int) value);
    else if (id.contains (PIM2_RESEED))
    {
        // Each applied value above 0.5 draws a new seed, while a return to 0 leaves it; the field
        // offset carries on unchanged.
        if (value > 0.5f)
            seed = random.nextInt();
    }
}
} // namespace zyo
