/*
 * Checks a modulator that reads four probe points from a drifting noise field. Raw noise passes
 * through a distribution curve chosen by the octave count, then a contrast power, then an optional
 * shift to a one-sided range and the probe's amplitude. The first tests pin the curve and the
 * contrast as plain functions, and later ones tick a prepared source and compare its outputs with
 * a separate calculation in expectedProbe. The rest cover drift, reseeding, parameter limits,
 * modulation through the matrix and the values published for display.
 */
#include <gtest/gtest.h>

#include "SourceTestSupport.h"
#include "common/ParameterIds.h"
#include "modulation/PerlimModulator.h"
#include "modulation/noise/PerlinNoise.h"

#include <cmath>

using namespace zyo;

using namespace zyo::test;
namespace ids = zyo::ids;

namespace
{
// Gives a test its own source with default parameters, so no drift or seed carries over between
// cases.
std::unique_ptr<PerlimModulator> preparedField()
{
    return preparedSource<PerlimModulator> ("PIM2@0");
}

// What probe i must output for the source's current state (after a tick).
float expectedProbe (const PerlimModulator& f, int i)
{
    const auto& p = f.position[(size_t) i];
    // The position, 0 to 1, spans 127 grid cells, the drift is added and the sum is cut to a whole
    // cell. Position 0.25 with an offset of 10 gives 41.75, so cell 41. Adding in double keeps the
    // fraction of a large offset.
    const auto gx = (int) std::trunc ((double) (127.0f * p.x) + f.fieldOffset.x);
    // The y axis is flipped: position 1 lands on row 0 and position 0 on row 127, before the drift
    // is added.
    const auto gy = (int) std::trunc (127.0 + f.fieldOffset.y - (double) (127.0f * p.y));
    float raw = 0.0f;
    // A grid of one by one yields just the probed cell. Scale and octaves are the current values,
    // those in force after modulation.
    zyo::noise::PerlinNoise::genUniformGrid2D (&raw, gx, gy, 1, 1, f.currentScale * 0.01f, f.seed, f.currentOctaves);
    // The order matters: the curve evens out the noise first, and the contrast power then works on
    // the evened value.
    const auto v = PerlimModulator::applyContrast (PerlimModulator::equalise (raw, f.currentOctaves), f.currentContrast);
    // A one-sided probe maps -1..1 to 0..1 before the amplitude is applied. A value of -0.5
    // becomes 0.25, and with amplitude -1 the output is -0.25, so the amplitude decides the sign.
    return (f.bipolar[(size_t) i] ? v : 0.5f * v + 0.5f) * f.amplitude[(size_t) i];
}
} // namespace

TEST (PerlimModulator, DistributionCurvesHitTheTellingRows)
{
    // One sampled curve entry, with the expected value for 1, 2 and 3 octaves in that order.
    struct Row
    {
        int index;
        float values[3];
    };
    const Row rows[] = {
        { 0, { -1.0f, -1.0f, -1.0f } },          { 128, { -1.0f, -1.0f, -1.0f } },
        { 256, { -0.8986f, -0.9598f, -0.9857f } }, { 384, { -0.6020f, -0.7261f, -0.7788f } },
        { 448, { -0.3369f, -0.4522f, -0.4935f } }, { 511, { -0.0283f, -0.0175f, -0.0105f } },
        { 512, { -0.0185f, -0.0066f, -0.0018f } }, { 576, { 0.3088f, 0.4415f, 0.4921f } },
        { 640, { 0.5995f, 0.7548f, 0.8093f } },    { 768, { 0.9116f, 0.9742f, 0.9911f } },
        { 896, { 1.0f, 1.0f, 1.0f } },             { 1023, { 1.0f, 1.0f, 1.0f } },
    };
    // Lengths of the flat runs at both ends, per octave count. With one octave, entries 0 to 130
    // are exactly -1 and entries 869 to 1023 are exactly 1.
    const int exactMinusOne[3] = { 131, 175, 196 };
    const int exactOne[3] = { 155, 166, 182 };

    for (int octaves = 1; octaves <= 3; ++octaves)
    {
        const auto& curve = PerlimModulator::distributionCurve (octaves);
        for (const auto& row : rows)
            EXPECT_NEAR (curve[(size_t) row.index], row.values[octaves - 1], 1e-4f) << octaves << " @" << row.index;

        int minusOnes = 0, ones = 0;
        for (int i = 0; i < PerlimModulator::kCurveSize; ++i)
        {
            if (i > 0)
            {
                // The curve may never fall. That also means the entries equal to -1 or 1 form
                // unbroken runs at the ends, so counting them is enough to locate them.
                ASSERT_GE (curve[(size_t) i], curve[(size_t) i - 1]) << octaves << " @" << i;
            }
            minusOnes += curve[(size_t) i] == -1.0f;
            ones += curve[(size_t) i] == 1.0f;
        }
        EXPECT_EQ (minusOnes, exactMinusOne[octaves - 1]) << octaves;
        EXPECT_EQ (ones, exactOne[octaves - 1]) << octaves;
        // The last entry of the low run and, on the next line, the first entry of the high run.
        EXPECT_EQ (curve[(size_t) exactMinusOne[octaves - 1] - 1], -1.0f);
        EXPECT_EQ (curve[(size_t) (1024 - exactOne[octaves - 1])], 1.0f);
    }
}

