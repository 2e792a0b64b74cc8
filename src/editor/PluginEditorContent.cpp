/*
 * Assembles the editor's component tree and keeps it in step with the oscillator and filter types.
 * The constructor wires the top bar, adds the panels of the current types and puts the connection
 * overlay above them; resized() places panels both in and out of the tree. A type change is
 * recorded by parameterChanged(), picked up by applyRequestedTypes() on the message thread and
 * carried out by switchOscillator() or switchFilter(), which swap the panels and refresh the
 * overlay. The lock and randomize commands of the bar's context menu fan out to the modules from
 * here.
 */
#include "editor/PluginEditorContent.h"

#include "common/ParameterIds.h"
#include "controls/IParameterControl.h"
#include "controls/ModulationEditing.h"
#include "editor/AudioOutputStatus.h"
#include "editor/EditorConnectionOverlay.h"
#include "editor/ScreenScaleFit.h"
#include "editor/ZYOAudioProcessorEditor.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ZYOSingleton.h"
#include "visuals/ChaosGraph.h"

#include <cmath>

namespace zyo
{
int readChoiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    auto* parameter = state.getParameter (parameterID);
    if (parameter == nullptr)
        return 0;
    // getValue() is normalised to 0..1, so it is converted to the parameter's own range before the
    // cast cuts it to an index.
    return (int) parameter->convertFrom0to1 (parameter->getValue());
}

std::optional<float> sanitiseScreenScale (float stored)
{
    // The finite test is needed besides the comparison: NaN <= 0 is false, and infinity would be
    // limited to 1.5 and applied.
    if (! std::isfinite (stored) || stored <= 0.0f)
        return std::nullopt;
    return juce::jlimit (0.5f, 1.5f, stored);
}

PluginEditorContent::OverlayFactory& PluginEditorContent::overlayFactory()
{
    // One factory serves every content in the process. It starts empty, and a replacement affects
    // only contents built after it is set.
    static OverlayFactory factory;
    return factory;
}

