/*
 * Checks how the browser's widgets look with the built-in theme, and what the save button's
 * right-click menu offers. The fixture installs the theme's look-and-feels before a test body
 * runs; the body then makes its library first and its widgets second, because the widgets take the
 * manager that makeLibrary creates. Most checks read pixels: a widget is painted into a clear
 * image, and the test looks at one point, at the extent of what was drawn, or for a colour
 * somewhere in an area.
 */
#include "BrowserTestSupport.h"

#include "browser/BrowserLookAndFeel.h"
#include "browser/FilterColours.h"
#include "browser/FilterPanel.h"
#include "browser/PresetManagerUI.h"
#include "browser/PresetsExplorerCells.h"
#include "controls/CustomPopupMenu.h"
#include "support/Screenshot.h"
#include "support/TestDisplay.h"
#include "themes/CustomLookAndFeel.h"

using namespace zyo;
using namespace zyo::test;

namespace
{
// Calls paint directly, so children and paintOverChildren are left out. The image starts fully
// transparent, which means a pixel with alpha above 0 was drawn by the component itself.
juce::Image paintComponent (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

// Despite the name, a faintly covered pixel counts too: the test is alpha above 0, not 255. The
// result is empty when nothing was drawn.
juce::Rectangle<int> opaqueArea (const juce::Image& image)
{
    return boundsOfPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0; });
}
} // namespace

class BrowserThemedTest : public BrowserTest
{
protected:
    // Being a fixture member, this outlives the widgets local to a test body, so the
    // look-and-feels are deleted only after those widgets are gone.
    ThemedLookAndFeels looks;
};

TEST_F (BrowserThemedTest, FunnelIsDrawnInTheHeaderTextColourOrLitWhenFiltering)
{
    makeLibrary ({});
    PresetsExplorer explorer (manager(), [] {});
    explorer.setSize (1000, 400);
    auto& button = explorer.filterIconButton;
    // The funnel needs a CustomLookAndFeel. With a plain one the button paints just its background
    // and line, and the pixel checks below would have nothing to find.
    ASSERT_NE (dynamic_cast<CustomLookAndFeel*> (&button.getLookAndFeel()), nullptr);

    // The funnel's neck at x 8 + 0.25 h, just below its middle.
    const auto neck = juce::Point<int> (8 + 7, 17);
    const auto funnel = paintComponent (button).getPixelAt (neck.x, neck.y);
    EXPECT_EQ (funnel, readableHeaderTextColour (button.getLookAndFeel()));
    // Guards the check above: if the text colour equalled the strip, a button without a funnel
    // would pass it.
    EXPECT_NE (funnel, button.findColour (juce::TableHeaderComponent::backgroundColourId));

    button.filtersActive = true;
    EXPECT_EQ (paintComponent (button).getPixelAt (neck.x, neck.y),
               lookAndFeelColour (button, CustomLookAndFeel::selectedRowColourId));
}

// Whether some pixel of area lies within a small distance of colour.
static bool showsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // The tolerance of 24 per channel lets slightly blended text pixels match: for a wanted value
    // of 208, anything from 184 to 232 passes.
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 24; };

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);

            if (near (p.getRed(), colour.getRed()) && near (p.getGreen(), colour.getGreen()) && near (p.getBlue(), colour.getBlue()))
                return true;
        }

    return false;
}

TEST (BrowserHeaderText, ThemeColourStaysUnlessItVanishesOnTheStrip)
{
    struct Case
    {
        juce::uint32 background, text, expected;
    };

    // A text colour too close to its background gives way to black on a light strip and white on a
    // dark one. In the third case the channels differ by only 6 (0x20 against 0x26), so white is
    // expected.
    const Case cases[] {
        { 0xff6272a4, 0xffd0d2d4, 0xffd0d2d4 },   // readable: kept
        { 0xffd0d2d4, 0xffd0d2d4, 0xff000000 },   // light on the same light
        { 0xff202020, 0xff262626, 0xffffffff },   // dark on nearly the same dark
        { 0xffffffff, 0xff000000, 0xff000000 },
    };

    for (const auto& c : cases)
    {
        juce::LookAndFeel_V4 look;
        look.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colour (c.background));
        look.setColour (juce::TableHeaderComponent::textColourId, juce::Colour (c.text));
        EXPECT_EQ (readableHeaderTextColour (look), juce::Colour (c.expected))
            << juce::String::toHexString ((int) c.background) << " / " << juce::String::toHexString ((int) c.text);
    }
}

// The column titles, "Info" and "FILTER" with the built-in theme, whose own header
// text colour equals the strip.
TEST_F (BrowserThemedTest, HeaderTitlesStandOutFromTheHeaderStrip)
{
    makeLibrary ({ { "User", "One" } });
    PresetsExplorer explorer (manager(), [] {});
    explorer.setSize (1000, 400);
    explorer.showFilterMenu();
    pumpMessages (10);

    auto& header = explorer.table.getHeader();
    const auto strip = header.findColour (juce::TableHeaderComponent::backgroundColourId);
    const auto text = header.findColour (juce::TableHeaderComponent::textColourId);
    // A brightness gap of 0.3 is about 76 steps of 255, far more than the 24 showsColour
    // tolerates. Without it, bare strip pixels could pass for text in the searches below.
    ASSERT_GE (std::abs (text.getPerceivedBrightness() - strip.getPerceivedBrightness()), 0.3f);

    const auto shot = explorer.createComponentSnapshot (explorer.getLocalBounds());
    const auto headerHeight = explorer.table.getHeaderHeight();
    const auto tableX = explorer.table.getX();
    juce::Rectangle<int> nameColumn;

    // The index counts visible columns only, here and in getColumnPosition, so both must use the
    // same numbering. The position is relative to the header and is moved by the table's x,
    // because the open filter panel pushes the table to the right within the snapshot.
    for (int i = 0; i < header.getNumColumns (true); ++i)
        if (header.getColumnName (header.getColumnIdOfIndex (i, true)) == "Name")
            nameColumn = header.getColumnPosition (i).translated (tableX, 0);

    ASSERT_FALSE (nameColumn.isEmpty());

    EXPECT_TRUE (showsColour (shot, nameColumn.withHeight (headerHeight - 1), text));
    // "Info" stands just right of the table, outside its header, and is searched for in a strip 60
    // pixels wide. The height of headerHeight - 1 leaves out the strip's bottom row.
    EXPECT_TRUE (showsColour (shot, { explorer.table.getRight() + 1, 0, 60, headerHeight - 1 }, text));
    EXPECT_TRUE (showsColour (shot, { headerHeight + 4, 0, 60, headerHeight - 1 },
                              readableHeaderTextColour (explorer.filterPanel->getLookAndFeel())));
}