TEST (PerlimModulator, EqualisationRangeAndInterpolation)
{
    struct Case
    {
        float raw;
        int octaves;
        float expected;
    };
    const auto& c1 = PerlimModulator::distributionCurve (1);
    const auto mid = 511.5f;  // raw 0 sits halfway between entries 511 and 512
    // Raw noise of -1..1 maps to table position (raw + 1) / 2 x 1023, with linear interpolation
    // between entries. Values outside that range, such as 3 and -7, stop at the ends. Raw 0.9
    // lands at about 972, inside the flat run that starts at 858 for two octaves. NaN must give
    // -1, not an arbitrary table index.
    const Case cases[] = {
        { -1.0f, 1, -1.0f }, { 1.0f, 2, 1.0f }, { 3.0f, 3, 1.0f }, { -7.0f, 1, -1.0f },
        { -0.5f, 1, c1[255] + 0.75f * (c1[256] - c1[255]) },  // t = 0.25 x 1023 = 255.75
        { 0.0f, 1, c1[511] + (mid - 511.0f) * (c1[512] - c1[511]) },
        { 0.9f, 2, 1.0f }, { -0.9f, 3, -1.0f },  // the tails saturate
        { std::nanf (""), 1, -1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (PerlimModulator::equalise (c.raw, c.octaves), c.expected, 1e-6f) << c.raw << " oct " << c.octaves;
}

TEST (PerlimModulator, ContrastPower)
{
    struct Case
    {
        float value, contrast, expected;
    };
    // The magnitude is raised to 1 / contrast and the sign is put back, so 0.25 at contrast 2
    // gives 0.5 and 0.5 at contrast 0.5 gives 0.25. At contrast 0 the exponent has no finite
    // value: magnitudes below 1 must become 0 and a magnitude of 1 must stay.
    const Case cases[] = { { 0.25f, 2.0f, 0.5f }, { -0.25f, 2.0f, -0.5f }, { 0.3f, 1.0f, 0.3f }, { -0.3f, 1.0f, -0.3f },
                           { 0.5f, 0.0f, 0.0f },  { 1.0f, 0.0f, 1.0f },    { -1.0f, 0.0f, -1.0f }, { 0.0f, 3.0f, 0.0f },
                           { 0.5f, 0.5f, 0.25f }, { -0.9f, 10.0f, -std::pow (0.9f, 0.1f) } };
    for (const auto& c : cases)
        EXPECT_NEAR (PerlimModulator::applyContrast (c.value, c.contrast), c.expected, 1e-6f) << c.value << " ^ 1/" << c.contrast;
}

TEST (PerlimModulator, FieldDriftsBySpeedAndDirection)
{
    struct Case
    {
        float speed, dirX, dirY;  // parameter values
    };
    const Case cases[] = { { 1.0f, 0.5f, -0.5f }, { 4.0f, -1.0f, 0.25f }, { 20.0f, 0.0f, 1.0f }, { 0.2f, 1.0f, 0.0f } };
    for (const auto& c : cases)
    {
        // A new source per case, because the drift adds up from zero.
        auto field = preparedField();
        changeParameter (*field, ids::PIM2_SPEED, c.speed);
        changeParameter (*field, ids::PIM2_DIR_X, c.dirX);
        changeParameter (*field, ids::PIM2_DIR_Y, c.dirY);
        for (int n = 0; n < 1024; ++n)  // two seconds
            tick<4> (*field);
        // The case with speed 0.2 must drift as if it were 1. For speed 4 and direction (-1,
        // 0.25), two seconds give an offset of (-800, -200).
        const auto speed = std::max (c.speed, 1.0f);  // at least 1
        // x follows the parameter direction, y goes against it: 100 grid units per second.
        EXPECT_NEAR (field->fieldOffset.x, 2.0 * 100.0 * speed * c.dirX, 1e-6) << c.speed;
        EXPECT_NEAR (field->fieldOffset.y, -2.0 * 100.0 * speed * c.dirY, 1e-6) << c.speed;
    }
}

TEST (PerlimModulator, DriftKeepsMovingAfterHoursOfRunning)
{
    // 5e6 grid units is about 28 hours at speed 1; one tick at direction 0.01 moves 0.00195
    // units, far below a float's resolution there (0.5), so a float offset would freeze.
    auto field = preparedField();
    changeParameter (*field, ids::PIM2_DIR_X, 0.01f);
    changeParameter (*field, ids::PIM2_DIR_Y, 0.0f);
    field->fieldOffset.x = 5.0e6;
    field->fieldOffset.y = -3.0e6;
    // 512 ticks are one second, so x must advance by 100 x 0.01 = 1 unit.
    for (int n = 0; n < 512; ++n)
        tick<4> (*field);
    EXPECT_NEAR (field->fieldOffset.x, 5.0e6 + 100.0 * 0.01, 1e-5);
    // Exact equality holds because a direction of 0 must add nothing at any tick.
    EXPECT_DOUBLE_EQ (field->fieldOffset.y, -3.0e6);

    // And the probes read the cells at the drifted position, including far beyond the int range.
    for (const auto offset : { 5.0e6, 3.0e9, -7.5e12 })
    {
        field->fieldOffset.x = offset;
        // The tick moves the offset before the comparison, and expectedProbe reads the offset as
        // it is afterwards.
        const auto out = tick<4> (*field);
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_TRUE (std::isfinite (out[(size_t) i]));
            ASSERT_LE (std::abs (out[(size_t) i]), 1.0f);
        }
        // expectedProbe converts the cell to int, which has no defined result for 3e9 or -7.5e12.
        // At those offsets only finite output within the amplitude is required.
        if (std::abs (offset) < 2.0e9)
        {
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ (out[(size_t) i], expectedProbe (*field, i));
        }
    }
}

TEST (PerlimModulator, ProbesReadTheFieldThroughCurveContrastAndAmplitude)
{
    struct Case
    {
        int octaves;
        float contrast, scale;
        float amp[4];
        bool bipolar[4];
    };
    // The cases mix negative, fractional and zero amplitudes with one-sided and two-sided probes,
    // and the last one uses contrast 0.
    const Case cases[] = {
        { 2, 1.0f, 1.0f, { 1, 1, 1, 1 }, { true, true, true, true } },  // defaults
        { 1, 1.0f, 3.0f, { -1, 0.5f, 1, 0 }, { true, false, true, false } },
        { 3, 2.0f, 0.5f, { 1, 1, -0.25f, 1 }, { false, false, true, true } },
        { 2, 0.0f, 10.0f, { 1, 1, 1, 1 }, { true, true, true, true } },
    };
    for (const auto& c : cases)
    {
        auto field = preparedField();
        changeParameter (*field, ids::PIM2_OCTAVES, (float) c.octaves);
        changeParameter (*field, ids::PIM2_CONTRAST, c.contrast);
        changeParameter (*field, ids::PIM2_SCALE, c.scale);
        const char* ampIds[] = { ids::PIM2_AMP1, ids::PIM2_AMP2, ids::PIM2_AMP3, ids::PIM2_AMP4 };
        const char* bipolarIds[] = { ids::PIM2_BIPOLAR1, ids::PIM2_BIPOLAR2, ids::PIM2_BIPOLAR3, ids::PIM2_BIPOLAR4 };
        for (int i = 0; i < 4; ++i)
        {
            changeParameter (*field, ampIds[i], c.amp[i]);
            changeParameter (*field, bipolarIds[i], c.bipolar[i] ? 1.0f : 0.0f);
        }

        int changes = 0, steadyTicks = 0;
        std::array<float, 4> previous {};
        for (int n = 0; n < 600; ++n)
        {
            const auto out = tick<4> (*field);
            EXPECT_EQ (field->currentOctaves, c.octaves);
            for (int i = 0; i < 4; ++i)
            {
                ASSERT_FLOAT_EQ (out[(size_t) i], expectedProbe (*field, i)) << "oct " << c.octaves << " probe " << i;
                ASSERT_LE (std::abs (out[(size_t) i]), std::abs (c.amp[i]) + 1e-6f);
                if (! c.bipolar[i])
                {
                    // Multiplying by the amplitude's sign makes a one-sided output non-negative,
                    // whichever way the amplitude points.
                    ASSERT_GE (out[(size_t) i] * (c.amp[i] < 0 ? -1.0f : 1.0f), -1e-6f);
                }
            }
            if (n > 0)
            {
                // Counts ticks where at least one probe differs from the tick before. At direction
                // 0.5 and speed 1 the field moves about 0.1 cell per tick, so a cell lasts roughly
                // ten ticks and 600 ticks cross nearly 60 cells along x. Hence both the minimum of
                // 50 changes and the steady ticks expected below.
                changes += out != previous;
                steadyTicks += out == previous;
            }
            previous = out;
        }
        if (c.contrast > 0.0f)
            EXPECT_GT (changes, 50) << "the field moves";
        else
            for (const auto v : previous)  // contrast 0: only magnitudes of 1 survive
                EXPECT_TRUE (v == 0.0f || std::abs (v) == 1.0f) << v;
        if (c.scale <= 1.0f)
        {
            EXPECT_GT (steadyTicks, 0) << "the outputs move in grid steps";
        }
    }

    // The four probes read four different points.
    auto field = preparedField();
    const auto out = tick<4> (*field);
    EXPECT_NE (out[0], out[1]);
    EXPECT_NE (out[2], out[3]);
}

TEST (PerlimModulator, ReseedChangesTheFieldDeterministically)
{
    auto field = preparedField();
    // The twin gets the same number of ticks but no reseed, so later differences come from the
    // seed alone.
    auto twin = preparedField();
    EXPECT_EQ (field->seed, PerlimModulator::kDefaultSeed);
    EXPECT_EQ (tick<4> (*field), tick<4> (*twin));  // same seed, same field

    field->setRandomSeed (99);
    // The new field seed is the first draw of a generator seeded with 99. The off value sent next
    // must therefore not use up a draw, or the seed expected after the on value would not match.
    const auto expectedSeed = juce::Random (99).nextInt();
    changeParameter (*field, ids::PIM2_RESEED, 0.0f);  // off: nothing
    EXPECT_EQ (field->seed, PerlimModulator::kDefaultSeed);
    changeParameter (*field, ids::PIM2_RESEED, 1.0f);
    EXPECT_EQ (field->seed, expectedSeed);
    const auto a = tick<4> (*field);
    const auto b = tick<4> (*twin);
    int differing = 0;
    for (int i = 0; i < 4; ++i)
        differing += a[(size_t) i] != b[(size_t) i];
    // Three of four is enough, since two fields can agree at a probe by chance, for instance where
    // both saturate.
    EXPECT_GE (differing, 3);
    EXPECT_EQ (field->fieldOffset.x, twin->fieldOffset.x);  // reseeding keeps the offset
}

TEST (PerlimModulator, ParametersAreClampedAndMatched)
{
    // Built directly and never prepared: parameter changes must take effect without prepareToPlay.
    PerlimModulator f ("PIM2@2");
    changeParameter (f, ids::PIM2_POS3_Y, 1.5f);
    changeParameter (f, ids::PIM2_POS2_X, -0.5f);
    changeParameter (f, ids::PIM2_AMP4, -3.0f);
    changeParameter (f, ids::PIM2_BIPOLAR2, 0.2f);
    changeParameter (f, ids::PIM2_SPEED, 0.5f);
    changeParameter (f, ids::PIM2_DIR_X, 2.0f);
    changeParameter (f, ids::PIM2_DIR_Y, -0.25f);
    changeParameter (f, ids::PIM2_SCALE, 50.0f);
    changeParameter (f, ids::PIM2_CONTRAST, -1.0f);
    changeParameter (f, ids::PIM2_OCTAVES, 7.0f);
    changeParameter (f, "UNRELATED", 1.0f);
    EXPECT_FLOAT_EQ (f.position[2].y, 1.0f);
    // Untouched default, showing that the change of POS3_Y reached only the y of that probe.
    EXPECT_FLOAT_EQ (f.position[2].x, 0.25f);
    EXPECT_FLOAT_EQ (f.position[1].x, 0.0f);
    EXPECT_FLOAT_EQ (f.amplitude[3], -1.0f);
    EXPECT_FALSE (f.bipolar[1]);
    EXPECT_TRUE (f.bipolar[0]);
    EXPECT_FLOAT_EQ (f.speed, 1.0f);
    // Directions are clamped and stored with the opposite sign: 2 becomes 1 and is kept as -1, and
    // -0.25 is kept as 0.25.
    EXPECT_FLOAT_EQ (f.directionX, -1.0f);
    EXPECT_FLOAT_EQ (f.directionY, 0.25f);
    EXPECT_FLOAT_EQ (f.scale, 10.0f);
    EXPECT_FLOAT_EQ (f.contrast, 0.0f);
    EXPECT_EQ (f.octaves, 3);
    // Four ids for each of the four probes (x, y, amplitude, bipolar) make 16, and the seven
    // shared ones make 23.
    EXPECT_EQ (PerlimModulator::parameterIds().size(), 23);
}

TEST (PerlimModulator, ModulatedOctavesAndAmplitudeAndTheDisplayRecord)
{
    SourceContextRig rig;
    // The targets exist before the source is added, and the source must then hold their slot
    // numbers. A parameter without a target keeps slot -1.
    const auto octavesSlot = rig.addTarget (ids::PIM2_OCTAVES, 1.0f, 3.0f);
    const auto ampSlot = rig.addTarget (ids::PIM2_AMP2, -1.0f, 1.0f);
    auto& field = rig.add (std::make_unique<PerlimModulator> ("PIM2@0"));
    ASSERT_EQ (field.octavesSlot, octavesSlot);
    ASSERT_EQ (field.amplitudeSlots[1], ampSlot);
    EXPECT_EQ (field.speedSlot, -1);
    field.prepareToPlay (512, kAudioRate);

    rig.connect (octavesSlot, 0.5f, 1.0f);  // 2 + 0.5 x 2 = 3 octaves
    rig.connect (ampSlot, -0.25f, 1.0f);    // 1 - 0.25 x 2 = 0.5
    const auto out = tick<4> (field);
    EXPECT_EQ (field.currentOctaves, 3);
    // expectedProbe reads the base amplitude, which modulation leaves alone, so the modulated
    // value is written there for the comparison. The octaves need no such step, since
    // currentOctaves already holds the modulated count.
    field.amplitude[1] = 0.5f;  // what the probe's modulated amplitude is
    EXPECT_FLOAT_EQ (out[1], expectedProbe (field, 1));

    SharedDataObject shared (16);
    field.sharedData = &shared;
    field.publishToDisplay (out.data());
    const auto& view = shared.noiseFieldViews[0];
    EXPECT_FLOAT_EQ (view.fieldOffsetX.load(), (float) field.fieldOffset.x);
    EXPECT_FLOAT_EQ (view.fieldOffsetY.load(), (float) field.fieldOffset.y);
    EXPECT_EQ (view.seed.load(), field.seed);
    EXPECT_EQ (view.octaves.load(), 3);
    // The source stores its direction negated, so publishing has to turn the sign back.
    EXPECT_FLOAT_EQ (view.directionX.load(), 0.5f);  // in the parameter's sense
    EXPECT_FLOAT_EQ (view.directionY.load(), -0.5f);
    // Each probe has a history row of its own, in probe order from pim2Row, and its newest entry
    // must be the value just published.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (shared.getModulationHistory (SharedDataObject::pim2Row + i, 0)->latest(), out[(size_t) i]);
}