PluginEditorContent::PluginEditorContent (ZYOAudioProcessor& processorToUse, ZYOAudioProcessorEditor* editorToUse)
    : processor (processorToUse),
      editor (editorToUse),
      menu (*processorToUse.presetManager),
      zyoGui (processorToUse.parameters, &processorToUse.sharedData),
      vpsUi (processorToUse.parameters, &processorToUse.sharedData),
      noiseOscUi (processorToUse.parameters, &processorToUse.sharedData),
      lissajouModUi (processorToUse.parameters, &processorToUse.sharedData),
      voicesSelector (processorToUse.parameters, &processorToUse.sharedData),
      ladderGui (processorToUse.parameters, &processorToUse.sharedData),
      xpanderFilterGui (processorToUse.parameters, &processorToUse.sharedData),
      westCoastFilterGui (processorToUse.parameters, &processorToUse.sharedData),
      polyvoksFilterGui (processorToUse.parameters, &processorToUse.sharedData),
      vcaGui (processorToUse.parameters, &processorToUse.sharedData),
      outGui (processorToUse.parameters, &processorToUse.sharedData),
      selectorRow (&processorToUse.sharedData, editorToUse),
      sourceRow (processorToUse.parameters, &processorToUse.sharedData)
{
    // May be null. The content is then built without a settings panel, with MPE shown as off, and
    // showSettings() does nothing.
    auto* singleton = ZYOSingleton::getInstance();
    if (singleton != nullptr)
        singleton->logMessage ("Building editor content", true);

    // 1. Children without a look-and-feel of their own use the default one.
    if (singleton != nullptr)
        setLookAndFeel (singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel));

    // 2. The user-interface scale; a broken value from a hand-edited file is not applied, and a
    // scale at which the editor would not fit its display gives way to one that fits.
    if (const auto scale = screenScaleForEditor (editor, processor))
        juce::Desktop::getInstance().setGlobalScaleFactor (*scale);

    const auto expanded = processor.sharedData.modulationControlsExpanded.load();
    sourceRow.setVisible (expanded);

    addAndMakeVisible (menu);
    // The bar covers the top of this component, so its clicks reach mouseDown() only through this
    // listener. With false, clicks on the bar's own child components are not passed on.
    menu.addMouseListener (this, false);

    menu.onSettingsClicked = [this] { showSettings(); };
    menu.onMpeToggled = [this] (bool on) { setMpeEnabled (on); };

    menu.mpeEnabled = singleton != nullptr && singleton->config.mpeMode.load();
    updateMpeButton (menu);

    if (singleton != nullptr && singleton->config.mpeMode.load() && ! singleton->config.dontShowMpePopup)
    {
        // The content may be deleted before the delay ends, hence the safe pointer. It is tested
        // again after the popup call, before the flag is written. The flag also stops a second
        // popup if setMpeEnabled() has already shown one in the meantime.
        juce::Component::SafePointer<PluginEditorContent> self (this);
        juce::Timer::callAfterDelay (kMpePopupDelayMs, [self]
        {
            if (self == nullptr || self->mpePopupShown)
                return;
            self->showMpeInfoPopup();
            if (self != nullptr)
                self->mpePopupShown = true;
        });
    }

    menu.onOverlayModeChanged = [this] (int mode) { setOverlayMode (mode); };
    menu.overlayMode = 0;
    updateOverlayButton (menu);

    if (singleton != nullptr)
    {
        settingsMenu = std::make_unique<SettingsMenu> (singleton->config);
        settingsMenu->onClose = [this] { hideSettings(); };
        settingsMenu->onSettingsSaved = [this] { onSettingsSaved(); };
    }

    // Read before any panel is added, because these two values choose which panels join the tree.
    // The followers below report later changes.
    currentOscillatorType = readChoiceIndex (processor.parameters, ids::OSC_TYPE_);
    currentFilterType = readChoiceIndex (processor.parameters, ids::FILTER_TYPE);

    for (auto* panel : oscillatorPanels (currentOscillatorType))
        addAndMakeVisible (panel);
    addAndMakeVisible (voicesSelector);
    if (auto* panel = filterPanel (currentFilterType))
        addAndMakeVisible (panel);
    addAndMakeVisible (vcaGui);
    addAndMakeVisible (outGui);
    addAndMakeVisible (selectorRow);
    // addChildComponent() adds the row without showing it, so a collapsed editor keeps it in the
    // tree but hidden.
    addChildComponent (sourceRow);
    sourceRow.setVisible (expanded);

    // A type whose parameter does not exist gets no follower. The follower delivers a normalised
    // value, which is converted here because parameterChanged() expects the plain choice index.
    for (const auto* id : { ids::OSC_TYPE_, ids::FILTER_TYPE })
        if (auto* parameter = processor.parameters.getParameter (id))
            typeFollowers.push_back (std::make_unique<ParameterFollower> (*parameter, [this, parameter, id] (float normalised)
            {
                parameterChanged (id, parameter->convertFrom0to1 (normalised));
            }));

    // May be null, so showSettings() and hideSettings() test it before use.
    chaosGraph = zyoGui.getChaosGraph();

    auto& frozen = menu.presetManagerUi.frozenViews;
    frozen.noiseFieldPanel = &sourceRow.pim2Gui;
    frozen.lissajousPanel = &lissajouModUi;
    frozen.chaosGraph = chaosGraph;
    // The two panels are handled by their concrete types, so the callback finds out by cast which
    // one it was given; other components are ignored.
    frozen.showStaticImage = [] (juce::Component& panel, bool still)
    {
        if (auto* lissajous = dynamic_cast<LissajouModUI*> (&panel))
            lissajous->showStaticImage (still);
        else if (auto* noiseField = dynamic_cast<PIM2GUI*> (&panel))
            noiseField->showStaticImage (still);
    };
    // The graph's OpenGL window would draw over the browser: the browser pauses and hides it.
    frozen.isRenderingPaused = [] (juce::Component& graph)
    { return static_cast<ChaosGraph&> (graph).renderingPaused.load(); };
    // The static casts in these callbacks are unchecked: they rely on being handed the component
    // stored in frozen.chaosGraph and nothing else.
    frozen.setRenderingPaused = [] (juce::Component& graph, bool paused)
    { static_cast<ChaosGraph&> (graph).renderingPaused = paused; };
    frozen.requestFrame = [] (juce::Component& graph) { static_cast<ChaosGraph&> (graph).requestFrame(); };

    // All four filter panels are listed, including the three that are out of the tree, so
    // whole-editor commands reach them too. The modules of the source row are held in its own
    // list.
    modules = { &zyoGui, &vpsUi, &lissajouModUi, &vcaGui, &outGui, &ladderGui, &xpanderFilterGui, &westCoastFilterGui,
                &polyvoksFilterGui };

    // Below the overlay, which stays above everything but the tooltip window.
    if (const auto& status = audioOutputStatus(); status.isOutputOpen)
    {
        // Children added later are drawn in front, so the notice has to be added before the
        // overlay is.
        audioDeviceNotice = std::make_unique<AudioDeviceNotice> (status);
        addChildComponent (*audioDeviceNotice);
    }

    // A factory may return null, which is why the overlay pointer is tested wherever it is used.
    if (auto& makeOverlay = overlayFactory())
        connectionOverlay = makeOverlay (&processor.sharedData, selectorRow, *this);
    else
        connectionOverlay = std::make_unique<EditorConnectionOverlay> (&processor.sharedData, selectorRow, *this);

    if (connectionOverlay != nullptr)
    {
        addAndMakeVisible (connectionOverlay->getOverlayComponent());
        connectionOverlay->registerHighlightListeners();
    }
}

