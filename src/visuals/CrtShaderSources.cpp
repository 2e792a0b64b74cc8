/*
 * Holds the GLSL text of a screen effect and works out which "#version" line goes with it. A
 * driver's version string goes through parseGLVersion, the two numbers go to versionLineFor, and
 * its result has to stand in front of both shader texts before they are compiled. The functions
 * keep no state.
 */
#include "visuals/CrtShaderSources.h"

#include "services/ExternalText.h"

#include <cstring>

namespace zyo::crt
{
namespace
{
// Positions go out as clip coordinates with no matrix applied, so the quad's corners must already
// run from -1 to 1 to cover the viewport.
constexpr const char* kVertex = R"GLSL(
in vec2 aPos;
in vec2 aTexCoords;
out vec2 TexCoords;

void main()
{
    TexCoords = aTexCoords;
    gl_Position = vec4 (aPos, 0.0, 1.0);
}
)GLSL";

// A small curved CRT set into the panel: pincushion, colour split, glow, scanlines, vignette,
// then a thin recessed border with a soft shadow, and the panel's own background outside.
constexpr const char* kFragment = R"GLSL(
in vec2 TexCoords;
out vec4 FragColor;

uniform float pincushionPower;
uniform sampler2D sceneTexture;
uniform float vignetteStrength;
uniform float vignettePower;
uniform vec3 backgroundColor;
uniform vec3 gradientColor1;
uniform vec3 gradientColor2;
uniform bool hasGradient;
uniform float componentYPos;
uniform float componentHeight;
uniform float parentHeight;
uniform float time;

const float scanlineIntensity = 0.15;
const float scanlineFrequency = 400.0;
const float chromaticAberration = 0.002;
const float phosphorGlow = 0.12;
const float borderWidth = 0.003;
const float shadowWidth = 0.008;
const vec3 shadowColor = vec3 (0.1, 0.1, 0.1);

void main()
{
    vec2 c = TexCoords - vec2 (0.5, 0.5);
    vec2 p = c * (1.0 + pincushionPower * dot (c, c)) + vec2 (0.5, 0.5);

    // The texture's v runs upwards, the panel's gradient downwards.
    vec3 bg = backgroundColor;
    if (hasGradient)
    {
        float f = clamp ((componentYPos + (1.0 - TexCoords.y) * componentHeight) / parentHeight, 0.0, 1.0);
        bg = gradientColor1 * (1.0 - f) + gradientColor2 * f;
    }

    bool onScreen = p.x >= borderWidth && p.x <= 1.0 - borderWidth
                 && p.y >= borderWidth && p.y <= 1.0 - borderWidth;

    vec4 content = vec4 (0.0);
    if (p.x >= 0.0 && p.x <= 1.0 && p.y >= 0.0 && p.y <= 1.0)
    {
        vec2 q = clamp ((p - borderWidth) / (1.0 - 2.0 * borderWidth), 0.0, 1.0);
        vec3 colour;
        colour.r = texture (sceneTexture, q + vec2 (chromaticAberration, 0.0)).r;
        colour.g = texture (sceneTexture, q).g;
        colour.b = texture (sceneTexture, q - vec2 (chromaticAberration, 0.0)).b;

        float luminance = dot (colour, vec3 (0.299, 0.587, 0.114));
        if (luminance > 0.5)
            colour += colour * phosphorGlow * (luminance - 0.5);

        float s = pow (sin (q.y * scanlineFrequency) * 0.5 + 0.5, 1.5);
        colour *= 1.0 - scanlineIntensity * (1.0 - s);

        float d = length (2.0 * c);
        colour *= clamp (1.0 - vignetteStrength * pow (d, vignettePower), 0.0, 1.0);
        content = vec4 (colour, 1.0);
    }

    vec2 outside = max (vec2 (borderWidth) - p, vec2 (0.0)) + max (p - vec2 (1.0 - borderWidth), vec2 (0.0));
    float distanceFromScreen = length (outside);

    if (onScreen)
    {
        FragColor = content;
    }
    else if (distanceFromScreen < shadowWidth)
    {
        float w = pow (1.0 - distanceFromScreen / shadowWidth, 0.5);
        FragColor = vec4 (bg * (1.0 - w) + shadowColor * w, 1.0);
    }
    else
    {
        FragColor = vec4 (bg, 1.0);
    }
}
)GLSL";
} // namespace

const char* vertexSource() noexcept
{
    return kVertex;
}

// With hasGradient set, parentHeight must be above zero because the gradient position is divided
// by it. For a view at y 50, 100 high in a parent of 200, the position runs from 0.25 at the top
// to 0.75 at the bottom. With pincushionPower 0.1 a corner moves from 1.0 to 1.025 on both axes,
// about 0.04 beyond the border, so it shows plain background.
const char* fragmentSource() noexcept
{
    return kFragment;
}

juce::String versionLineFor (int major, int minor)
{
    // The minor number counts only for major 3: 3.1 gives 110, while 3.2 and 4.0 give 150. The {0,
    // 0} of a failed parse falls to 110.
    const auto modern = major > 3 || (major == 3 && minor >= 2);
    return modern ? "#version 150" : "#version 110";
}

std::pair<int, int> parseGLVersion (const char* versionString)
{
    // Tested before std::strlen, which must not be given a null pointer.
    if (versionString == nullptr)
        return { 0, 0 };

    // OpenGL ES drivers put a prefix before the numbers ("OpenGL ES 3.2 ...").
    auto text = ExternalText::fromBytes (versionString, std::strlen (versionString)).trimStart();
    const auto firstDigit = text.indexOfAnyOf ("0123456789");
    if (firstDigit < 0)
        return { 0, 0 };

    text = text.substring (firstDigit);
    // getIntValue stops at the first character that is not a digit, so "4.5 (Core Profile)" gives
    // 4 here and, read again after the first dot, 5 as the minor.
    const auto major = text.getIntValue();
    const auto dot = text.indexOfChar ('.');
    // The text starts with a digit, so the dot is never at 0; -1 means there is none and the minor
    // becomes 0.
    const auto minor = dot > 0 ? text.substring (dot + 1).getIntValue() : 0;
    return { major, minor };
}
} // namespace zyo::crt
