/*
 * Runs one channel through folder, vactrol and gate, with its controls read anew for each sample.
 * Note events arrive as counters in the shared state: takeStrikes compares them with the last
 * counts seen and starts or releases the strike envelope. That envelope plus the control level
 * drives the vactrol, whose light opens the gate for the folded signal.
 */
#include "dsp/filters/WestCoastChannel.h"

#include <algorithm>

namespace zyo
{
namespace
{
// Channels are built in pairs (left, right) on one thread; this hands out 0, 1, 0, 1, ...
int& nextChannelIndex() noexcept
{
    thread_local int next = 0;
    return next;
}

int takeChannelIndex() noexcept
{
    auto& next = nextChannelIndex();
    const int index = next;
    next = index > 0 ? 0 : 1;
    return index;
}
} // namespace

void WestCoastChannel::setNextChannelIndex (int index) noexcept
{
    nextChannelIndex() = index > 0 ? 1 : 0;
}

WestCoastChannel::WestCoastChannel (WestCoastParams<float>::Ptr stateToUse)
    : state (std::move (stateToUse)), channelIndex (takeChannelIndex())
{
    // A channel added after notes were struck must not replay them.
    if (state != nullptr)
    {
        // Starting from the present counts makes the first takeStrikes see no change.
        lastStrikeCount = state->strikeCount.load();
        lastReleaseCount = state->releaseCount.load();
    }
}

void WestCoastChannel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    folder.prepare (sampleRate);
    vactrol.prepare (spec.sampleRate);
    gate.prepare (spec.sampleRate);
    // The strike takes its times from the vactrol, so the vactrol has to be prepared first.
    strike.setTimes (vactrol.getAttackTime(), vactrol.getReleaseTime(), std::max (spec.sampleRate, 1.0));
    reset();
}

void WestCoastChannel::reset() noexcept
{
    folder.reset();
    vactrol.reset();
    gate.reset();
    strike.reset();
    lastLight = 0.0;
}

void WestCoastChannel::loadProfile (int profile) noexcept
{
    vactrol.loadProfile (profile);
    strike.setTimes (vactrol.getAttackTime(), vactrol.getReleaseTime(), std::max ((double) sampleRate, 1.0));
    lastProfile = profile;
}

void WestCoastChannel::takeStrikes() noexcept
{
    // The acquire load comes before level and hold are read, so values written ahead of a release
    // store of the count are visible here. Several strikes since the last look start the envelope
    // once.
    const int strikes = state->strikeCount.load (std::memory_order_acquire);
    if (strikes != lastStrikeCount)
    {
        strike.strike (state->strikeLevel, state->strikeHold);
        vactrol.kick (strike.getTarget() * 0.3);
        lastStrikeCount = strikes;
    }

    const int releases = state->releaseCount.load (std::memory_order_acquire);
    if (releases != lastReleaseCount)
    {
        // A release counts only for the newest strike: if strike 5 was released but strike 6 has
        // already arrived, 5 differs from 6 and the new note goes on.
        if (state->strikeCountAtRelease.load (std::memory_order_acquire) == strikes)
            strike.release();
        lastReleaseCount = releases;
    }
}

void WestCoastChannel::processChannel (float* samples, int numSamples) noexcept
{
    if (state == nullptr)
        return;

    auto& params = *state;
    gate.setMode (params.lpgMode, params.lpgPoles != 0);
    folder.setBright (params.tone > 0);

    const float* symmetry = channelIndex == 0 ? params.symmetryL.data() : params.symmetryR.data();

    for (int i = 0; i < numSamples; ++i)
    {
        const int profile = (int) params.vactrolProfile[(size_t) i];
        // Checked before takeStrikes, so a strike on this sample already uses the new profile's
        // times.
        if (profile != lastProfile)
            loadProfile (profile);

        const double control = std::clamp ((double) params.control[(size_t) i], 0.0, 1.0);
        const double span = params.span[(size_t) i];
        takeStrikes();

        const double folded = folder.process (samples[i], params.drive[(size_t) i], symmetry[(size_t) i]);

        // The sum can pass 1, as 0.7 + 0.5 does, and is held there.
        const double level = std::clamp (strike.next() + control, 0.0, 1.0);
        lastLight = vactrol.process (level);
        samples[i] = (float) gate.process (folded, lastLight, vactrol.getBaseCutoff(), span);
    }
}
} // namespace zyo
