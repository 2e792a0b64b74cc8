/*
 * Shows a finished picture through the CRT shader. create builds the program, then its uniforms,
 * texture and quad, and stops at the first shader failure; isReady then stays false and draw does
 * no more than clear. Each draw uploads the image afresh, sets the uniforms and draws the quad,
 * and release deletes the GL objects so that create can start again. All of this needs the view's
 * context current, except copyUpsideDown, which only moves memory and prepares the picture for
 * draw.
 */
#include "visuals/CrtPostEffect.h"

#include "visuals/CrtShaderSources.h"

#include <cstring>

namespace zyo
{
using namespace juce::gl;

namespace
{
// Position (x, y) then texture coordinate (u, v), as a triangle strip. v = 1 is the top of the
// view, while the image's first row lands at v = 0: views draw their picture upside down.
constexpr GLfloat kQuad[16] = {
    -1.0f, 1.0f,  0.0f, 1.0f,
    -1.0f, -1.0f, 0.0f, 0.0f,
    1.0f,  1.0f,  1.0f, 1.0f,
    1.0f,  -1.0f, 1.0f, 0.0f,
};

// 16 bytes per vertex: two floats of position, then two of texture coordinate.
constexpr GLsizei kVertexStride = 4 * sizeof (GLfloat);

// Scales each byte to 0..1, so 51 becomes 0.2, and drops the alpha. A holder that was not made is
// skipped.
void setColour3 (const std::unique_ptr<juce::OpenGLShaderProgram::Uniform>& uniform, juce::Colour c)
{
    if (uniform != nullptr)
        uniform->set (c.getRed() / 255.0f, c.getGreen() / 255.0f, c.getBlue() / 255.0f);
}

void setFloat (const std::unique_ptr<juce::OpenGLShaderProgram::Uniform>& uniform, float value)
{
    if (uniform != nullptr)
        uniform->set (value);
}
} // namespace

// The version line is left out because it depends on the context, which exists only by the time
// create runs.
CrtPostEffect::ShaderTexts CrtPostEffect::standardTexts()
{
    return { crt::vertexSource(), crt::fragmentSource() };
}

CrtPostEffect::CrtPostEffect() : CrtPostEffect (standardTexts()) {}

CrtPostEffect::CrtPostEffect (ShaderTexts shaderTexts) : texts (std::move (shaderTexts)) {}

// The views release the stage on their render thread (context closing) before they go.
CrtPostEffect::~CrtPostEffect() = default;

void CrtPostEffect::log (const juce::String& text) const
{
    juce::Logger::outputDebugString (logPrefix + ": " + text);
}

void CrtPostEffect::resetProgram()
{
    // The holder's destructor deletes the GL program when it has one.
    program.reset();
}

// A holder keeps a location that has meaning only within its own program, so the holders go
// whenever the program does. This also turns isReady false.
void CrtPostEffect::resetUniforms()
{
    for (auto* u : { &pincushionPower, &sceneTexture, &vignetteStrength, &vignettePower, &backgroundColor,
                     &gradientColor1, &gradientColor2, &hasGradient, &componentYPos, &componentHeight,
                     &parentHeight, &time })
        u->reset();
}

// Needs program to exist and text to carry its version line already. The error log is written on
// each failure, the source only when logSources is set; false makes create stop.
bool CrtPostEffect::compileShader (const juce::String& text, juce::uint32 type)
{
    const auto isVertex = type == GL_VERTEX_SHADER;
    const juce::String kind = isVertex ? "vertex" : "fragment";

    log ("Attempting to compile " + kind + " shader...");
    if (program->addShader (text, (GLenum) type))
    {
        log ((isVertex ? "Vertex" : "Fragment") + juce::String (" shader compiled successfully"));
        return true;
    }

    log (kind.toUpperCase() + " SHADER COMPILATION FAILED!");
    const juce::String title = isVertex ? "Vertex" : "Fragment";
    if (logSources)
    {
        juce::Logger::outputDebugString (title + " shader source:");
        juce::Logger::outputDebugString (text);
    }
    juce::Logger::outputDebugString (title + " shader error log: " + program->getLastError());
    return false;
}

// May run again for a new context, so it first drops what the last one left. After an early return
// program is set but the uniforms are null, and isReady relies on that.
void CrtPostEffect::create (juce::OpenGLContext& context, const juce::String& prefix, bool shouldLogSources)
{
    logPrefix = prefix;
    logSources = shouldLogSources;

    // Names left from an earlier context died with it.
    resetProgram();
    resetUniforms();
    texture = vertexArray = vertexBuffer = 0;
    program = std::make_unique<juce::OpenGLShaderProgram> (context);

    const auto version = crt::parseGLVersion (reinterpret_cast<const char*> (glGetString (GL_VERSION)));
    // GLSL wants the version directive ahead of any other code, so it is put in front of both
    // texts. Their leading line break ends the directive.
    const auto versionLine = crt::versionLineFor (version.first, version.second);

    if (! compileShader (versionLine + texts.vertex, GL_VERTEX_SHADER))
        return;
    if (! compileShader (versionLine + texts.fragment, GL_FRAGMENT_SHADER))
        return;

    // Attribute locations take effect only at link time, so they are bound before link(). 0 and 1
    // must match the glVertexAttribPointer calls below, or the quad would feed the wrong inputs.
    const auto programId = program->getProgramID();
    glBindAttribLocation (programId, 0, "aPos");
    glBindAttribLocation (programId, 1, "aTexCoords");

    log ("Attempting to link shader program...");
    if (! program->link())
    {
        log ("SHADER PROGRAM LINKING FAILED!");
        juce::Logger::outputDebugString ("Linking error log: " + program->getLastError());
        return;
    }
    log ("Shader program linked successfully");

    // Run only after a successful link, since uniform locations do not exist before it.
    auto makeUniform = [this] (std::unique_ptr<Uniform>& holder, const char* name)
    { holder = std::make_unique<Uniform> (*program, name); };

    makeUniform (pincushionPower, "pincushionPower");
    makeUniform (sceneTexture, "sceneTexture");
    makeUniform (vignetteStrength, "vignetteStrength");
    makeUniform (vignettePower, "vignettePower");
    makeUniform (backgroundColor, "backgroundColor");
    makeUniform (gradientColor1, "gradientColor1");
    makeUniform (gradientColor2, "gradientColor2");
    makeUniform (hasGradient, "hasGradient");
    makeUniform (componentYPos, "componentYPos");
    makeUniform (componentHeight, "componentHeight");
    makeUniform (parentHeight, "parentHeight");
    makeUniform (time, "time");

    glGenTextures (1, &texture);
    glBindTexture (GL_TEXTURE_2D, texture);
    // GL's default minifying filter expects mipmaps. draw uploads level 0 alone, so with the
    // default the texture would be incomplete and could not be sampled properly.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from mixing in pixels of the opposite edge at the picture's
    // border.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture (GL_TEXTURE_2D, 0);

    glGenVertexArrays (1, &vertexArray);
    glGenBuffers (1, &vertexBuffer);
    // The vertex array records the attribute setup that follows, so draw needs to bind nothing
    // else for the quad. The buffer must be bound before the pointer calls, because each of them
    // captures the buffer bound at that moment.
    glBindVertexArray (vertexArray);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, sizeof (kQuad), kQuad, GL_STATIC_DRAW);
    glEnableVertexAttribArray (0);
    glVertexAttribPointer (0, 2, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
    glEnableVertexAttribArray (1);
    // The texture coordinate starts 8 bytes into each vertex, after the two position floats.
    glVertexAttribPointer (1, 2, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<const void*> (2 * sizeof (GLfloat)));
    glBindVertexArray (0);
    glBindBuffer (GL_ARRAY_BUFFER, 0);

    startTime = juce::Time::getMillisecondCounterHiRes() * 0.001;
}

bool CrtPostEffect::isReady() const noexcept
{
    // program alone proves little, as it is also set after a failed compile. pincushionPower is
    // made only after the link, so it stands for a usable program.
    return program != nullptr && pincushionPower != nullptr && texture != 0 && vertexArray != 0;
}

// Uses none of this class's GL objects, so it works even when create has failed.
void CrtPostEffect::clear (const CrtViewFrame& frame)
{
    const auto c = frame.background;
    glClearColor (c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CrtPostEffect::draw (const juce::Image& image, const CrtViewFrame& frame, bool clearFirst)
{
    // Cleared before the checks below, so a stage that cannot draw still shows the background.
    if (clearFirst)
        clear (frame);

    if (! isReady() || ! image.isValid() || image.getFormat() != juce::Image::ARGB)
        return;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    glBindTexture (GL_TEXTURE_2D, texture);
    // Rows are uploaded as the image stores them; a padded stride is told to the driver.
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    // GL counts the row length in pixels, not bytes: a stride of 1664 bytes at 4 bytes per pixel
    // gives 416, even if the image is 400 wide.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, pixels.lineStride / pixels.pixelStride);
    // The texture is specified anew on each call, so the image may change size between frames.
    // GL_BGRA matches the byte order of an ARGB pixel on a little-endian machine, which is why
    // other formats are turned away above.
    glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data);
    // Unpack state belongs to the context, so it is put back for later uploads by other code.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture (GL_TEXTURE_2D, 0);

    // Uniform values go to the program in use, so this must come before the setters.
    program->use();

    setFloat (pincushionPower, kPincushionPower);
    // A sampler takes the number of a texture unit, not a texture name; 0 pairs with GL_TEXTURE0
    // below.
    if (sceneTexture != nullptr)
        sceneTexture->set ((GLint) 0);
    setFloat (vignetteStrength, kVignetteStrength);
    setFloat (vignettePower, kVignettePower);
    setColour3 (backgroundColor, frame.background);
    setColour3 (gradientColor1, frame.hasGradient ? frame.gradientColour1 : frame.background);
    setColour3 (gradientColor2, frame.hasGradient ? frame.gradientColour2 : frame.background);
    setFloat (hasGradient, frame.hasGradient ? 1.0f : 0.0f);
    setFloat (componentYPos, frame.componentYPos);
    setFloat (componentHeight, frame.componentHeight);
    setFloat (parentHeight, frame.parentHeight);
    // Subtracted as double before the cast, since a large float is coarse: at 1,000,000 seconds
    // its steps are 0.0625.
    setFloat (time, (float) (juce::Time::getMillisecondCounterHiRes() * 0.001 - startTime));

    glActiveTexture (GL_TEXTURE0);
    glBindTexture (GL_TEXTURE_2D, texture);
    glBindVertexArray (vertexArray);
    glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray (0);
    glBindTexture (GL_TEXTURE_2D, 0);
}

// Row y goes to row h - 1 - y, so with h = 300 row 0 lands in row 299. upright must be ARGB too,
// as its pixel size sets the bytes copied, and the two must not share pixels, or rows would be
// overwritten before they are read.
void CrtPostEffect::copyUpsideDown (const juce::Image& upright, juce::Image& picture)
{
    const auto w = upright.getWidth(), h = upright.getHeight();
    if (! picture.isValid() || picture.getWidth() != w || picture.getHeight() != h || picture.getFormat() != juce::Image::ARGB)
        picture = juce::Image (juce::Image::ARGB, w, h, false, juce::NativeImageType());

    const juce::Image::BitmapData source (upright, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (picture, juce::Image::BitmapData::writeOnly);
    // Counts the pixels without row padding, because the two images may have different strides.
    const auto rowBytes = (size_t) w * (size_t) source.pixelStride;
    for (int y = 0; y < h; ++y)
        std::memcpy (target.getLinePointer (h - 1 - y), source.getLinePointer (y), rowBytes);
}

void CrtPostEffect::release()
{
    resetProgram();
    resetUniforms();

    if (texture != 0)
        glDeleteTextures (1, &texture);
    if (vertexArray != 0)
        glDeleteVertexArrays (1, &vertexArray);
    if (vertexBuffer != 0)
        glDeleteBuffers (1, &vertexBuffer);

    // Zeroed so that a second release does not delete names GL may have given out again.
    texture = 0;
    vertexArray = 0;
    vertexBuffer = 0;
}
} // namespace zyo