PluginEditorContent::~PluginEditorContent()
{
    // The overlay listens to the panels, the selector row and the source row: it goes first.
    connectionOverlay.reset();
    // The followers' callbacks capture this, so they are dropped before the rest of the content is
    // taken apart.
    typeFollowers.clear();
    menu.removeMouseListener (this);
    setLookAndFeel (nullptr);
}

std::vector<juce::Component*> PluginEditorContent::oscillatorPanels (int type)
{
    switch (type)
    {
        case 0: return { &zyoGui };
        case 1: return { &vpsUi, &lissajouModUi, &spacerPanel };
        case 2: return { &noiseOscUi };
        default: return {};
    }
}

juce::Component* PluginEditorContent::filterPanel (int type)
{
    switch (type)
    {
        case 0: return &ladderGui;
        case 1: return &xpanderFilterGui;
        case 2: return &westCoastFilterGui;
        case 3: return &polyvoksFilterGui;
        default: return nullptr;
    }
}

IGUIModule* PluginEditorContent::currentFilterModule() const
{
    // filterPanel() is not const because it hands out mutable panels. The cast lets const queries
    // use it. An unknown type gives null, which the dynamic cast passes on, and
    // currentFilterControls() then returns an empty list.
    auto& self = const_cast<PluginEditorContent&> (*this);
    return dynamic_cast<IGUIModule*> (self.filterPanel (currentFilterType));
}

std::vector<IParameterControl*> PluginEditorContent::currentFilterControls() const
{
    if (auto* module = currentFilterModule())
        return module->getControls();
    return {};
}

