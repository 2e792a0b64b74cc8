/*
 * Supplies the method bodies a concrete juce::AudioProcessor needs and keeps no data of its own:
 * it reports one program, no editor, no MIDI and no tail.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zyo::test
{
// An audio processor that does nothing, for tests that only need somewhere to
// hang a parameter state.
class HeadlessProcessor : public juce::AudioProcessor
{
public:
    using juce::AudioProcessor::AudioProcessor;

    const juce::String getName() const override { return "HeadlessProcessor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    // Input is wiped too, so the output is silence whatever came in; the MIDI buffer stays as it
    // was.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    // The null goes with hasEditor() returning false, so change the two together.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    // Leaves the caller's block as it was: a parameter state attached here is not saved through
    // the processor.
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace zyo::test
