#pragma once

// The settings the engine reads at the moment of use, through the process-wide singleton. Any
// thread; they never build the singleton (ZYOAudioProcessor makes sure it exists before audio is
// prepared), and give the defaults while there is none.
namespace zyo::settings
{
bool mpeMode();
int classicPitchBendRange();
int mpePitchBendRange();
bool aggressiveOscillatorsBypass();
// General_Oversampling_Factor: the requested number of 2x stages.
int oversamplingExponent();
// General_Oversampling_Factor_SampleRate_Limit: the highest engine rate oversampling may reach, in Hz.
int oversamplingSampleRateLimit();
} // namespace zyo::settings
