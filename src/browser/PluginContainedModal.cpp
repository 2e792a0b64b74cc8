/*
 * Covers its parent, keeps the content centred and turns an outside click or Escape into one
 * dismissal. Attaching it or resizing the parent leads through fillParent() to resized(), which
 * places the content. Both input paths end in dismiss(), which detaches the modal before it hands
 * control to onDismiss.
 */
#include "browser/PluginContainedModal.h"

namespace zyo
{
PluginContainedModal::PluginContainedModal (std::unique_ptr<juce::Component> ownedContent)
    : content (std::move (ownedContent))
{
    setWantsKeyboardFocus (true);
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (true, false);

    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        content->setWantsKeyboardFocus (true);
        content->setInterceptsMouseClicks (true, true);
    }
}

PluginContainedModal::~PluginContainedModal()
{
    content.reset();
}

void PluginContainedModal::fillParent()
{
    if (auto* parent = getParentComponent())
        setBounds (0, 0, parent->getWidth(), parent->getHeight());
}

void PluginContainedModal::parentHierarchyChanged() { fillParent(); }
void PluginContainedModal::parentSizeChanged() { fillParent(); }

void PluginContainedModal::resized()
{
    if (content != nullptr)
    {
        const auto W = getWidth();
        const auto H = getHeight();
        // Centre, then clip to the modal: for W 400 a content 200 wide gets x 100 and width 200,
        // while for W 300 a content 400 wide has x0 -50 and ends with x 0 and width 300.
        const auto x0 = (W - content->getWidth()) / 2;
        const auto y0 = (H - content->getHeight()) / 2;
        const auto x = juce::jmax (x0, 0);
        const auto y = juce::jmax (y0, 0);
        const auto width = juce::jmin (x0 + content->getWidth(), W) - x;
        const auto height = juce::jmin (y0 + content->getHeight(), H) - y;

        if (width < 0 || height < 0)
            content->setBounds (0, 0, 0, 0);
        else
            content->setBounds (x, y, width, height);
    }

    repaint();
}

void PluginContainedModal::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dimColour));
}

void PluginContainedModal::mouseDown (const juce::MouseEvent& event)
{
    mouseDownPosition = event.getPosition();
}

void PluginContainedModal::mouseUp (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    // The cast drops the fraction, so a drag of (3, 3), about 4.24 pixels, still counts as a click
    // and one of (3, 4), exactly 5, does not.
    const auto travel = (int) position.toDouble().getDistanceFrom (mouseDownPosition.toDouble());

    if (travel > maximumClickTravel || content == nullptr)
        return;

    const auto inContent = content->getLocalPoint (this, position);

    if (inContent.x >= 0 && inContent.y >= 0 && inContent.x < content->getWidth() && inContent.y < content->getHeight())
        return;

    dismiss();
}

bool PluginContainedModal::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        dismiss();
        return true;
    }

    if (content != nullptr && content->isShowing())
        return content->keyPressed (key);

    return false;
}

void PluginContainedModal::dismiss()
{
    if (dismissed)
        return;

    // Set before the focus and parent changes, so a nested call made by their handlers returns at
    // once.
    dismissed = true;

    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused == this || isParentOf (focused))
        giveAwayKeyboardFocus();

    // Moved to a local because the callback may delete this modal, and onDismiss with it, while it
    // runs.
    auto callback = std::move (onDismiss);
    onDismiss = nullptr;

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    // The callback may delete this modal: no member is touched from here on.
    if (callback)
        callback();
}
} // namespace zyo
