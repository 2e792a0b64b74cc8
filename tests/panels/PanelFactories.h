#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace zyo
{
class SharedDataObject;
}

namespace zyo::test
{
// One module panel as the editor builds it, for the tests that run over every panel.
struct PanelFactory
{
    juce::String name;
    int width = 0, height = 0; // its size in the editor
    std::function<std::unique_ptr<juce::Component> (juce::AudioProcessorValueTreeState&, SharedDataObject*)> create;
    // Opens the panel's own menu as a right-click on its title does; empty for panels without one.
    std::function<void (juce::Component&)> openMenu;
};

// Test logs name the panel instead of dumping the factory's bytes.
inline void PrintTo (const PanelFactory& factory, std::ostream* os)
{
    *os << factory.name;
}

// Every panel; add a line in PanelFactories.cpp for each new one.
const std::vector<PanelFactory>& panelFactories();
} // namespace zyo::test