//==============================================================================
void PluginEditorContent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void PluginEditorContent::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto T = juce::jmin (H, kTopBarHeight);
    const auto rest = H - T;
    const auto expanded = processor.sharedData.modulationControlsExpanded.load();
    // 115 is the top bar (35) plus the selector row (80). Expanded, the remaining height is shared
    // by the modules and the source row: at H = 960, 480 - 57.5 = 422.5, cut to 422, which leaves
    // 423 for the source row. Collapsed, at H = 537, the modules get 537 - 115 = 422, so they keep
    // their height when the row is opened.
    const auto r = expanded ? (double) H * 0.5 - 57.5 : (double) (H - 115);
    const auto R = juce::jmin (rest, (int) r);
    const auto rest2 = rest - R;

    // Columns are cut from the right edge, x being the width still free. At W = 1670, out starts
    // at 1560, the envelope at 1380 and the filter at 1080. jmin keeps widths from going negative
    // in a narrow window; the columns cut last shrink first.
    auto x = W;
    auto w = juce::jmin (x, kOutWidth);
    x -= w;
    outGui.setBounds (x, T, w, R);
    w = juce::jmin (x, kEnvelopeWidth);
    x -= w;
    vcaGui.setBounds (x, T, w, R);
    w = juce::jmin (x, kFilterWidth);
    x -= w;
    // All filter panels share one place, so a panel that comes in by a later switch already has
    // its bounds.
    for (auto* panel : std::initializer_list<juce::Component*> { &ladderGui, &xpanderFilterGui, &westCoastFilterGui,
                                                                  &polyvoksFilterGui })
        panel->setBounds (x, T, w, R);
    const auto v = juce::jmin (x, kVoicesWidth);
    voicesSelector.setBounds (0, T, v, R);
    const auto A = x - v;

    // The panels of all oscillator types are placed in the same area. With v = 40, A = 1040 and R
    // = 422, the square-sized part at the right is a = 422: vpsUi gets 40 to 658, lissajouModUi
    // the 260 pixels up to 918, and spacerPanel the last 162 up to 1080.
    zyoGui.setBounds (v, T, A, R);
    const auto a = juce::jmin (A, R);
    vpsUi.setBounds (v, T, A - a, R);
    const auto l = juce::jmin (a, kLissajousWidth);
    lissajouModUi.setBounds (v + A - a, T, l, R);
    spacerPanel.setBounds (v + A - a + l, T, a - l, R);
    noiseOscUi.setBounds (v, T, A, R);

    // Set ahead of setBounds(), which may run the bar's layout at once. The notice below derives
    // its bounds from the bar, so it follows.
    menu.presetBarCentreX = (float) (W / 2);
    menu.setBounds (0, 0, W, T);
    if (audioDeviceNotice != nullptr)
        audioDeviceNotice->setBounds (AudioDeviceNotice::boundsInTopBar (menu));

    const auto s = juce::jmin (rest2, kSelectorRowHeight);
    selectorRow.setBounds (0, T + R, W, s);

    // While the row is collapsed it keeps its old bounds; expanding it therefore needs another
    // resized() once it is visible.
    if (expanded && sourceRow.isVisible())
        sourceRow.setBounds (0, T + R + s, W, rest2 - s);

    if (connectionOverlay != nullptr)
    {
        auto& overlay = connectionOverlay->getOverlayComponent();
        overlay.setBounds (0, 0, W, H);
        overlay.repaint();
    }
}

//==============================================================================
void PluginEditorContent::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The switch changes the component tree, which only the message thread may do; the latest
    // type of each wins.
    if (parameterID == ids::OSC_TYPE_)
        requestedOscillatorType.store (juce::jmax (0, (int) newValue));
    else if (parameterID == ids::FILTER_TYPE)
        requestedFilterType.store (juce::jmax (0, (int) newValue));
    else
        return;

    // Triggered only after the store, so the pickup finds the new type. Negative values were
    // raised to 0 above, which keeps -1 free to mean that nothing is requested.
    typeChangePickup.trigger();
}

void PluginEditorContent::applyRequestedTypes()
{
    // Cancelled before the requests are read: a change arriving during the switch triggers a fresh
    // pickup, which a later cancel would lose.
    typeChangePickup.cancelPickup();
    // exchange() reads and clears in one atomic step, so a type stored by another thread in
    // between is not wiped out unread.
    if (const auto type = requestedOscillatorType.exchange (-1); type >= 0)
        switchOscillator (type);
    if (const auto type = requestedFilterType.exchange (-1); type >= 0)
        switchFilter (type);
}

void PluginEditorContent::switchOscillator (int type)
{
    // Types from 3 up show the panels of type 1. Mapping them before the comparison means going
    // from 1 to 5 changes nothing.
    if (type >= 3)
        type = 1;
    if (type == currentOscillatorType)
        return;

    for (auto* panel : oscillatorPanels (currentOscillatorType))
        takeOutPanel (*panel);
    currentOscillatorType = type;
    for (auto* panel : oscillatorPanels (currentOscillatorType))
        addAndMakeVisible (panel);

    if (connectionOverlay == nullptr)
        return;
    // The new panels were added in front of the overlay, so it is raised again; false leaves the
    // keyboard focus alone.
    connectionOverlay->getOverlayComponent().toFront (false);
    refreshOverlayAfterSwitch();
}

void PluginEditorContent::switchFilter (int type)
{
    if (type == currentFilterType)
        return;

    if (auto* panel = filterPanel (currentFilterType))
        takeOutPanel (*panel);
    currentFilterType = type;
    if (auto* panel = filterPanel (currentFilterType))
        addAndMakeVisible (panel);

    if (connectionOverlay != nullptr)
        connectionOverlay->getOverlayComponent().toFront (false);
    resized();
    refreshOverlayAfterSwitch();
}

