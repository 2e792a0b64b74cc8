/*
 * Builds and runs the panel for either of two LFOs, whose parameters differ just in their ID
 * prefix. A static table describes the knobs, the constructor walks it to bind and style each one,
 * and a separate grid order places them. The sync drawer's controls stay outside the module's
 * control list, so the randomise and lock overrides call the base first and then pass the request
 * on to the drawer. A callback from the drawer keeps the SYNC button's active state in step with
 * it.
 */
#include "panels/LFOGUI.h"

#include "common/ChoiceLists.h"
#include "common/ModuleTexts.h"
#include "panels/PanelParts.h"
#include "panels/PanelLayout.h"
#include "panels/PanelMenu.h"
#include "panels/PanelSetup.h"
#include "panels/SyncDrawerLocks.h"
#include "processor/SharedDataObject.h"
#include "themes/ThemedBackground.h"

namespace zyo
{
namespace
{
struct Tick
{
    float value;
    bool isMain;
};

struct KnobSpec
{
    // Appended to the LFO prefix, so "RATE" becomes "LFO1_RATE" or "LFO2_RATE".
    const char* suffixOfId;
    const char* valueSuffix;
    std::vector<Tick> ticks;
};

// A row's position is also the knob's index in knobs, attachments and kGridOrder, so moving a row
// here moves the cell it lands in. The table is built on the first call and shared by later ones.
const std::array<KnobSpec, LFOGUI::kNumKnobs>& knobSpecs()
{
    static const std::array<KnobSpec, LFOGUI::kNumKnobs> specs {
        KnobSpec { "RATE", "Hz", {} },
        KnobSpec { "DEPTH", "", { { 0.0f, true } } },
        KnobSpec { "MORPH", "", { { 1.0f, false } } },
        KnobSpec { "SYMMETRY", "", { { 0.5f, true } } },
        KnobSpec { "SPICES", "", {} },
        KnobSpec { "OUTPUT_2_PHI", "\xc2\xb0", { { 0.0f, true }, { -90.0f, false }, { 90.0f, false } } },
        KnobSpec { "DEPTH_2", "", { { 0.0f, true } } },
    };
    return specs;
}

// Grid order, row by row: rate | morph, symmetry | spices, phase | bipolar, depth | depth 2.
constexpr int kBipolarCell = -1;
// The numbers are rows of knobSpecs(): the seventh cell holds 1, which is DEPTH. No knob has index
// -1, so it can mark the switch's cell.
constexpr int kGridOrder[8] { 0, 2, 3, 4, 5, kBipolarCell, 1, 6 };
} // namespace

LFOGUI::LFOGUI (juce::AudioProcessorValueTreeState& apvtsToUse, SharedDataObject* sharedDataToUse, LFOType type)
    : sharedData (sharedDataToUse), lfoType (type), apvts (apvtsToUse)
{
    // Set before the controls are styled, because styleSwitch below is handed getLookAndFeel(),
    // which would otherwise still return the inherited one.
    auto* lf = getPanelLookAndFeel (LookAndFeelSlot::lfoLookAndFeel);
    setLookAndFeel (lf);
    setUpTitle (lfoType == LFOType::lfo1 ? texts::lfo1Title : texts::lfo2Title);

    auto* undoManager = sharedData != nullptr ? sharedData->undoManager : nullptr;
    const auto prefix = getPrefix();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& spec = knobSpecs()[i];
        auto& knob = knobs[i];
        knob.attachToParameter (attachments[i], prefix + spec.suffixOfId, apvts, undoManager);
        knob.setMaxDiameter (65.0f);
        knob.setSharedData (sharedData);

        // A suffix may hold non-ASCII UTF-8 bytes, which the plain juce::String constructor does
        // not accept, hence fromUTF8.
        if (*spec.valueSuffix != 0)
            knob.getSlider().setTextValueSuffix (juce::String::fromUTF8 (spec.valueSuffix));

        for (const auto& tick : spec.ticks)
            knob.addTickMark (tick.value, tick.isMain, (double) 0.1f);

        addAndMakeVisible (knob);
    }

    styleSwitch (bipolarButton, getLookAndFeel(), 1.7f, makeRoundedShape (85.0f, 50.0f, 13.0f));
    bindSwitch (bipolarButton, "Bipolar", bipolarAttachment, prefix + "BIPOLAR", apvts, undoManager);
    bipolarButton.setMaxShapeSize (50.0f);
    addAndMakeVisible (bipolarButton);

    syncButton.setButtonText ("SYNC");
    syncButton.addListener (this);
    addAndMakeVisible (syncButton);

    auto config = SyncDrawerConfig::forPrefix (prefix);
    config.tempoSyncLabel = "Tempo Sync";
    config.keyboardLabel = "Keyboard";
    config.defaultDivisionIndex = 6;
    config.defaultSyncModeIndex = 0;
    syncDrawer = std::make_unique<GenericSyncDrawer> (config, apvts, undoManager, lf);
    // The drawer is added hidden and appears when SYNC is clicked. Its callback reports later
    // changes, so the direct updateSyncButton() call picks up a sync state that is already set.
    addChildComponent (*syncDrawer);
    syncDrawer->onSyncStateChanged = [this] { updateSyncButton(); };
    updateSyncButton();

