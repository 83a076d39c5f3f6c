/*
 * Draws a vertical bar filled upwards from the bottom of an inset area to the slider's value, with
 * a handle line at the fill's top, an outline, an optional focus frame and a label. innerArea,
 * kept by setStyle and resized, feeds getGeometry, and paint draws its rectangles in the order
 * track, fill, handle, outline, focus frame, label. Colours follow the state: disabled first, then
 * dragging, then hovering.
 */
#include "ui/widgets/VerticalSlider.h"

#include "ui/theme/ColourRules.h"

namespace ui_core
{
namespace
{
    // The state colour: drag beats hover when set (alpha not 0), else the normal one.
    juce::Colour byState (bool dragging, bool hovered, juce::Colour drag, juce::Colour hover, juce::Colour normal)
    {
        if (dragging && drag.getAlpha() != 0)
            return drag;
        if (hovered && hover.getAlpha() != 0)
            return hover;
        return normal;
    }
} // namespace

VerticalSlider::VerticalSlider()
    : PointerFeedbackSlider (LinearVertical)
{
}

void VerticalSlider::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    updateInnerArea();
    repaint();
}

void VerticalSlider::setLabel (const juce::String& label)
{
    if (label == style.label)
        return;

    style.label = label;
    repaint();
}

void VerticalSlider::resized()
{
    updateInnerArea();
    juce::Slider::resized();
}

void VerticalSlider::updateInnerArea()
{
    const int inset = style.inset;
    // A 40 x 200 slider with inset 3 gets {3, 3, 34, 194}; an inset over half a side gives that
    // side 0.
    innerArea = { inset, inset, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight() - 2 * inset) };
}

VerticalSlider::Geometry VerticalSlider::getGeometry() const
{
    Geometry geometry;
    // A floor on the span keeps min == max from dividing by zero; range 0..10 at value 2.5 gives
    // 0.25.
    const auto span = juce::jmax (getMaximum() - getMinimum(), 1.0e-12);
    geometry.proportion = juce::jlimit (0.0, 1.0, (getValue() - getMinimum()) / span);

    const auto inner = innerArea.toFloat();
    geometry.inner = inner;

    const auto fillHeight = static_cast<float> (geometry.proportion) * inner.getHeight();
    // With inner y 3 and height 194, proportion 0.25 fills 48.5 up from 197, so the fill's top is
    // 148.5.
    const auto top = inner.getBottom() - fillHeight;
    geometry.fill = { inner.getX(), top, inner.getWidth(), juce::jmax (fillHeight, 0.0f) };

    // The handle stays inside the inner area; an area thinner than the handle centres it.
    const auto thickness = juce::jmax (style.handleThickness, 1.0f);
    const auto highest = inner.getY() + thickness / 2.0f;
    const auto lowest = inner.getBottom() - thickness / 2.0f;
    // Thickness 4 in that area clamps the centre to 5..195: at the maximum, top 3 becomes 5 and
    // the handle spans 3..7.
    const auto y = highest <= lowest ? juce::jlimit (highest, lowest, top) : inner.getCentreY();
    geometry.handle = { inner.getX(), y - thickness / 2.0f, inner.getWidth(), thickness };
    return geometry;
}

juce::Colour VerticalSlider::outlineColour() const
{
    if (! isEnabled())
        return style.outlineDisabledColour;
    // Hover counts only while not dragging, so a drag with a transparent drag colour shows the
    // normal colour, not the hover one.
    return byState (isDragging(), isHovered() && ! isDragging(), style.outlineDragColour, style.outlineHoverColour, style.outlineColour);
}

juce::Colour VerticalSlider::fillColour() const
{
    if (! isEnabled())
        return style.fillDisabledColour;
    return byState (isDragging(), isHovered() && ! isDragging(), style.fillDragColour, style.fillHoverColour, style.fillColour);
}

void VerticalSlider::paint (juce::Graphics& g)
{
    const auto geometry = getGeometry();
    const auto outline = outlineColour();
    const auto fill = fillColour();

    if (style.trackColour.getAlpha() != 0)
    {
        g.setColour (style.trackColour);
        g.fillRect (geometry.inner);
    }

    if (fill.getAlpha() != 0)
    {
        g.setColour (fill);
        g.fillRect (geometry.fill);
    }

    const auto mix = juce::jlimit (0.0f, 1.0f, style.handleMix);
    // The handle is the outline colour blended towards the fill by mix, at the outline's alpha
    // scaled by up to 2.
    const auto opacity = outline.getFloatAlpha() * juce::jlimit (0.0f, 2.0f, style.handleOpacityScale);
    g.setColour (withOpacity (outline.interpolatedWith (fill, mix), opacity));
    g.fillRect (geometry.handle);

    if (outline.getAlpha() != 0)
    {
        g.setColour (outline);
        g.drawRect (geometry.inner, style.outlineThickness);
    }

    if (style.showFocusOutline && hasKeyboardFocus (true))
    {
        g.setColour (style.focusColour);
        g.drawRect (getLocalBounds().toFloat(), 1.0f);
    }

    if (style.label.isNotEmpty())
    {
        // Unlike byState, this neither skips transparent colours nor checks whether the slider is
        // enabled.
        const auto labelColour = isDragging() ? style.labelDragColour : (isHovered() ? style.labelHoverColour : style.labelColour);
        g.setColour (labelColour);
        g.setFont (juce::Font (10.0f));
        const auto area = juce::Rectangle<float> (geometry.inner.getX(), geometry.inner.getY() + static_cast<float> (style.labelOffset), geometry.inner.getWidth(), 14.0f);
        g.drawText (style.label, area, juce::Justification::centredTop, false);
    }
}

} // namespace ui_core