void PluginEditorContent::takeOutPanel (juce::Component& panel)
{
    // Hidden while still on the window, so the OpenGL views inside let their contexts and child
    // windows go there (see OpenGLView); only then out of the tree.
    panel.setVisible (false);
    removeChildComponent (&panel);
}

void PluginEditorContent::refreshOverlayAfterSwitch()
{
    if (connectionOverlay == nullptr)
        return;
    if (connectionOverlay->isOverlayEnabled())
    {
        // A disabled overlay can skip this, because setOverlayMode() marks the routes dirty when
        // it enables it.
        connectionOverlay->markRoutesDirty();
        connectionOverlay->getOverlayComponent().repaint();
    }
    // Done even while the overlay is disabled, since the set of panels in the tree has just
    // changed.
    connectionOverlay->registerHighlightListeners();
}

//==============================================================================
bool PluginEditorContent::areAllModulesLocked() const
{
    auto all = true;
    // The module is asked before && all, so every module is queried even after one has answered
    // no.
    for (auto* module : modules)
        all = module->isModuleFullyLocked() && all;

    // Stays true when the current type has no filter panel, as the control list is then empty.
    auto filter = true;
    for (auto* control : currentFilterControls())
        if (! control->isLocked())
        {
            filter = false;
            break;
        }

    auto sources = true;
    for (auto* module : sourceRow.sourceModules)
        if (! module->isModuleFullyLocked())
        {
            sources = false;
            break;
        }

    return all && filter && sources;
}

bool PluginEditorContent::isAnyModuleLocked() const
{
    auto any = false;
    for (auto* module : modules)
        any = module->isAnyControlLocked() || any;
    if (any)
        return true;

    for (auto* control : currentFilterControls())
        if (control->isLocked())
            return true;

    for (auto* module : sourceRow.sourceModules)
        if (module->isAnyControlLocked())
            return true;
    return false;
}

void PluginEditorContent::setAllModulesLocked (bool locked)
{
    for (auto* module : modules)
        module->setModuleLocked (locked);
    // The filter panels are in modules as well, so this writes the same state to the current
    // filter's controls again.
    for (auto* control : currentFilterControls())
        control->setLocked (locked);
    for (auto* module : sourceRow.sourceModules)
        module->setModuleLocked (locked);
}

void PluginEditorContent::randomizeAll()
{
    for (auto* module : modules)
        module->randomizeModule();
    // These controls are randomized directly, not through their module, so the lock has to be
    // tested here.
    for (auto* control : currentFilterControls())
        if (! control->isLocked())
            control->randomize();
    for (auto* module : sourceRow.sourceModules)
        module->randomizeModule();
}

ControlMenu PluginEditorContent::buildContextMenu() const
{
    ControlMenu menuRows;
    // With some controls locked and others not, all three commands are enabled. With everything
    // locked only unlocking is left, and with nothing locked unlocking is disabled.
    menuRows.addItem (kRandomizeAllId, "Randomize All", ! areAllModulesLocked());
    menuRows.addItem (kLockAllId, "Lock All", ! areAllModulesLocked());
    menuRows.addItem (kUnlockAllId, "Unlock All", isAnyModuleLocked());
    menuRows.addSeparator();
    menuRows.addItem (kSettingsId, "Settings");
    return menuRows;
}

void PluginEditorContent::handleContextMenuResult (int result)
{
    switch (result)
    {
        case kRandomizeAllId: randomizeAll(); break;
        case kLockAllId: setAllModulesLocked (true); break;
        case kUnlockAllId: setAllModulesLocked (false); break;
        case kSettingsId: showSettings(); break;
        default: break;
    }
}

void PluginEditorContent::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // The position may be relative to the bar or to this component. Both agree because the bar
    // sits at 0, 0, and the bounds test drops clicks that land on the content below the bar.
    if (p.x < 0 || p.x >= menu.getWidth() || p.y < 0 || p.y >= menu.getHeight() || ! e.mods.isRightButtonDown())
        return;
    showPopupMenuCustom();
}

void PluginEditorContent::showPopupMenuCustom()
{
    // A theme change may replace this content while the menu is open.
    juce::Component::SafePointer<PluginEditorContent> self (this);
    showControlMenu (buildContextMenu(), &getLookAndFeel(), getMenuPosition(), [self] (int result)
    {
        if (self != nullptr)
            self->handleContextMenuResult (result);
    });
}
} // namespace zyo