    for (auto& knob : knobs)
        addControl (&knob);
    addControl (&bipolarButton);
}

// The attachments go before the controls they are bound to. The drawer goes while the panel is
// still whole, since its callback captures this; reset() clears the pointer before deleting, so a
// callback during the deletion would find syncDrawer null.
LFOGUI::~LFOGUI()
{
    setLookAndFeel (nullptr);
    syncButton.removeListener (this);
    bipolarAttachment.reset();
    for (auto& attachment : attachments)
        attachment.reset();
    syncDrawer.reset();
}

juce::String LFOGUI::getPrefix() const
{
    return lfoType == LFOType::lfo1 ? "LFO1_" : "LFO2_";
}

// Sets the button only when its state differs, so repeated callbacks with the same result change
// nothing.
void LFOGUI::updateSyncButton()
{
    const auto active = syncDrawer != nullptr && syncDrawer->isAnySyncActive();
    if (active != syncButton.isSyncActive())
        syncButton.setSyncActive (active);
}

//==============================================================================
void LFOGUI::randomizeModule()
{
    IGUIModule::randomizeModule();
    if (syncDrawer != nullptr)
        syncDrawer->randomizeControls();
}

void LFOGUI::setModuleLocked (bool locked)
{
    IGUIModule::setModuleLocked (locked);
    if (syncDrawer != nullptr)
        syncDrawer->setControlsLocked (locked);
}

bool LFOGUI::isModuleFullyLocked() const
{
    // The control list and the drawer both have to report locked; isAnyControlLocked() joins the
    // same two parts with "or".
    return IGUIModule::isModuleFullyLocked() && isDrawerFullyLocked (syncDrawer.get());
}

bool LFOGUI::isAnyControlLocked() const
{
    return IGUIModule::isAnyControlLocked() || isAnyDrawerControlLocked (syncDrawer.get());
}

std::vector<juce::Rectangle<float>> LFOGUI::getAvoidanceAreas() const
{
    auto areas = IGUIModule::getAvoidanceAreas();
    // SYNC is not in the control list, so its area is added by hand. As a direct child its bounds
    // are already in panel coordinates.
    areas.push_back (syncButton.getBounds().toFloat());
    return areas;
}

//==============================================================================
void LFOGUI::buttonClicked (juce::Button* button)
{
    if (button != &syncButton || syncDrawer == nullptr)
        return;

    if (syncDrawer->isVisible())
    {
        syncDrawer->hideDrawer();
    }
    else
    {
        syncDrawer->showDrawerAt (&syncButton);
        resized();
    }
}

void LFOGUI::paint (juce::Graphics& g)
{
    paintThemedBackground (g, *this);
}

void LFOGUI::resized()
{
    const auto band = layOutTitle();

    const auto rest = band.content.getHeight();
    // Up to 40 pixels at the bottom are kept for SYNC. With 400 left under the title, the grid
    // gets 360 and the 30-pixel button starts 5 below it; with less than 40 left, the grid height
    // is 0.
    const auto strip = juce::jmin (rest, 40);
    const auto gridY = band.titleBottom;
    const auto gridH = rest - strip;

    auto grid = makeEvenGrid (2, 4);
    const juce::GridItem::Margin margin (5.0f, 10.0f, 5.0f, 10.0f);
    for (auto index : kGridOrder)
    {
        if (index == kBipolarCell)
            grid.items.add (juce::GridItem (bipolarButton).withMargin (margin));
        else
            grid.items.add (juce::GridItem (knobs[(size_t) index]).withMargin (margin));
    }
    grid.performLayout ({ 10, gridY, band.innerWidth, gridH });

    syncButton.setBounds (10 + (band.innerWidth - 60) / 2, gridY + gridH + (strip - 30) / 2, 60, 30);

    // Comes after performLayout, because placeExtended is given the bounds the grid has just set.
    const auto floorY = band.titleBottom + 10;
    for (auto& knob : knobs)
        placeExtended (knob, knob.getBounds(), floorY);
    placeExtended (bipolarButton, bipolarButton.getBounds(), floorY);
}

//==============================================================================
ControlMenu LFOGUI::buildPopupMenu() const
{
    auto menu = buildModuleMenu (*this);
    menu.addSeparator();
    menu.addItem (retriggerId, "Retrigger");
    return menu;
}

void LFOGUI::handleMenuResult (int result)
{
    lfoMenuCallback (result, this);
}

void LFOGUI::lfoMenuCallback (int result, LFOGUI* panel)
{
    // The common module entries are tried first, and a result they handle does not reach the
    // retrigger check.
    if (panel == nullptr || handleModuleMenuResult (*panel, result))
        return;

    if (result == retriggerId)
        panel->retrigger.press (panel->apvts.getParameter (panel->getPrefix() + "RETRIG_TRIGGER"));
}

} // namespace zyo
