/*
 * Paints a rotary knob from a Geometry that getGeometry derives from the value, the size and the
 * style: a track arc, a value arc up to the current proportion, a shaded body, a rim lit on hover
 * or drag, and a pointer with a shadow and a highlight. A hover or drag tint and an optional
 * dashed focus ring are drawn last, over the rest.
 */
#include "ui/widgets/Rotary3DKnob.h"

#include "ui/theme/ColourRules.h"

namespace ui_core
{
namespace
{
    constexpr float quarterTurn = juce::MathConstants<float>::halfPi;

    // ff808080 darkened by 0.3: each channel times 1 / 1.3, truncated.
    const juce::Colour fallbackTrackColour { 0xff626262 };

    juce::Path circle (juce::Point<float> centre, float radius)
    {
        juce::Path p;
        p.addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
        return p;
    }

    void fillWithGradient (juce::Graphics& g, const juce::Path& area, juce::Colour from, juce::Point<float> start, juce::Colour to, juce::Point<float> end)
    {
        g.setGradientFill (juce::ColourGradient (from, start, to, end, false));
        g.fillPath (area);
    }
} // namespace

Rotary3DKnob::Rotary3DKnob()
    : PointerFeedbackSlider (RotaryHorizontalVerticalDrag)
{
}

void Rotary3DKnob::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    repaint();
}

Rotary3DKnob::Geometry Rotary3DKnob::getGeometry() const
{
    Geometry geometry;
    const auto minimum = getMinimum();
    const auto maximum = getMaximum();
    // The value's share of the range, clamped: range 0 to 100 with value 25 gives 0.25; an empty
    // or inverted range gives 0.
    geometry.proportion = maximum <= minimum ? 0.0 : juce::jlimit (0.0, 1.0, (getValue() - minimum) / (maximum - minimum));
    const auto p = static_cast<float> (geometry.proportion);

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto m = juce::jmin (w, h);
    // Knobs with a shorter side of 60 or less get a thinner rim and a narrower pointer.
    const bool small = m <= 60.0f;

    geometry.centre = { w / 2.0f, h / 2.0f };
    // The body is 72% of the shorter side: 40 gives a radius of 14.4.
    geometry.bodyRadius = 0.72f * m / 2.0f;
    // Pulled in by half the arc thickness so the stroke stays inside the bounds: side 40 and
    // thickness 3 give 18.5.
    geometry.arcRadius = m / 2.0f - style.arcThickness / 2.0f;
    // The arcs and the pointer angle are all shifted by the same quarter turn, so the pointer tip
    // lines up with the end of the value arc.
    geometry.arcStart = style.startAngle + quarterTurn;
    geometry.arcEnd = style.endAngle + quarterTurn;
    geometry.valueArcEnd = geometry.arcStart + (geometry.arcEnd - geometry.arcStart) * p;
    geometry.rimThickness = small ? 0.8f : 1.0f;

    const auto k = (small ? 1.5f : 2.0f) * style.pointerWidth;
    // A style width of 2 on a small knob gives k = 3, then min(bodyRadius / 2, 3); any k below 2
    // becomes 2.
    geometry.pointerWidth = k < 2.0f ? 2.0f : juce::jmin (geometry.bodyRadius / 2.0f, k);
    geometry.pointerAngle = style.startAngle + (style.endAngle - style.startAngle) * p + quarterTurn;
    return geometry;
}

juce::Path Rotary3DKnob::pointerPath (const Geometry& geometry) const
{
    const auto c = geometry.centre;
    const auto r = geometry.bodyRadius;
    const auto d = geometry.pointerWidth;

    juce::Path pointer;
    // Upright bar from 0.92 to 0.30 of the body radius above the centre, with fully rounded ends,
    // then turned about the centre.
    pointer.addRoundedRectangle (c.x - d / 2.0f, c.y - 0.92f * r, d, 0.62f * r, d / 2.0f);
    pointer.applyTransform (juce::AffineTransform::rotation (geometry.pointerAngle, c.x, c.y));
    return pointer;
}

