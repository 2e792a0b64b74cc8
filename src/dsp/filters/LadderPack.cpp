#include "dsp/filters/LadderPack.h"

#include "dsp/CpuFeatures.h"

#include <immintrin.h>

#include <array>

namespace zyo
{
namespace
{
// The kernel's state of four lanes; every field mirrors one of LadderChannel's.
struct LaneState
{
    __m128 delay0, delay1, delay2, delay3, delay4, output, tanh0, tanh1, tanh2, compensation;
    __m128 dcCoefficient, dcInput, dcOutput;
};

inline __m128 select (__m128 mask, __m128 ifTrue, __m128 ifFalse) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
}

// ladder::fastTanh in four lanes: both formulas, then the scalar version's choice per lane.
inline __m128 tanh4 (__m128 x) noexcept
{
    const auto x2 = _mm_mul_ps (x, x);
    const auto x4 = _mm_mul_ps (x2, x2);

    const auto series = _mm_mul_ps (x, _mm_add_ps (_mm_sub_ps (_mm_set1_ps (1.0f), _mm_mul_ps (x2, _mm_set1_ps (1.0f / 3.0f))),
                                                   _mm_mul_ps (x4, _mm_sub_ps (_mm_set1_ps (2.0f / 15.0f),
                                                                               _mm_mul_ps (x2, _mm_set1_ps (17.0f / 315.0f))))));

    const auto numerator = _mm_add_ps (_mm_add_ps (_mm_set1_ps (135135.0f), _mm_mul_ps (_mm_set1_ps (17325.0f), x2)),
                                       _mm_mul_ps (x4, _mm_add_ps (_mm_set1_ps (378.0f), x2)));
    const auto denominator = _mm_add_ps (_mm_add_ps (_mm_set1_ps (135135.0f), _mm_mul_ps (_mm_set1_ps (62370.0f), x2)),
                                         _mm_mul_ps (x4, _mm_add_ps (_mm_set1_ps (3150.0f), _mm_mul_ps (_mm_set1_ps (28.0f), x2))));
    auto result = _mm_div_ps (_mm_mul_ps (x, numerator), denominator);

    result = select (_mm_cmpge_ps (x, _mm_set1_ps (5.0f)), _mm_set1_ps (1.0f), result);
    result = select (_mm_cmple_ps (x, _mm_set1_ps (-5.0f)), _mm_set1_ps (-1.0f), result);
    return select (_mm_cmplt_ps (x2, _mm_set1_ps (0.01f)), series, result);
}

// LadderChannel::tick in four lanes.
inline __m128 tick4 (LaneState& s, __m128 in, __m128 drive, __m128 tune, __m128 feedback, __m128 thermal) noexcept
{
    // jmin (1, drive): drive when below 1, else 1 (also for NaN).
    const auto limitedDrive = _mm_min_ps (drive, _mm_set1_ps (1.0f));
    const auto u = _mm_add_ps (_mm_mul_ps (in, drive),
                               _mm_mul_ps (feedback, _mm_sub_ps (_mm_mul_ps (_mm_mul_ps (s.compensation, in), limitedDrive),
                                                                 _mm_mul_ps (_mm_set1_ps (ladder::kFeedbackScale),
                                                                             tanh4 (_mm_mul_ps (_mm_set1_ps (ladder::kFeedbackInputScale), s.output))))));

    const auto s0 = _mm_add_ps (s.delay0, _mm_mul_ps (tune, _mm_sub_ps (tanh4 (_mm_mul_ps (u, thermal)), s.tanh0)));
    s.delay0 = s0;
    s.tanh0 = tanh4 (_mm_mul_ps (s0, thermal));

    const auto s1 = _mm_add_ps (s.delay1, _mm_mul_ps (tune, _mm_sub_ps (s.tanh0, s.tanh1)));
    s.delay1 = s1;
    s.tanh1 = tanh4 (_mm_mul_ps (s1, thermal));

    const auto s2 = _mm_add_ps (s.delay2, _mm_mul_ps (tune, _mm_sub_ps (s.tanh1, s.tanh2)));
    s.delay2 = s2;
    s.tanh2 = tanh4 (_mm_mul_ps (s2, thermal));

    const auto s3 = _mm_add_ps (s.delay3, _mm_mul_ps (tune, _mm_sub_ps (s.tanh2, tanh4 (_mm_mul_ps (s.delay3, thermal)))));
    s.delay3 = s3;

    s.output = _mm_mul_ps (_mm_set1_ps (0.5f), _mm_add_ps (s3, s.delay4));
    s.delay4 = s3;

    const auto y = _mm_add_ps (_mm_mul_ps (s.dcCoefficient, s.dcOutput), _mm_sub_ps (s.output, s.dcInput));
    s.dcInput = s.output;
    s.dcOutput = y;
    return y;
}

// One register's lanes: which channel and which samples each lane works on. Lanes past the
// last voice repeat the pack's first voice and are never written back.
struct Lanes
{
    std::array<LadderChannel*, LadderPack::kLanes> channels {};
    std::array<float*, LadderPack::kLanes> samples {};
    int used = 0;
};

template <typename Field>
inline __m128 gather (const Lanes& lanes, Field field) noexcept
{
    return _mm_setr_ps (field (*lanes.channels[0]), field (*lanes.channels[1]), field (*lanes.channels[2]), field (*lanes.channels[3]));
}

template <typename Field>
inline void scatter (const Lanes& lanes, __m128 value, Field field) noexcept
{
    alignas (16) float values[LadderPack::kLanes];
    _mm_store_ps (values, value);
    for (int l = 0; l < lanes.used; ++l)
        field (*lanes.channels[(size_t) l]) = values[l];
}

struct Load4
{
    // Four consecutive samples of four lanes, turned so that row k holds sample k of every lane.
    static inline void rows (const std::array<const float*, 4>& sources, int i, __m128 (&row)[4]) noexcept
    {
        row[0] = _mm_loadu_ps (sources[0] + i);
        row[1] = _mm_loadu_ps (sources[1] + i);
        row[2] = _mm_loadu_ps (sources[2] + i);
        row[3] = _mm_loadu_ps (sources[3] + i);
        _MM_TRANSPOSE4_PS (row[0], row[1], row[2], row[3]);
    }
};

template <int NumPacks>
void processPacks (const LadderPack::Voice* voices, int numVoices, int numSamples) noexcept
{
    constexpr int kRegisters = NumPacks * 2;
    Lanes lanes[kRegisters];
    LaneState state[kRegisters];
    std::array<const float*, 4> drive[NumPacks], tune[NumPacks], feedback[NumPacks];
    std::array<const float*, 4> inputs[kRegisters];
    __m128 thermal[NumPacks];

    for (int p = 0; p < NumPacks; ++p)
    {
        const int first = p * LadderPack::kLanes;
        const int used = juce::jlimit (0, LadderPack::kLanes, numVoices - first);
        const int source = used > 0 ? first : 0;
        for (int l = 0; l < LadderPack::kLanes; ++l)
        {
            const auto& v = voices[l < used ? first + l : source];
            lanes[2 * p].channels[(size_t) l] = v.left;
            lanes[2 * p].samples[(size_t) l] = v.leftSamples;
            lanes[2 * p + 1].channels[(size_t) l] = v.right;
            lanes[2 * p + 1].samples[(size_t) l] = v.rightSamples;
            drive[p][(size_t) l] = v.drive;
            tune[p][(size_t) l] = v.tune;
            feedback[p][(size_t) l] = v.feedback;
        }
        lanes[2 * p].used = lanes[2 * p + 1].used = used;
        thermal[p] = _mm_set1_ps (voices[source].thermal);
    }

    for (int r = 0; r < kRegisters; ++r)
    {
        auto& s = state[r];
        const auto& l = lanes[r];
        s.delay0 = gather (l, [] (LadderChannel& c) { return c.getMemory().delay0; });
        s.delay1 = gather (l, [] (LadderChannel& c) { return c.getMemory().delay1; });
        s.delay2 = gather (l, [] (LadderChannel& c) { return c.getMemory().delay2; });
        s.delay3 = gather (l, [] (LadderChannel& c) { return c.getMemory().delay3; });
        s.delay4 = gather (l, [] (LadderChannel& c) { return c.getMemory().delay4; });
        s.output = gather (l, [] (LadderChannel& c) { return c.getMemory().output; });
        s.tanh0 = gather (l, [] (LadderChannel& c) { return c.getMemory().tanh0; });
        s.tanh1 = gather (l, [] (LadderChannel& c) { return c.getMemory().tanh1; });
        s.tanh2 = gather (l, [] (LadderChannel& c) { return c.getMemory().tanh2; });
        s.compensation = gather (l, [] (LadderChannel& c) { return c.getMemory().compensation; });
        s.dcCoefficient = gather (l, [] (LadderChannel& c) { return c.getMemory().dcCoefficient; });
        s.dcInput = gather (l, [] (LadderChannel& c) { return c.getMemory().dcInput; });
        s.dcOutput = gather (l, [] (LadderChannel& c) { return c.getMemory().dcOutput; });
        for (int k = 0; k < 4; ++k)
            inputs[r][(size_t) k] = l.samples[(size_t) k];
    }

    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        __m128 in[kRegisters][4], g[NumPacks][4], t[NumPacks][4], f[NumPacks][4], out[kRegisters][4];
        for (int r = 0; r < kRegisters; ++r)
            Load4::rows (inputs[r], i, in[r]);
        for (int p = 0; p < NumPacks; ++p)
        {
            Load4::rows (drive[p], i, g[p]);
            Load4::rows (tune[p], i, t[p]);
            Load4::rows (feedback[p], i, f[p]);
        }

        for (int k = 0; k < 4; ++k)
            for (int r = 0; r < kRegisters; ++r)
                out[r][k] = tick4 (state[r], in[r][k], g[r / 2][k], t[r / 2][k], f[r / 2][k], thermal[r / 2]);

        for (int r = 0; r < kRegisters; ++r)
        {
            _MM_TRANSPOSE4_PS (out[r][0], out[r][1], out[r][2], out[r][3]);
            for (int l = 0; l < lanes[r].used; ++l)
                _mm_storeu_ps (lanes[r].samples[(size_t) l] + i, out[r][l]);
        }
    }

