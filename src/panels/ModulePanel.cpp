/*
 * Gives panels a title label, a right-press menu on it and the handling of the chosen row. A press
 * runs from mouseDown through the filter and the title test to showPopupMenuCustom, which shows
 * the rows from buildPopupMenu and passes the chosen id to handleMenuResult. Those last two are
 * virtual, so a panel that adds rows overrides them as a pair.
 */
#include "panels/ModulePanel.h"

#include "panels/PanelParts.h"

namespace zyo
{
ModulePanel::ModulePanel (TitlePress press, MenuPressFilter* filter)
    : titlePress (press), menuPressFilter (filter)
{
}

ModulePanel::~ModulePanel() = default;

void ModulePanel::setUpTitle (const juce::String& text)
{
    setUpPanelTitle (headerLabel, *this, text);
}

PanelTitleLayout ModulePanel::getTitleBands() const
{
    return PanelTitleLayout::compute (getWidth(), getHeight(), headerLabel.getFont().getHeight());
}

PanelTitleLayout ModulePanel::layOutTitle()
{
    const auto bands = getTitleBands();
    headerLabel.setBounds (bands.title);
    return bands;
}

void ModulePanel::setTypeMenu (TypeMenu kind, juce::RangedAudioParameter* parameter, int type) noexcept
{
    typeMenu = kind;
    typeParameter = parameter;
    ownType = type;
}

void ModulePanel::mouseDown (const juce::MouseEvent& event)
{
    openMenuOnTitlePress (event);
}

// A filter, if there is one, is asked about every press that gets here, on the title or not, and
// its refusal ends the matter.
bool ModulePanel::openMenuOnTitlePress (const juce::MouseEvent& event)
{
    if (menuPressFilter != nullptr && ! menuPressFilter->accept())
        return false;

    if (! isTitlePress (event))
        return false;

    showPopupMenuCustom();
    return true;
}

bool ModulePanel::isTitlePress (const juce::MouseEvent& event) const
{
    switch (titlePress)
    {
        case TitlePress::onLabel:
            return event.originalComponent == titleComponent && event.mods.isRightButtonDown();
        case TitlePress::inTitleArea:
            return isRightPressOnTitleArea (event, *titleComponent);
        case TitlePress::inTitleBounds:
        {
            // The event may come from a child, so its position is moved into panel coordinates and
            // then truncated to whole pixels: (12.8, 3.2) tests (12, 3).
            const auto position = getLocalPoint (event.eventComponent, event.position);
            const juce::Point<int> at ((int) position.x, (int) position.y);
            return event.mods.isRightButtonDown() && titleComponent->getBounds().contains (at);
        }
    }
    return false;
}

ControlMenu ModulePanel::buildPopupMenu() const
{
    auto menu = buildModuleMenu (*this, menuTexts);
    if (typeMenu == TypeMenu::none)
        return menu;

    menu.addSeparator();
    if (typeMenu == TypeMenu::oscillator)
        buildOscTypeMenu (menu, ownType);
    else
        buildFilterTypeMenu (menu, ownType);
    return menu;
}

void ModulePanel::handleMenuResult (int result)
{
    // The module rows get the first look; only an id they don't claim is read as an oscillator or
    // filter type.
    if (handleModuleMenuResult (*this, result))
        return;

    if (typeMenu == TypeMenu::oscillator)
        applyOscTypeResult (typeParameter, result, ownType);
    else if (typeMenu == TypeMenu::filter)
        applyFilterTypeResult (typeParameter, result, ownType);
}

void ModulePanel::showPopupMenuCustom()
{
    showPanelMenu (*this, buildPopupMenu(), [this] (int result) { handleMenuResult (result); });
}
} // namespace zyo