TEST_F (BrowserThemedTest, LockCellShowsAPadlockCentredBelowTheTop)
{
    makeLibrary ({});
    PresetsExplorer explorer (manager(), [] {});
    PresetsExplorer::LockCustomComponent cell (explorer);
    cell.setSize (40, 28);

    // An unlocked cell must paint nothing at all, so whatever appears after locked is set belongs
    // to the padlock.
    EXPECT_TRUE (opaqueArea (paintComponent (cell)).isEmpty());

    cell.locked = true;
    const auto drawn = opaqueArea (paintComponent (cell));
    // The allowed area is centred in the 40 by 28 cell: 12 + 16 + 12 across and 2 + 24 + 2 down.
    // The minimum height below keeps a mere fragment from passing.
    EXPECT_TRUE (juce::Rectangle<int> (12, 2, 16, 24).contains (drawn)) << drawn.toString();
    EXPECT_GE (drawn.getHeight(), 20);
}

TEST_F (BrowserThemedTest, LockedDetailsBoxesShowTheirPadlock)
{
    makeLibrary ({ { "Factory", "Bells ", "", "Keys", "", 0, 0, "1" } });
    PresetsExplorer explorer (manager(), [] {});
    explorer.setSize (1000, 400);
    // Stands in for a click on the only row: the selection is set by hand before the details are
    // filled from it.
    explorer.selectedRow = 0;
    explorer.selectedItem = explorer.entries[0].item;
    explorer.showPresetDetails (0);

    auto& box = explorer.nameBox;
    juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
    {
        juce::Graphics g (image);
        // Only the overlay is painted, so the box's background and text cannot count as padlock
        // pixels. The enclosing block ends the Graphics before the image is read.
        box.paintOverChildren (g);
    }

    const auto drawn = opaqueArea (image);
    const juce::Rectangle<int> padlock ((int) box.lockPosition.x, (int) box.lockPosition.y, 13, 20);
    EXPECT_FALSE (drawn.isEmpty());
    EXPECT_TRUE (padlock.contains (drawn)) << drawn.toString() << " in " << padlock.toString();
}

TEST_F (BrowserThemedTest, BarTakesItsColoursFromItsLookAndFeel)
{
    makeLibrary ({});
    PresetManagerUI bar (manager());
    auto* look = presetManagerUILookAndFeel();
    ASSERT_EQ (&bar.getLookAndFeel(), look);

    const auto background = lookAndFeelColour (*look, CustomLookAndFeel::presetButtonBackground);
    EXPECT_EQ (bar.presetNameButton.findColour (juce::TextButton::buttonColourId), background);
    // The toggled-on colour is derived from the normal one, so a theme needs to supply just the
    // background.
    EXPECT_EQ (bar.presetNameButton.findColour (juce::TextButton::buttonOnColourId), brighterShade (background, 0.15f));
}

// The save button's right-click menu is a desktop window: the editor stand-in goes on the desktop.
TEST_F (BrowserThemedTest, RightClickMenuOffersOnlySoftSaveWhichOpensTheSaveDialog)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    // Taken before any window opens and, as the first local, released last, after the host and the
    // bar are destroyed.
    ScopedPointerLock pointerLock;   // one pointer for every test process on this display
    makeLibrary ({});
    juce::Component host;
    PresetManagerUI bar (manager());
    int dialogs = 0;
    // Replaces the name dialog with a counter. The callback it receives is never called, so no
    // name is ever handed back.
    bar.askForName = [&dialogs] (std::function<void (const juce::String&)>) { ++dialogs; };
    host.setBounds (100, 100, 600, 200);
    host.addAndMakeVisible (bar);
    bar.setBounds (0, 0, 500, 35);
    host.setWantsKeyboardFocus (true);
    host.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    host.setVisible (true);
    host.toFront (true);
    pumpMessages (100);

    bar.saveButton.onRightClick();
    CustomPopupMenu* menu = nullptr;
    // The menu is no child of the host, so it is looked for among the desktop's windows, for up to
    // a second.
    pumpMessagesUntil ([&menu]
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* m = dynamic_cast<CustomPopupMenu*> (juce::Desktop::getInstance().getComponent (i)))
                menu = m;

        return menu != nullptr;
    }, 1000);

    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getNumItems(), 1);

    // The menu opens at the pointer; the pointer then rests elsewhere, so only the keys choose.
    juce::Desktop::setMousePosition (menu->getScreenBounds().getBottomRight() + juce::Point<int> (200, 200));
    pumpMessages (100);

    // Keys enter through the host's window: down marks the first item and return chooses it. Since
    // the menu has just one item, the dialog count shows that this item is the soft save.
    host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    pumpMessages (20);
    host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpMessagesUntil ([&dialogs] { return dialogs == 1; }, 1000));

    host.removeFromDesktop();
}