    for (; i < numSamples; ++i)
    {
        const auto lane = [i] (const std::array<const float*, 4>& p) { return _mm_setr_ps (p[0][i], p[1][i], p[2][i], p[3][i]); };
        for (int r = 0; r < kRegisters; ++r)
        {
            const int p = r / 2;
            const auto y = tick4 (state[r], lane (inputs[r]), lane (drive[p]), lane (tune[p]), lane (feedback[p]), thermal[p]);
            alignas (16) float values[4];
            _mm_store_ps (values, y);
            for (int l = 0; l < lanes[r].used; ++l)
                lanes[r].samples[(size_t) l][i] = values[l];
        }
    }

    for (int r = 0; r < kRegisters; ++r)
    {
        const auto& s = state[r];
        const auto& l = lanes[r];
        scatter (l, s.delay0, [] (LadderChannel& c) -> float& { return c.getMemory().delay0; });
        scatter (l, s.delay1, [] (LadderChannel& c) -> float& { return c.getMemory().delay1; });
        scatter (l, s.delay2, [] (LadderChannel& c) -> float& { return c.getMemory().delay2; });
        scatter (l, s.delay3, [] (LadderChannel& c) -> float& { return c.getMemory().delay3; });
        scatter (l, s.delay4, [] (LadderChannel& c) -> float& { return c.getMemory().delay4; });
        scatter (l, s.output, [] (LadderChannel& c) -> float& { return c.getMemory().output; });
        scatter (l, s.tanh0, [] (LadderChannel& c) -> float& { return c.getMemory().tanh0; });
        scatter (l, s.tanh1, [] (LadderChannel& c) -> float& { return c.getMemory().tanh1; });
        scatter (l, s.tanh2, [] (LadderChannel& c) -> float& { return c.getMemory().tanh2; });
        scatter (l, s.dcInput, [] (LadderChannel& c) -> float& { return c.getMemory().dcInput; });
        scatter (l, s.dcOutput, [] (LadderChannel& c) -> float& { return c.getMemory().dcOutput; });
    }
}
} // namespace

