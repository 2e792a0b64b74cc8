/*
 * Keeps the vector drawing of two overlapping envelopes as SVG text and hands out one shared copy
 * by reference.
 */
#include "panels/DualSlopeDiagram.h"

namespace zyo
{
const juce::String& getDualSlopeDiagramSvg()
{
    // The function-local static is built on the first call and lives until the program ends, so
    // callers may keep the reference. The text starts right after the opening parenthesis because
    // an XML declaration must be the very first thing in the document. Shapes pass through two
    // transforms but the labels only through the outer one: the outline's x of 254.7 becomes 254.7
    // * 0.829764 = 211.3, then 211.3 * 0.936871 + 31.7 = 229.7 in the view box. A label moved to
    // match a shape must therefore use the shape's coordinates after the inner scale.
    static const juce::String svg (R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="100%" height="100%" viewBox="0 0 492 268">
  <g id="layer1" transform="matrix(0.936871,0,0,0.936871,31.699058,5.886763)">
    <g id="outline" transform="scale(0.829764,1.000556)">
      <polyline id="envelopes" fill="none" stroke="#000000" stroke-width="2" stroke-linejoin="round"
                points="0,268.9 116,118.9 137.2,30.5 254.7,30.5 360.9,180.8 478.6,180.8 591.3,268.9"/>
    </g>
    <g id="env1Supp" transform="scale(0.829764,1.000556)">
      <polyline fill="none" stroke="#000000" stroke-width="2" stroke-dasharray="8,6"
                points="116,118.6 235.7,118.6 254.7,118.6 254.7,268.9"/>
    </g>
    <g id="env2Supp" transform="scale(0.829764,1.000556)">
      <polyline fill="none" stroke="#000000" stroke-width="2" stroke-dasharray="8,6"
                points="137.2,268.9 137.2,180.7 408.8,180.7"/>
    </g>
    <g id="L1Height" transform="scale(0.829764,1.000556)">
      <line x1="235.7" y1="130.6" x2="235.7" y2="256.9" stroke="#000000" stroke-width="1"/>
      <polygon points="235.7,118.6 229.7,130.6 241.7,130.6" fill="#000000" stroke="#000000" stroke-width="2"/>
      <polygon points="235.7,268.9 229.7,256.9 241.7,256.9" fill="#000000" stroke="#000000" stroke-width="2"/>
    </g>
    <g id="L2Height" transform="scale(0.829764,1.000556)">
      <line x1="408.8" y1="194.3" x2="408.8" y2="257" stroke="#000000" stroke-width="1"/>
      <polygon points="408.8,182.3 402.8,194.3 414.8,194.3" fill="#000000" stroke="#000000" stroke-width="2"/>
      <polygon points="408.8,269 402.8,257 414.8,257" fill="#000000" stroke="#000000" stroke-width="2"/>
    </g>
    <g id="labels">
      <text x="24" y="214" style="font-size:32px;font-family:Arial" fill="#000000">R1</text>
      <text x="56" y="86" style="font-size:32px;font-family:Arial" fill="#000000">R2</text>
      <text x="140" y="22" style="font-size:32px;font-family:Arial" fill="#000000">H1</text>
      <text x="222" y="92" style="font-size:32px;font-family:Arial" fill="#000000">F1</text>
      <text x="203" y="214" style="font-size:32px;font-family:Arial" fill="#000000">L1</text>
      <text x="312" y="168" style="font-size:32px;font-family:Arial" fill="#000000">H2</text>
      <text x="432" y="214" style="font-size:32px;font-family:Arial" fill="#000000">F2</text>
      <text x="346" y="246" style="font-size:32px;font-family:Arial" fill="#000000">L2</text>
    </g>
  </g>
</svg>
)svg");
    return svg;
}
} // namespace zyo
