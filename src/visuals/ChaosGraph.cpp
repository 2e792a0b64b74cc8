#include "visuals/ChaosGraph.h"

#include "common/ModuleTexts.h"
#include "services/ZYOSingleton.h"
#include "visuals/ViewTheme.h"

namespace zyo
{
namespace
{
const ConfigFile* settings()
{
    auto* singleton = ZYOSingleton::getInstance();
    return singleton != nullptr ? &singleton->config : nullptr;
}

bool openGLSetting()
{
    const auto* config = settings();
    return config != nullptr ? config->openGLEnabled : ConfigFile::Defaults::openGLEnabled;
}

int refreshRateSetting()
{
    const auto* config = settings();
    return config != nullptr ? config->chaosGraphRefreshRate : ConfigFile::Defaults::chaosGraphRefreshRate;
}

int arraySizeSetting()
{
    const auto* config = settings();
    return config != nullptr ? config->chaosGraphArraySize : ConfigFile::Defaults::chaosGraphArraySize;
}

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

ChaosGraph::ChaosGraph (SharedDataObject& sharedData)
    : OpenGLView ("ChaosGraph", false, openGLSetting()),
      ring (displayRingOf (sharedData)),
      level (displayLevelOf (sharedData)),
      pacer (refreshRateSetting()),
      paintedScenes (texts::chaosGraphName),
      renderedScenes (texts::chaosGraphName)
{
    viewtheme::prepareFonts();
    // The render thread does not exist yet, so its scratch list can be sized here.
    (openGLEnabled ? renderedScenes : paintedScenes).reserve (arraySizeSetting());

    style.set (currentStyle());
    startRendering();
}

ChaosGraph::~ChaosGraph()
{
    stopRendering();
}

void ChaosGraph::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (p.x >= 0 && p.y >= 0 && p.x < getWidth() && p.y < getHeight())
    {
        mode = (mode.load() + 1) % ChaosScenes::kNumModes;
        style.set (currentStyle());
    }
}

void ChaosGraph::paint (juce::Graphics& g)
{
    if (openGLEnabled)
        return;

    const auto w = getWidth(), h = getHeight();
    if (w < 1 || h < 1)
        return;

    // Drawn into an image of its own (the dots are stamped into pixels), cleared each time so a
    // translucent background shows the panel behind.
    if (! paintedCanvas.isValid() || paintedCanvas.getWidth() != w || paintedCanvas.getHeight() != h)
        paintedCanvas = juce::Image (juce::Image::ARGB, w, h, false);

    const auto current = currentStyle();
    paintedCanvas.clear (paintedCanvas.getBounds(), current.graphBackground);
    paintedScenes.draw (paintedCanvas, mode.load(), ring, current);
    g.drawImageAt (paintedCanvas, 0, 0);
}

void ChaosGraph::resized()
{
    wantedWidth = getWidth();
    wantedHeight = getHeight();
    pictureStale = true;
    style.set (currentStyle());
    updateFrame();

    if (! openGLEnabled)
        paintedScenes.reserve (arraySizeSetting());

    requestFrame();
}

ChaosSceneStyle ChaosGraph::currentStyle()
{
    auto next = ChaosSceneStyle::fromView (*this, level);
    paintedScenes.prepareText (next, getWidth(), getHeight(), mode.load());
    return next;
}

void ChaosGraph::onTick()
{
    if (! checkContext() || renderingPaused)
        return;

    const auto current = currentStyle();
    style.set (current);
    updateFrame();

    FrameSignature content;
    content.add (mode.load()).add (ring != nullptr ? ring->getPushCount() : 0u);
    content.add (current.graphColour).add (current.graphBackground).add (current.graphXAxis);
    content.add (current.arraySize).add (current.alpha).add (current.oscilloscopePoints).add (current.level);

    pacer.tick (now, [&] { requestFrameIfChanged (content, settleFrames (current.graphBackground)); });
}

int ChaosGraph::settleFrames (juce::Colour background) noexcept
{
    // A translucent background fades the earlier frames' dots a step per frame; each 8-bit
    // channel stops changing within 256 such steps.
    return ! openGLEnabled || background.isOpaque() ? 1 : 256;
}

void ChaosGraph::softwareDrawingStarted()
{
    // The software path lets a translucent background show the panel.
    setOpaque (false);
    paintedScenes.reserve (arraySizeSetting());
}

//==============================================================================
void ChaosGraph::renderOpenGL()
{
    if (! openGLEnabled || renderingPaused)
        return;

    const auto w = wantedWidth.load(), h = wantedHeight.load();
    if (w < 1 || h < 1)
        return;

    if (pictureStale.exchange (false) || ! canvas.isValid() || canvas.getWidth() != w || canvas.getHeight() != h)
        canvas = juce::Image (juce::Image::ARGB, w, h, true, juce::NativeImageType());

    const auto current = style.get();
    {
        // A translucent background leaves fading traces of the earlier frames.
        juce::Graphics g (canvas);
        g.setColour (current.graphBackground);
        g.fillRect (0, 0, w, h);
    }
    renderedScenes.draw (canvas, mode.load(), ring, current);

    // The stage shows the picture's first row at the bottom.
    CrtPostEffect::copyUpsideDown (canvas, picture);
    effect.draw (picture, frame.get());
    frameRendered();
}
} // namespace zyo