// With AVX2 all eight voices share one register per channel: the same operations, eight lanes wide.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace
{
struct LaneState8
{
    __m256 delay0, delay1, delay2, delay3, delay4, output, tanh0, tanh1, tanh2, compensation;
    __m256 dcCoefficient, dcInput, dcOutput;
};

inline __m256 tanh8 (__m256 x) noexcept
{
    const auto x2 = _mm256_mul_ps (x, x);
    const auto x4 = _mm256_mul_ps (x2, x2);

    const auto series = _mm256_mul_ps (
        x, _mm256_add_ps (_mm256_sub_ps (_mm256_set1_ps (1.0f), _mm256_mul_ps (x2, _mm256_set1_ps (1.0f / 3.0f))),
                          _mm256_mul_ps (x4, _mm256_sub_ps (_mm256_set1_ps (2.0f / 15.0f), _mm256_mul_ps (x2, _mm256_set1_ps (17.0f / 315.0f))))));

    const auto numerator = _mm256_add_ps (_mm256_add_ps (_mm256_set1_ps (135135.0f), _mm256_mul_ps (_mm256_set1_ps (17325.0f), x2)),
                                          _mm256_mul_ps (x4, _mm256_add_ps (_mm256_set1_ps (378.0f), x2)));
    const auto denominator = _mm256_add_ps (_mm256_add_ps (_mm256_set1_ps (135135.0f), _mm256_mul_ps (_mm256_set1_ps (62370.0f), x2)),
                                            _mm256_mul_ps (x4, _mm256_add_ps (_mm256_set1_ps (3150.0f), _mm256_mul_ps (_mm256_set1_ps (28.0f), x2))));
    auto result = _mm256_div_ps (_mm256_mul_ps (x, numerator), denominator);

    result = _mm256_blendv_ps (result, _mm256_set1_ps (1.0f), _mm256_cmp_ps (x, _mm256_set1_ps (5.0f), _CMP_GE_OQ));
    result = _mm256_blendv_ps (result, _mm256_set1_ps (-1.0f), _mm256_cmp_ps (x, _mm256_set1_ps (-5.0f), _CMP_LE_OQ));
    return _mm256_blendv_ps (result, series, _mm256_cmp_ps (x2, _mm256_set1_ps (0.01f), _CMP_LT_OQ));
}

inline __m256 tick8 (LaneState8& s, __m256 in, __m256 drive, __m256 tune, __m256 feedback, __m256 thermal) noexcept
{
    const auto limitedDrive = _mm256_min_ps (drive, _mm256_set1_ps (1.0f));
    const auto u = _mm256_add_ps (
        _mm256_mul_ps (in, drive),
        _mm256_mul_ps (feedback, _mm256_sub_ps (_mm256_mul_ps (_mm256_mul_ps (s.compensation, in), limitedDrive),
                                                _mm256_mul_ps (_mm256_set1_ps (ladder::kFeedbackScale),
                                                               tanh8 (_mm256_mul_ps (_mm256_set1_ps (ladder::kFeedbackInputScale), s.output))))));

    const auto s0 = _mm256_add_ps (s.delay0, _mm256_mul_ps (tune, _mm256_sub_ps (tanh8 (_mm256_mul_ps (u, thermal)), s.tanh0)));
    s.delay0 = s0;
    s.tanh0 = tanh8 (_mm256_mul_ps (s0, thermal));

    const auto s1 = _mm256_add_ps (s.delay1, _mm256_mul_ps (tune, _mm256_sub_ps (s.tanh0, s.tanh1)));
    s.delay1 = s1;
    s.tanh1 = tanh8 (_mm256_mul_ps (s1, thermal));

    const auto s2 = _mm256_add_ps (s.delay2, _mm256_mul_ps (tune, _mm256_sub_ps (s.tanh1, s.tanh2)));
    s.delay2 = s2;
    s.tanh2 = tanh8 (_mm256_mul_ps (s2, thermal));

    const auto s3 = _mm256_add_ps (s.delay3, _mm256_mul_ps (tune, _mm256_sub_ps (s.tanh2, tanh8 (_mm256_mul_ps (s.delay3, thermal)))));
    s.delay3 = s3;

    s.output = _mm256_mul_ps (_mm256_set1_ps (0.5f), _mm256_add_ps (s3, s.delay4));
    s.delay4 = s3;

    const auto y = _mm256_add_ps (_mm256_mul_ps (s.dcCoefficient, s.dcOutput), _mm256_sub_ps (s.output, s.dcInput));
    s.dcInput = s.output;
    s.dcOutput = y;
    return y;
}

using Pointers8 = std::array<const float*, LadderPack::kMaxVoices>;

inline __m256 column (const Pointers8& p, int i) noexcept
{
    return _mm256_setr_ps (p[0][i], p[1][i], p[2][i], p[3][i], p[4][i], p[5][i], p[6][i], p[7][i]);
}

template <typename Field>
inline __m256 gather8 (const std::array<LadderChannel*, LadderPack::kMaxVoices>& channels, Field field) noexcept
{
    alignas (32) float values[LadderPack::kMaxVoices];
    for (size_t l = 0; l < channels.size(); ++l)
        values[l] = field (channels[l]->getMemory());
    return _mm256_load_ps (values);
}

template <typename Field>
inline void scatter8 (const std::array<LadderChannel*, LadderPack::kMaxVoices>& channels, int used, __m256 value, Field field) noexcept
{
    alignas (32) float values[LadderPack::kMaxVoices];
    _mm256_store_ps (values, value);
    for (int l = 0; l < used; ++l)
        field (channels[(size_t) l]->getMemory()) = values[l];
}

__attribute__ ((noinline)) void processAvx2 (const LadderPack::Voice* voices, int numVoices, int numSamples) noexcept
{
    using Channels = std::array<LadderChannel*, LadderPack::kMaxVoices>;
    Channels channels[2];
    std::array<float*, LadderPack::kMaxVoices> outputs[2];
    Pointers8 inputs[2], drive, tune, feedback;
    for (int l = 0; l < LadderPack::kMaxVoices; ++l)
    {
        const auto& v = voices[l < numVoices ? l : 0];
        channels[0][(size_t) l] = v.left;
        channels[1][(size_t) l] = v.right;
        outputs[0][(size_t) l] = v.leftSamples;
        inputs[0][(size_t) l] = v.leftSamples;
        outputs[1][(size_t) l] = v.rightSamples;
        inputs[1][(size_t) l] = v.rightSamples;
        drive[(size_t) l] = v.drive;
        tune[(size_t) l] = v.tune;
        feedback[(size_t) l] = v.feedback;
    }
    const auto thermal = _mm256_set1_ps (voices[0].thermal);

    LaneState8 state[2];
    for (int c = 0; c < 2; ++c)
    {
        auto& s = state[c];
        const auto& l = channels[c];
        s.delay0 = gather8 (l, [] (LadderChannel::Memory& m) { return m.delay0; });
        s.delay1 = gather8 (l, [] (LadderChannel::Memory& m) { return m.delay1; });
        s.delay2 = gather8 (l, [] (LadderChannel::Memory& m) { return m.delay2; });
        s.delay3 = gather8 (l, [] (LadderChannel::Memory& m) { return m.delay3; });
        s.delay4 = gather8 (l, [] (LadderChannel::Memory& m) { return m.delay4; });
        s.output = gather8 (l, [] (LadderChannel::Memory& m) { return m.output; });
        s.tanh0 = gather8 (l, [] (LadderChannel::Memory& m) { return m.tanh0; });
        s.tanh1 = gather8 (l, [] (LadderChannel::Memory& m) { return m.tanh1; });
        s.tanh2 = gather8 (l, [] (LadderChannel::Memory& m) { return m.tanh2; });
        s.compensation = gather8 (l, [] (LadderChannel::Memory& m) { return m.compensation; });
        s.dcCoefficient = gather8 (l, [] (LadderChannel::Memory& m) { return m.dcCoefficient; });
        s.dcInput = gather8 (l, [] (LadderChannel::Memory& m) { return m.dcInput; });
        s.dcOutput = gather8 (l, [] (LadderChannel::Memory& m) { return m.dcOutput; });
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto g = column (drive, i), t = column (tune, i), f = column (feedback, i);
        const auto left = tick8 (state[0], column (inputs[0], i), g, t, f, thermal);
        const auto right = tick8 (state[1], column (inputs[1], i), g, t, f, thermal);
        alignas (32) float l[LadderPack::kMaxVoices], r[LadderPack::kMaxVoices];
        _mm256_store_ps (l, left);
        _mm256_store_ps (r, right);
        for (int v = 0; v < numVoices; ++v)
        {
            outputs[0][(size_t) v][i] = l[v];
            outputs[1][(size_t) v][i] = r[v];
        }
    }

    for (int c = 0; c < 2; ++c)
    {
        const auto& s = state[c];
        const auto& l = channels[c];
        scatter8 (l, numVoices, s.delay0, [] (LadderChannel::Memory& m) -> float& { return m.delay0; });
        scatter8 (l, numVoices, s.delay1, [] (LadderChannel::Memory& m) -> float& { return m.delay1; });
        scatter8 (l, numVoices, s.delay2, [] (LadderChannel::Memory& m) -> float& { return m.delay2; });
        scatter8 (l, numVoices, s.delay3, [] (LadderChannel::Memory& m) -> float& { return m.delay3; });
        scatter8 (l, numVoices, s.delay4, [] (LadderChannel::Memory& m) -> float& { return m.delay4; });
        scatter8 (l, numVoices, s.output, [] (LadderChannel::Memory& m) -> float& { return m.output; });
        scatter8 (l, numVoices, s.tanh0, [] (LadderChannel::Memory& m) -> float& { return m.tanh0; });
        scatter8 (l, numVoices, s.tanh1, [] (LadderChannel::Memory& m) -> float& { return m.tanh1; });
        scatter8 (l, numVoices, s.tanh2, [] (LadderChannel::Memory& m) -> float& { return m.tanh2; });
        scatter8 (l, numVoices, s.dcInput, [] (LadderChannel::Memory& m) -> float& { return m.dcInput; });
        scatter8 (l, numVoices, s.dcOutput, [] (LadderChannel::Memory& m) -> float& { return m.dcOutput; });
    }
}
} // namespace
#pragma GCC pop_options

void LadderPack::process (const Voice* voices, int numVoices, int numSamples, Kernel kernel) noexcept
{
    if (numVoices <= 0 || numSamples <= 0)
        return;
    if (numVoices > kLanes && kernel == Kernel::best && cpuHasAvx2())
        processAvx2 (voices, juce::jmin (numVoices, kMaxVoices), numSamples);
    else if (numVoices <= kLanes)
        processPacks<1> (voices, numVoices, numSamples);
    else
        processPacks<2> (voices, juce::jmin (numVoices, kMaxVoices), numSamples);
}
} // namespace zyo