void Rotary3DKnob::paint (juce::Graphics& g)
{
    const auto geometry = getGeometry();
    const auto c = geometry.centre;
    const auto r = geometry.bodyRadius;
    const juce::PathStrokeType arcStroke (style.arcThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (c.x, c.y, geometry.arcRadius, geometry.arcRadius, 0.0f, geometry.arcStart, geometry.arcEnd, true);
    // A fully transparent track colour falls back to the fixed grey.
    g.setColour (style.trackColour.getAlpha() != 0 ? style.trackColour : fallbackTrackColour);
    g.strokePath (track, arcStroke);

    juce::Path valueArc;
    valueArc.addCentredArc (c.x, c.y, geometry.arcRadius, geometry.arcRadius, 0.0f, geometry.arcStart, geometry.valueArcEnd, true);
    // A fully transparent value-arc colour uses the pointer colour instead.
    g.setColour (style.valueArcColour.getAlpha() != 0 ? style.valueArcColour : style.pointerColour);
    g.strokePath (valueArc, arcStroke);

    const auto body = circle (c, r);
    g.setColour (style.bodyColour);
    g.fillPath (body);
    // Two faint gradients over the flat body: darker toward the bottom and lighter toward the top.
    fillWithGradient (g, body, juce::Colour (0x14000000), { c.x, c.y + 0.6f * r }, juce::Colour (0x00000000), { c.x, c.y - 0.3f * r });
    fillWithGradient (g, body, juce::Colour (0x0fffffff), { c.x, c.y - 0.7f * r }, juce::Colour (0x00ffffff), { c.x, c.y + 0.2f * r });

    const auto e = geometry.rimThickness;
    const bool lit = isHovered() || isDragging();
    juce::Path rim;
    // Inset by half the rim thickness so the stroke stays within the body's circle.
    rim.addEllipse (c.x - r + e / 2.0f, c.y - r + e / 2.0f, 2.0f * r - e, 2.0f * r - e);
    g.setGradientFill (juce::ColourGradient (withOpacity (juce::Colours::white, lit ? 0.2f : 0.12f), { c.x - r / 2.0f, c.y - 0.6f * r }, juce::Colour (0x00ffffff), { c.x + 0.6f * r, c.y + r / 2.0f }, false));
    g.strokePath (rim, juce::PathStrokeType (e));

    // A disabled knob shows no pointer.
    if (isEnabled())
    {
        const auto pointer = pointerPath (geometry);
        g.setColour (juce::Colour (0x2e000000));
        // The shadow copy is offset down and right, the highlight copy after the pointer up and
        // left.
        g.fillPath (pointer, juce::AffineTransform::translation (0.5f, 0.8f));
        g.setColour (style.pointerColour);
        g.fillPath (pointer);
        g.setColour (juce::Colour (0x26ffffff));
        g.fillPath (pointer, juce::AffineTransform::translation (-0.5f, -0.5f));
    }

    if (isDragging() || isHovered())
    {
        // Drag brightens more than hover, alpha 15 against 10.
        g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (isDragging() ? 15 : 10)));
        g.fillPath (body);
    }

    if (style.showFocusOutline && hasKeyboardFocus (true))
    {
        juce::Path ring;
        ring.addEllipse (c.x - r - 3.0f, c.y - r - 3.0f, 2.0f * r + 6.0f, 2.0f * r + 6.0f);
        const float dashes[] { 4.0f, 4.0f };
        juce::Path dashed;
        // Dashes of 4 and gaps of 4 along a ring 3 pixels outside the body.
        juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createDashedStroke (dashed, ring, dashes, 2);
        g.setColour (style.pointerColour.withAlpha (static_cast<juce::uint8> (0x99)));
        g.strokePath (dashed, juce::PathStrokeType (1.5f));
    }
}

} // namespace ui_core
