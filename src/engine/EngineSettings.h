#pragma once

// The settings the engine reads at the moment of use, through the process-wide singleton.
namespace zyo::settings
{
bool mpeMode();
int classicPitchBendRange();
int mpePitchBendRange();
bool aggressiveOscillatorsBypass();
} // namespace zyo::settings
