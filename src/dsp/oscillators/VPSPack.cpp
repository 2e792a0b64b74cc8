#include "dsp/oscillators/VPSPack.h"

#include "dsp/CpuFeatures.h"
#include "dsp/SimdOps.h"

#include <immintrin.h>

#include <algorithm>

namespace zyo
{
namespace
{
// Each lane's phase step for one voice.
using LaneIncrements = VPSLaneBank::Lanes;

namespace sse
{
using namespace simd::sse;
#include "dsp/oscillators/VPSLanes.inc"
} // namespace sse
} // namespace

ZYO_AVX2_FMA_BEGIN
namespace
{
namespace avx
{
using namespace simd::avxfma;
#include "dsp/oscillators/VPSLanes.inc"
} // namespace avx

template <bool AntiAliased>
__attribute__ ((noinline)) void runAvx2 (const VPSPack::Voice* voices, const LaneIncrements* increments, int numVoices,
                                         int numSamples) noexcept
{
    avx::run<AntiAliased> (voices, increments, numVoices, numSamples);
}
} // namespace
ZYO_AVX2_END

namespace
{
// One voice the way its oscillator renders alone: the lane bank sample by sample.
void renderSingle (const VPSPack::Voice& voice, int numSamples) noexcept
{
    auto& lanes = *voice.lanes;
    for (int n = 0; n < numSamples; ++n)
    {
        auto out = lanes.render (voice.frequencyHz, voice.detune, voice.d[n], voice.v[n], voice.antiAliased, voice.sampleRate);
        if (voice.antiAliased)
        {
            out.left = voice.dcLeft->process (out.left);
            out.right = voice.dcRight->process (out.right);
        }
        voice.left[n] = out.left;
        voice.right[n] = out.right;
    }
}

template <bool AntiAliased>
void renderGroup (const VPSPack::Voice* voices, int numVoices, int numSamples, VPSPack::Kernel kernel) noexcept
{
    if (kernel == VPSPack::Kernel::single || numVoices < VPSPack::kMinPacked)
    {
        for (int v = 0; v < numVoices; ++v)
            renderSingle (voices[v], numSamples);
        return;
    }

    // The lane bank's own increments, to the last bit (outside the kernels, where no multiply-add
    // is fused), so the phases run exactly as they would there.
    LaneIncrements increments[VPSPack::kMaxVoices];
    for (int v = 0; v < numVoices; ++v)
    {
        const auto& voice = voices[v];
        const float step = voice.frequencyHz / voice.sampleRate;
        for (size_t k = 0; k < increments[v].size(); ++k)
            increments[v][k] = step * voice.lanes->getMultipliers()[k] * (1.0f + voice.detune * VPSLaneBank::laneDetune[k]);
    }

    if (kernel == VPSPack::Kernel::best && cpuHasAvx2Fma())
    {
        runAvx2<AntiAliased> (voices, increments, numVoices, numSamples);
        return;
    }
    for (int first = 0; first < numVoices; first += simd::sse::kWidth)
        sse::run<AntiAliased> (voices + first, increments + first, std::min (simd::sse::kWidth, numVoices - first), numSamples);
}
} // namespace

void VPSPack::process (const Voice* voices, int numVoices, int numSamples, Kernel kernel) noexcept
{
    numVoices = std::min (numVoices, kMaxVoices);
    if (numVoices <= 0 || numSamples <= 0)
        return;

    // Each register holds voices of one setting.
    Voice groups[2][kMaxVoices];
    int counts[2] = { 0, 0 };
    for (int v = 0; v < numVoices; ++v)
    {
        const int g = voices[v].antiAliased ? 1 : 0;
        groups[g][counts[g]++] = voices[v];
    }
    renderGroup<false> (groups[0], counts[0], numSamples, kernel);
    renderGroup<true> (groups[1], counts[1], numSamples, kernel);
}
} // namespace zyo
