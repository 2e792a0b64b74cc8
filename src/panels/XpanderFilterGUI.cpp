/*
 * Builds the filter panel once in its constructor, binding each knob and the mode box to a
 * parameter by string ID, then passing them to the base panel through addControl. Layout is left
 * to resized(), which reads only the controls' current bounds and the title's layout. The mode box
 * takes its list when the panel is constructed, so getModeItems() reflects the singleton's state
 * at that moment.
 */
#include "panels/XpanderFilterGUI.h"

#include "common/ChoiceLists.h"
#include "common/ModuleTexts.h"
#include "controls/ControlMenu.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelParts.h"
#include "services/ZYOSingleton.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
XpanderFilterGUI::XpanderFilterGUI (juce::AudioProcessorValueTreeState& state, SharedDataObject* shared)
    : ModulePanel (TitlePress::onLabel)
{
    setLookAndFeel (getPanelLookAndFeel (LookAndFeelSlot::xpanderFilterLookAndFeel));

    setUpTitle (texts::xpanderTitle);
    getTitleLabel().toFront (false);

    setUpKnob (cutoff, cutoffAttachment, "XPANDER_FREQ", state, shared, 95.0f, *this);
    cutoff.getSlider().setTextValueSuffix ("Hz");
    cutoff.getCaption().setFont (juce::Font (16.0f, juce::Font::plain));
    setUpKnob (resonance, resonanceAttachment, "XPANDER_RES", state, shared, 65.0f, *this);
    setUpKnob (drive, driveAttachment, "XPANDER_DRIVE", state, shared, 65.0f, *this);
    setUpKnob (tracking, trackingAttachment, "XPANDER_KEYTRACK", state, shared, 65.0f, *this);
    tracking.addTickMark (0.5f, false, 0.1);
    tracking.addTickMark (1.0f, false, 0.1);

    // The rows hold references to the members, so the loop sets up the knobs and fills the
    // attachment pointers of the panel itself. The octaves flag keeps the "Oct" suffix off the two
    // resonance offsets.
    const struct { MyRotarySlider& knob; std::unique_ptr<SliderParameterAttachment>& attachment; const char* id; bool octaves; } offsets[] {
        { leftFreqOffset, leftFreqOffsetAttachment, "XPANDER_FREQ_L_OFFSET", true },
        { rightFreqOffset, rightFreqOffsetAttachment, "XPANDER_FREQ_R_OFFSET", true },
        { leftResOffset, leftResOffsetAttachment, "XPANDER_RES_L_OFFSET", false },
        { rightResOffset, rightResOffsetAttachment, "XPANDER_RES_R_OFFSET", false },
    };
    for (const auto& offset : offsets)
    {
        setUpKnob (offset.knob, offset.attachment, offset.id, state, shared, 65.0f, *this);
        offset.knob.addTickMark (0.0f, true, 0.1);
        if (offset.octaves)
            offset.knob.getSlider().setTextValueSuffix ("Oct");
    }

    setUpCaptionlessBox (mode, getModeItems(), modeAttachment, "XPANDER_MODE", state, shared, *this);

    setTypeMenu (TypeMenu::filter, state.getParameter ("FILTER_TYPE"), kFilterType);
    setMenuTexts (ModuleMenuTexts::all());

    for (auto* control : std::initializer_list<IParameterControl*> { &cutoff, &resonance, &drive, &tracking, &leftFreqOffset,
                                                                      &rightFreqOffset, &leftResOffset, &rightResOffset, &mode })
        addControl (control);
}

XpanderFilterGUI::~XpanderFilterGUI()
{
    // JUCE wants no component to refer to a look-and-feel that is being destroyed, so the panel
    // lets go of it here.
    setLookAndFeel (nullptr);
}

juce::StringArray XpanderFilterGUI::getModeItems()
{
    auto* singleton = ZYOSingleton::getInstance();
    if (singleton == nullptr || singleton->filterModes == nullptr)
        return choices::xpanderModes;

    juce::StringArray items;
    for (const auto& filterMode : *singleton->filterModes)
        items.add (filterMode.name);
    // The placeholder follows the singleton's modes only: three modes give four entries with
    // "Dummy" at index 3. The built-in list above is returned as it stands.
    items.add ("Dummy");
    return items;
}

void XpanderFilterGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void XpanderFilterGUI::resized()
{
    const auto layout = layOutTitle();

    auto grid = makeEvenGrid (3, 3);
    // Nine items fill the nine cells, so another control needs a larger grid as well as an entry
    // here.
    grid.items = { sideMarginItem (drive),          sideMarginItem (mode),          sideMarginItem (tracking),
                   sideMarginItem (leftFreqOffset), sideMarginItem (cutoff, false), sideMarginItem (rightFreqOffset),
                   sideMarginItem (leftResOffset),  sideMarginItem (resonance),     sideMarginItem (rightResOffset) };
    grid.performLayout (layout.content);

    placeModeBox (mode);

    // Must follow performLayout, because each knob's cell is read back through getBounds(). The
    // mode box is left out, having been placed by placeModeBox.
    for (auto* knob : { &drive, &tracking, &leftFreqOffset, &cutoff, &rightFreqOffset, &leftResOffset, &resonance, &rightResOffset })
        placeExtended (*knob, knob->getBounds(), layout.titleBottom + 10);
}

} // namespace zyo
