/*
 * Builds the list of panel factories once and hands out the same list on later calls. The make
 * template covers panels whose constructor takes just the state and the shared data, and whose
 * menu opens from a right press on the title label. Panels that differ start from a make result
 * and then have create or openMenu replaced before they join the list.
 */
#include "panels/PanelFactories.h"

#include "panels/DualSlopeGUI.h"
#include "panels/LFOGUI.h"
#include "panels/LadderGUI.h"
#include "panels/LissajouModUI.h"
#include "panels/MPEInputGUI.h"
#include "panels/NoiseOscUI.h"
#include "panels/OutGUI.h"
#include "panels/PIM2GUI.h"
#include "panels/PanelTestRig.h"
#include "panels/PolyvoksFilterGUI.h"
#include "panels/VCAGUI.h"
#include "panels/VoicesSelectorGUI.h"
#include "panels/WestCoastFilterGUI.h"
#include "panels/VPSUI.h"
#include "panels/XpanderFilterGUI.h"
#include "panels/ZYOGUI.h"

namespace zyo::test
{
namespace
{
template <typename Panel>
PanelFactory make (const juce::String& name, int width, int height)
{
    PanelFactory factory;
    factory.name = name;
    factory.width = width;
    factory.height = height;
    // Captures nothing, so the factory stays valid after make returns; the caller owns the panel
    // that comes back.
    factory.create = [] (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
    { return std::make_unique<Panel> (state, shared); };
    factory.openMenu = [] (juce::Component& component)
    {
        auto& panel = dynamic_cast<Panel&> (component);
        // Calls the panel's mouseDown directly with an event aimed at the title label, so no
        // window or peer is needed. The point (2, 2) lies just inside the label's top left corner.
        panel.mouseDown (pressOn (panel.getTitleLabel(), { 2.0f, 2.0f }, rightButton()));
    };
    return factory;
}
} // namespace

const std::vector<PanelFactory>& panelFactories()
{
    // The lambda runs once, on the first call; it lets the list be finished with loops and
    // overrides before it becomes const.
    static const std::vector<PanelFactory> factories = []
    {
        std::vector<PanelFactory> list {
            make<VPSUI> ("VPSUI", 600, 422),
            make<NoiseOscUI> ("NoiseOscUI", 900, 422),
            make<LissajouModUI> ("LissajouModUI", 260, 422),
            make<LadderGUI> ("LadderGUI", 300, 422),
            make<XpanderFilterGUI> ("XpanderFilterGUI", 300, 422),
            make<WestCoastFilterGUI> ("WestCoastFilterGUI", 300, 422),
            make<PolyvoksFilterGUI> ("PolyvoksFilterGUI", 300, 422),
            make<VCAGUI> ("VCAGUI", 180, 422),
            make<OutGUI> ("OutGUI", 180, 422),
            make<MPEInputGUI> ("MPEInputGUI", 170, 422),
            make<DualSlopeGUI> ("DualSlopeGUI", 500, 422),
            make<PIM2GUI> ("PIM2GUI", 740, 422),
        };

        for (auto type : { LFOType::lfo1, LFOType::lfo2 })
        {
            // VCAGUI only fills the template slot here. LFOGUI is built with a third argument that
            // make does not pass, so both functions that depend on the panel type are replaced
            // below; leaving either one would build or cast to the wrong class.
            auto lfo = make<VCAGUI> (type == LFOType::lfo1 ? "LFOGUI1" : "LFOGUI2", 170, 422);
            // The type is captured by value because the loop variable is gone by the time a test
            // calls create.
            lfo.create = [type] (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
            { return std::make_unique<LFOGUI> (state, shared, type); };
            lfo.openMenu = [] (juce::Component& component)
            {
                auto& panel = dynamic_cast<LFOGUI&> (component);
                panel.mouseDown (pressOn (panel.getTitleLabel(), { 2.0f, 2.0f }, rightButton()));
            };
            list.push_back (lfo);
        }

        // The main oscillator's title is a text editor that lets presses through to the panel.
        auto zyo = make<VPSUI> ("ZYOGUI", 1040, 422);
        zyo.create = [] (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
        { return std::make_unique<ZYOGUI> (state, shared); };
        zyo.openMenu = [] (juce::Component& panel) { panel.mouseDown (pressOn (panel, { 20.0f, 100.0f }, rightButton())); };
        list.push_back (zyo);

        auto voices = make<VoicesSelectorGUI> ("VoicesSelectorGUI", 40, 422);
        // Calling an empty std::function throws std::bad_function_call, so tests must check
        // openMenu before using it.
        voices.openMenu = nullptr; // no menu of its own
        list.push_back (voices);
        return list;
    }();
    return factories;
}
} // namespace zyo::test
