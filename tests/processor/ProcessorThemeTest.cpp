#include <gtest/gtest.h>

#include "modulation/editing/ModulationSystem.h"
#include "processor/ZYOAudioProcessor.h"
#include "services/ThemeHooks.h"
#include "services/ZYOPaths.h"
#include "services/ZYOSingleton.h"
#include "support/MessageLoop.h"
#include "themes/ThemeManager.h"
#include "themes/ThemeSystem.h"
#include "themes/lookandfeel/LookAndFeels.h"

using namespace zyo;

namespace
{
juce::StringArray logLines (const char* fileName)
{
    juce::StringArray lines;
    lines.addLines (ZYOPaths::logsFolder().getChildFile (fileName).loadFileAsString());
    lines.trim();
    return lines;
}

juce::StringArray themeLines (const juce::StringArray& lines)
{
    juce::StringArray result;
    for (const auto& line : lines)
        if (line.containsIgnoreCase ("theme") || line.containsIgnoreCase ("look and feel") || line.containsIgnoreCase ("LookAndFeel"))
            result.add (line);
    return result;
}
} // namespace

TEST (ProcessorTheme, TheFirstProcessorBuildsTheThemeSystemAndTheLookAndFeels)
{
    installThemeSystem();
    auto first = std::make_unique<ZYOAudioProcessor>();
    auto* singleton = ZYOSingleton::getInstance();

    EXPECT_EQ (themeLines (logLines ("LoadingLog.txt")),
               juce::StringArray ("Initializing theme system...", "Theme system initialized - Current theme: Dracula",
                                  "Creating LookAndFeel instances with data-driven theming..."));
    EXPECT_EQ (themeLines (logLines ("genLog.txt")), juce::StringArray ("Look and feel initialization completed successfully"));

    ASSERT_TRUE (singleton->hasLookAndFeels());
    for (size_t i = 0; i < kNumLookAndFeelSlots; ++i)
        EXPECT_NE (dynamic_cast<CustomLookAndFeel*> (singleton->getLookAndFeel ((LookAndFeelSlot) i)), nullptr) << i;
    EXPECT_EQ (singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel)->findColour (juce::ResizableWindow::backgroundColourId).getARGB(),
               0xFF282A36u);

    // The modulation sources take the theme's colours.
    const auto& theme = ThemeManager::getInstance().currentTheme.modulationOutputColors;
    const auto& registry = first->modulationSystem->registry;
    EXPECT_EQ (registry.at ("MPE@0#0").colour, theme[0]);
    EXPECT_EQ (registry.at ("MLFO2@0#1").colour, theme[10 % theme.size()]);
    EXPECT_EQ (registry.at ("DSLOPE1@0#0").colour, theme[15 % theme.size()]);

    // A second processor shares the set and writes nothing.
    auto* defaultLookAndFeel = singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel);
    const auto loadingBefore = logLines ("LoadingLog.txt").size();
    const auto generalBefore = logLines ("genLog.txt").size();
    first.reset();
    auto second = std::make_unique<ZYOAudioProcessor>();
    EXPECT_EQ (singleton->getLookAndFeel (LookAndFeelSlot::defaultLookAndFeel), defaultLookAndFeel);
    EXPECT_EQ (themeLines (logLines ("LoadingLog.txt")).size(), 3);
    EXPECT_EQ (themeLines (logLines ("genLog.txt")).size(), 1);
    EXPECT_GE (logLines ("LoadingLog.txt").size(), loadingBefore);
    EXPECT_GE (logLines ("genLog.txt").size(), generalBefore);
}

TEST (ProcessorTheme, AThemeChangeRecoloursTheModulationSources)
{
    const auto folder = ThemeManager::getThemesFolder();
    folder.createDirectory();
    folder.getChildFile ("red.xml").replaceWithText ("<Theme name=\"Red\"><VariousColors><modulationOutputColors>"
                                                     "<color value=\"#ff0000\"/><color value=\"#00ff00\"/></modulationOutputColors></VariousColors></Theme>");

    installThemeSystem();
    ZYOAudioProcessor processor;
    auto& registry = processor.modulationSystem->registry;
    EXPECT_EQ (registry.at ("MPE@0#0").colour.getARGB(), 0xFF8BE9FDu);

    ThemeManager::getInstance().setTheme ("Red");
    EXPECT_TRUE (zyo::test::pumpMessagesUntil ([&] { return registry.at ("MPE@0#0").colour.getARGB() == 0xffff0000u; }, 2000));
    EXPECT_EQ (registry.at ("MPE@0#1").colour.getARGB(), 0xff00ff00u);
    EXPECT_EQ (registry.at ("MLFO1@0#0").colour.getARGB(), 0xff00ff00u); // position 7 of a list of 2
}

TEST (ProcessorTheme, AFailingLookAndFeelLeavesNoPartialSetAndIsRethrown)
{
    installThemeSystem();
    auto& hooks = ThemeHooks::get();
    const auto realBuild = hooks.buildLookAndFeels;
    hooks.buildLookAndFeels = [] (ZYOSingleton& singleton)
    {
        singleton.setLookAndFeel (LookAndFeelSlot::defaultLookAndFeel, std::make_unique<DefaultLookAndFeel>());
        throw std::runtime_error ("no more look-and-feels");
    };

    EXPECT_THROW (ZYOAudioProcessor(), std::runtime_error);
    auto* singleton = ZYOSingleton::getInstance();
    EXPECT_FALSE (singleton->hasLookAndFeels());
    EXPECT_TRUE (logLines ("genLog.txt").contains ("Error initializing look and feels: no more look-and-feels"));

    // The next processor tries again.
    hooks.buildLookAndFeels = realBuild;
    ZYOAudioProcessor processor;
    EXPECT_TRUE (singleton->hasLookAndFeels());
}
