/*
 * Works out the screen scale an editor opens at, lowering the saved one when the window would
 * outgrow its display. screenScaleForEditor() takes the saved scale from the settings singleton,
 * fittedScale() finds the display and the sizes of the window's border and frame, and
 * fittingScreenScale() does the arithmetic on plain numbers. The result is returned, not stored.
 */
#include "editor/ScreenScaleFit.h"

#include "controls/CollapseButton.h"
#include "editor/PluginEditorContent.h"
#include "services/ZYOSingleton.h"

#include <cmath>

namespace zyo
{
float fittingScreenScale (float saved, juce::Point<int> unscaledSize, juce::BorderSize<int> frame,
                          juce::Rectangle<int> area)
{
    const auto fits = [&] (float scale)
    {
        // The frame is added after scaling, and ceil() counts a partly used pixel as a whole one.
        const auto width = std::ceil ((float) unscaledSize.x * scale) + (float) frame.getLeftAndRight();
        const auto height = std::ceil ((float) unscaledSize.y * scale) + (float) frame.getTopAndBottom();
        return width <= (float) area.getWidth() && height <= (float) area.getHeight();
    };

    if (fits (saved))
        return saved;

    auto chosen = kListedScreenScales[0];
    // The list ascends, so the last match is the largest. Saved 1.5 with a size of 1000 x 600, no
    // frame and an area of 1300 x 800: 1.25 gives 1250 x 750 and wins.
    for (const auto scale : kListedScreenScales)
        if (scale < saved && fits (scale))
            chosen = scale;
    return chosen;
}

namespace
{
// True in a plug-in: the host's window holds the editor, where the host puts it.
bool hostPlacesWindow (const juce::AudioProcessor& processor)
{
    const auto type = processor.wrapperType;
    return type != juce::AudioProcessor::wrapperType_Standalone && type != juce::AudioProcessor::wrapperType_Undefined;
}

float fittedScale (float saved, const juce::Component* editor, bool hostPlacesWindow)
{
    auto& desktop = juce::Desktop::getInstance();
    const auto& displays = desktop.getDisplays();

    const juce::Displays::Display* display = nullptr;
    juce::BorderSize<int> decoration, frame;
    auto* peer = editor != nullptr ? editor->getPeer() : nullptr;

    if (peer != nullptr)
    {
        auto* window = editor->getTopLevelComponent();
        display = displays.getDisplayForRect (window->getScreenBounds());

        // A window of the program's own draws a title bar and a border, at the editor's scale.
        if (auto* resizable = dynamic_cast<juce::ResizableWindow*> (window); resizable != nullptr && window != editor)
            decoration = resizable->getContentComponentBorder();
        if (const auto frameSize = peer->getFrameSizeIfPresent())
            frame = *frameSize;
    }
    else if (hostPlacesWindow)
    {
        display = displays.getDisplayForPoint (juce::Desktop::getMousePosition());
    }

    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return saved;

    // The display's pixels at 100 %: its user area is given in pixels of the current scale.
    const auto current = desktop.getGlobalScaleFactor();
    // With a current scale of 1.5, a user area of 1280 x 720 becomes 1920 x 1080.
    const auto area = (display->userArea.toFloat() * current).toNearestInt();
    // The decoration joins the size that gets scaled; the frame is passed on separately.
    const juce::Point<int> size { PluginEditorContent::kEditorWidth + decoration.getLeftAndRight(),
                                  CollapseButton::kExpandedHeight + decoration.getTopAndBottom() };
    return fittingScreenScale (saved, size, frame, area);
}
} // namespace

std::optional<float> screenScaleForEditor (const juce::Component* editor, const juce::AudioProcessor& processor)
{
    // Asking for the scale does not create the singleton; without one there is no saved scale.
    const auto* singleton = ZYOSingleton::getInstanceWithoutCreating();
    const auto saved = singleton != nullptr ? sanitiseScreenScale (singleton->config.screenScale) : std::nullopt;
    if (! saved)
        return std::nullopt;
    return fittedScale (*saved, editor, hostPlacesWindow (processor));
}
} // namespace zyo
