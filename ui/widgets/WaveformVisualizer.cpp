/*
 * Draws the curve view and keeps its repaints small. plotArea, the local bounds less the style's
 * paddings, frames every drawn part: the coarse grid, the snap grid, the curve stored as 0..1
 * heights, the crosshair and brush circle, then the rubber band, painted in that order, with the
 * optional SplineAnchorCollection child, created and destroyed by setAnchorMode, drawn above.
 * Setters such as setCurve, setMarquee and setInputLevel return early when nothing changes; cursor
 * setters repaint the area the cursor covered before and after, and level changes repaint only the
 * gradient bands that differ. Mouse events go by name to one receiver.
 */
#include "ui/widgets/WaveformVisualizer.h"

#include "ui/theme/ColourRules.h"

#include <cmath>

namespace ui_core
{
namespace
{
    // A curve height as drawn: clamped to the plot, the centre line when it is not a number.
    float drawnHeight (float v) noexcept
    {
        return std::isnan (v) ? 0.5f : juce::jlimit (0.0f, 1.0f, v);
    }

    // Maps a curve y of -1..1 to a height of 0..1: -1 gives 0, 0 gives 0.5, 1 gives 1; values
    // beyond stay beyond until drawing clamps them.
    float heightOf (double y) noexcept
    {
        return static_cast<float> ((y + 1.0) / 2.0);
    }

    // NaN never equals itself, so without the second test a curve holding NaN would count as
    // changed on every setCurve.
    bool sameValue (float a, float b) noexcept
    {
        return a == b || (std::isnan (a) && std::isnan (b));
    }

    juce::Colour snapLineColour (const WaveformVisualizer::Style& style, WaveformVisualizer::SnapLine::Kind kind)
    {
        using Kind = WaveformVisualizer::SnapLine::Kind;
        switch (kind)
        {
            case Kind::border:
                return withOpacity (style.snapBorderLineColour, style.snapBorderLineOpacity);
            case Kind::centre:
                return withOpacity (style.snapCentreLineColour, style.snapCentreLineOpacity);
            case Kind::plain:
                // Plain falls out of the switch to the ordinary snap-line colour.
                break;
        }
        return withOpacity (style.snapLineColour, style.snapLineOpacity);
    }

    // The gradient arrives by value, so the caller's copy keeps its colours.
    juce::ColourGradient withEveryColourAt (juce::ColourGradient gradient, float opacity)
    {
        for (int i = 0; i < gradient.getNumColours(); ++i)
            gradient.setColour (i, withOpacity (gradient.getColour (i), opacity));
        return gradient;
    }
} // namespace

std::vector<WaveformVisualizer::SnapLine> WaveformVisualizer::snapGridLines (double spacing)
{
    std::vector<SnapLine> lines;
    // The negated test also rejects a NaN spacing.
    if (! (spacing > 0.0))
        return lines;

    // t is advanced by repeated addition, so the last line of 0.1 lies just below 1 and is still a border.
    for (double t = 0.0; t <= 1.0 && static_cast<int> (lines.size()) < maxSnapLinesPerDirection; t += spacing)
    {
        // Spacing 0.25 gives t 0 border, 0.25 plain, 0.5 centre, 0.75 plain and 1 border; the
        // 100-line cap means spacing 0.001 stops near t 0.099.
        auto kind = SnapLine::Kind::plain;
        // The 0.001 tolerance absorbs the error the additions build up.
        if (std::abs (t) < 0.001 || std::abs (t - 1.0) < 0.001)
            kind = SnapLine::Kind::border;
        else if (std::abs (t - 0.5) < 0.001)
            kind = SnapLine::Kind::centre;
        lines.push_back ({ t, kind });
    }
    return lines;
}

SplineAnchor::Style WaveformVisualizer::anchorStyleOf (const Style& s)
{
    return { s.anchorFillColour, s.anchorOutlineColour, s.anchorRadius, s.anchorOutlineThickness, s.anchorHitRadius, s.anchorHighlightColour, s.anchorHighlightOpacity, s.anchorHighlightRadius };
}

WaveformVisualizer::WaveformVisualizer()
{
    // setStyle returns early for a style equal to the default one, so the default style's opacity
    // is set here.
    updateOpacity();
}

WaveformVisualizer::~WaveformVisualizer()
{
    // Removes the handle layer from the children and destroys it before the members are destroyed.
    setAnchorMode (anchorsHidden);
}

void WaveformVisualizer::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    // A missing layer gets the style when setAnchorMode creates it.
    if (anchorCollection != nullptr)
        anchorCollection->setStyle (anchorStyleOf (style));
    // Paddings may have changed, which moves the plot and the handles.
    updatePlotArea();
    updateOpacity();
    repaint();
}

void WaveformVisualizer::updateOpacity()
{
    // A square, opaque background covers every pixel: nothing beneath needs painting with the view.
    setOpaque (style.backgroundCornerRadius <= 0.0f && style.backgroundColour.isOpaque());
}

void WaveformVisualizer::resized()
{
    updatePlotArea();
}

void WaveformVisualizer::updatePlotArea()
{
    const auto width = static_cast<float> (getWidth()) - style.paddingLeft - style.paddingRight;
    const auto height = static_cast<float> (getHeight()) - style.paddingTop - style.paddingBottom;
    // A 300 x 200 view with paddings of 10 gets {10, 10, 280, 180}.
    plotArea = { style.paddingLeft, style.paddingTop, juce::jmax (0.0f, width), juce::jmax (0.0f, height) };
    placeAnchorLayer();
}

void WaveformVisualizer::placeAnchorLayer()
{
    if (anchorCollection == nullptr)
        return;

    // The plot area is set before placeAllHandles so the handles are placed against the current
    // plot; the layer itself covers the whole view.
    anchorCollection->setPlotArea (plotArea);
    anchorCollection->setBounds (getLocalBounds());
    anchorCollection->placeAllHandles();
}

juce::Point<double> WaveformVisualizer::curvePointAt (juce::Point<int> pixel) const noexcept
{
    const auto plot = plotArea.toDouble();
    const auto p = pixel.toDouble();
    // With plot {10, 10, 280, 180}, pixel (150, 100) gives (0, 0) and pixel (10, 10) gives (-1,
    // 1); y is flipped because screen y grows downwards.
    const double x = plot.getWidth() != 0.0 ? ((p.x - plot.getX()) / plot.getWidth()) * 2.0 - 1.0 : 0.0;
    const double y = plot.getHeight() != 0.0 ? (1.0 - (p.y - plot.getY()) / plot.getHeight()) * 2.0 - 1.0 : 0.0;
    return { x, y };
}

void WaveformVisualizer::setCurve (const std::vector<juce::Point<double>>& points)
{
    // Compares in stored form, so points with the same y values, whatever their x, repaint
    // nothing.
    bool same = points.size() == curveValues.size();
    for (size_t i = 0; same && i < points.size(); ++i)
        same = sameValue (curveValues[i], heightOf (points[i].y));

    if (same)
        return;

    curveValues.clear();
    curveValues.reserve (points.size());
    for (const auto& point : points)
        curveValues.push_back (heightOf (point.y));
    // Any curve change repaints the whole view.
    repaint();
}

void WaveformVisualizer::setAnchorMode (int mode)
{
    if (mode == anchorMode)
        return;

    anchorMode = mode;

    if (mode == anchorsHidden)
    {
        if (anchorCollection != nullptr)
        {
            removeChildComponent (anchorCollection.get());
            anchorCollection.reset();
        }
        // Forgetting the requested selection means it is not reapplied when the handles come back.
        requestedSelection.clear();
        return;
    }

    // Any mode other than anchorsHidden builds the layer once; it is styled and placed before it
    // becomes visible.
    if (anchorCollection == nullptr)
    {
        anchorCollection = std::make_unique<SplineAnchorCollection>();
        anchorCollection->setStyle (anchorStyleOf (style));
        placeAnchorLayer();
        addAndMakeVisible (*anchorCollection);
    }
}

void WaveformVisualizer::setDisplayAnchors (const std::vector<DisplayAnchor>& anchors)
{
    // Without the layer the anchors are dropped, not kept for later.
    if (anchorCollection == nullptr)
        return;

    auto& layer = *anchorCollection;

    // With the same count each handle k takes anchor k's position and id; otherwise every handle
    // is rebuilt.
    if (layer.getNumHandles() == static_cast<int> (anchors.size()))
    {
        for (size_t k = 0; k < anchors.size(); ++k)
        {
            auto& handle = layer.getHandle (static_cast<int> (k));
            handle.setAnchorPosition ({ anchors[k].u, anchors[k].v });
            layer.placeHandle (handle);
            layer.registerId (handle, anchors[k].id);
        }
    }
    else
    {
        layer.clearHandles();
        for (const auto& anchor : anchors)
        {
            auto& handle = layer.createHandle ({ anchor.u, anchor.v });
            layer.registerId (handle, anchor.id);
        }
    }

    // A selection can arrive before the display tick that brings its handles.
    layer.setSelectedAnchors (requestedSelection);
}

SplineAnchor* WaveformVisualizer::handleWithId (int id) const
{
    return anchorCollection != nullptr ? anchorCollection->findHandle (id) : nullptr;
}

void WaveformVisualizer::setAnchorHovered (int id, bool hovered)
{
    // The handle repaints only when setHovered returns true; an unknown id does nothing.
    if (auto* handle = handleWithId (id); handle != nullptr && handle->setHovered (hovered))
        handle->repaint();
}

void WaveformVisualizer::setAnchorPressed (int id, bool pressed)
{
    if (auto* handle = handleWithId (id); handle != nullptr && handle->setPressed (pressed))
        handle->repaint();
}

void WaveformVisualizer::setSelectedAnchors (const std::set<int>& ids)
{
    // Without the layer the selection is not stored either, so a selection set before anchor mode
    // is lost.
    if (anchorCollection == nullptr)
        return;

    requestedSelection = ids;
    anchorCollection->setSelectedAnchors (ids);
}

void WaveformVisualizer::setMarquee (juce::Rectangle<float> rectangle)
{
    // A hidden marquee is shown even when the rectangle is unchanged.
    if (marqueeVisible && rectangle == marqueeRect)
        return;

    marqueeRect = rectangle;
    marqueeVisible = true;
    repaint();
}

void WaveformVisualizer::hideMarquee()
{
    if (! marqueeVisible)
        return;

    marqueeVisible = false;
    repaint();
}

juce::RectangleList<int> WaveformVisualizer::cursorArea() const
{
    juce::RectangleList<int> area;
    if (! cursorVisible)
        return area;

    const auto point = cursorPoint();
    const auto& p = plotArea;

    if (style.showCrosshair)
    {
        // Each crosshair line gets a strip of its thickness plus 2 pixels: thickness 1 gives half
        // 1.5 and a 3-pixel strip across the plot.
        const auto half = style.crosshairThickness * 0.5f + 1.0f;
        area.add (juce::Rectangle<float>::leftTopRightBottom (point.x - half, p.getY() - half, point.x + half, p.getBottom() + half).getSmallestIntegerContainer());
        area.add (juce::Rectangle<float>::leftTopRightBottom (p.getX() - half, point.y - half, p.getRight() + half, point.y + half).getSmallestIntegerContainer());
    }

    area.add (brushCircleArea());
    return area;
}

juce::Rectangle<int> WaveformVisualizer::brushCircleArea() const
{
    if (! cursorVisible || ! brushCursorVisible || brushCursorRadius <= 0)
        return {};

    // The circle, half its stroke outside it and a pixel of smoothing.
    const auto point = cursorPoint();
    // The 1.5 stroke halved is 0.75, plus 1: radius 10 gives a 23.5-pixel square, rounded out to
    // whole pixels.
    const auto r = static_cast<float> (brushCursorRadius) + 1.75f;
    return juce::Rectangle<float> (point.x - r, point.y - r, 2.0f * r, 2.0f * r).getSmallestIntegerContainer();
}

void WaveformVisualizer::repaintBoth (const juce::RectangleList<int>& before, const juce::RectangleList<int>& now)
{
    // A cursor that draws nothing (no crosshair, no brush circle) repaints nothing as it moves.
    auto changed = before;
    // Both areas are repainted, since the old cursor must be erased and the new one drawn.
    changed.add (now);
    for (const auto& r : changed)
        repaint (r);
}

void WaveformVisualizer::showCursorAt (double u, double v)
{
    if (cursorVisible && u == cursorX && v == cursorY)
        return;

    // The old area is taken before the state changes; taken after, it would miss the pixels to
    // erase.
    const auto before = cursorArea();
    cursorVisible = true;
    cursorX = u;
    cursorY = v;
    repaintBoth (before, cursorArea());
}

void WaveformVisualizer::hideCursor()
{
    if (! cursorVisible)
        return;

    const auto before = cursorArea();
    cursorVisible = false;
    repaintBoth (before, {});
}

void WaveformVisualizer::setBrushCursorVisible (bool visible)
{
    if (visible == brushCursorVisible)
        return;

    const auto before = brushCircleArea();
    brushCursorVisible = visible;
    repaintBoth (before, brushCircleArea());
}

void WaveformVisualizer::setBrushCursorRadius (int pixels)
{
    if (pixels == brushCursorRadius)
        return;

    const auto before = brushCircleArea();
    brushCursorRadius = pixels;
    repaintBoth (before, brushCircleArea());
}

void WaveformVisualizer::setGridSpacing (double spacing)
{
    if (spacing == gridSpacing)
        return;

    gridSpacing = spacing;
    repaint();
}

void WaveformVisualizer::setInputLevelEnabled (bool enabled)
{
    if (enabled == inputLevelEnabled)
        return;

    inputLevelEnabled = enabled;
    repaint();
}

double WaveformVisualizer::drawnInputLevel() const noexcept
{
    // Levels up to 0.01 add no stops to the gradient and levels above 1 highlight the whole curve:
    // within each range every level draws the same pixels.
    if (! isLevelHighlightShown())
        return -1.0;

    // Levels above 1 draw as 1.
    const auto c = juce::jmin (inputLevel, 1.0);
    if (c <= 0.01)
        return 0.0;

    // Whole pixels for the highlight's edges: a change of less than half a pixel draws nothing new.
    const auto halfWidth = static_cast<double> (plotArea.getWidth()) * 0.5;
    // Plot width 200 gives halfWidth 100: level 0.337 becomes 34 / 100 = 0.34, putting the edge (1
    // - 0.34) / 2 at pixel 66 of the plot.
    return halfWidth >= 1.0 ? std::round (c * halfWidth) / halfWidth : c;
}

void WaveformVisualizer::setInputLevel (double level)
{
    if (level == inputLevel)
        return;

    const auto drawnBefore = drawnInputLevel();
    inputLevel = level;

    // A falling meter keeps changing the level long after the highlight has stopped changing.
    const auto drawnNow = drawnInputLevel();
    // At that width 0.341 and 0.343 both draw as 0.34, so the change repaints nothing.
    if (drawnNow != drawnBefore)
        repaintLevelChange (drawnBefore, drawnNow);
}

void WaveformVisualizer::repaintLevelChange (double drawnBefore, double drawnNow)
{
    // Without stops the curve keeps its own colour, with or without the highlight.
    const auto before = juce::jmax (0.0, drawnBefore);
    const auto now = juce::jmax (0.0, drawnNow);
    if (before == now)
        return;

    // Beyond the outer stops the curve keeps its colour and between the peak stops the peak
    // colour, for either level: only the two bands in between change.
    const auto outer = juce::jmin (1.1 * juce::jmax (before, now), 1.0);
    const auto inner = 0.9 * juce::jmin (before, now);
    // Going from 0.3 to 0.5 gives outer 0.55 and inner 0.27: columns 0.225..0.365 and 0.635..0.775
    // of the plot are repainted.
    repaint (curveAreaBetween ((1.0 - outer) / 2.0, (1.0 - inner) / 2.0));
    repaint (curveAreaBetween ((1.0 + inner) / 2.0, (1.0 + outer) / 2.0));
}

juce::Rectangle<int> WaveformVisualizer::curveAreaBetween (double from, double to) const
{
    const auto n = curveValues.size();
    // An empty curve draws nothing, so nothing needs repainting.
    if (n == 0)
        return {};

    // The stroke reaches half its width past the path, up to three widths more at mitred corners,
    // and the gradient's colour table may place a colour a pixel off its stop.
    const auto width = style.glowEnabled ? juce::jmax (style.curveThickness, style.curveThickness * style.glowWidthFactor) : style.curveThickness;
    // Thickness 2 with glow factor 3 strokes 6 wide, so reach is 26 pixels.
    const auto reach = 4.0f * width + 2.0f;
    const auto& p = plotArea;
    const auto left = p.getX() + static_cast<float> (from) * p.getWidth() - reach;
    const auto right = p.getX() + static_cast<float> (to) * p.getWidth() + reach;

    // The points of the segments that cross those columns, one more on each side.
    const auto last = static_cast<double> (n - 1);
    const auto indexAt = [&] (float x)
    { return p.getWidth() > 0.0f ? static_cast<double> ((x - p.getX()) / p.getWidth()) * last : 0.0; };
    // With 101 values on a plot from 0 to 200, x from 40 to 60 maps to indices 20..30 and takes
    // points 19..31.
    const auto first = static_cast<size_t> (juce::jlimit (0.0, last, std::floor (indexAt (left)) - 1.0));
    const auto end = static_cast<size_t> (juce::jlimit (0.0, last, std::ceil (indexAt (right)) + 1.0));

    auto lowest = 1.0f, highest = 0.0f;
    // Each segment lies between its end points' heights, so the lowest and highest drawn heights
    // of these points bound the stroke vertically; one value gives first = end = 0.
    for (auto i = first; i <= end; ++i)
    {
        lowest = juce::jmin (lowest, drawnHeight (curveValues[i]));
        highest = juce::jmax (highest, drawnHeight (curveValues[i]));
    }

    const auto top = p.getY() + (1.0f - highest) * p.getHeight() - reach;
    const auto bottom = p.getY() + (1.0f - lowest) * p.getHeight() + reach;
    // Heights are flipped to screen y, widened by reach and clipped to the view.
    return juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom).getSmallestIntegerContainer().getIntersection (getLocalBounds());
}

void WaveformVisualizer::setOnMouseEvent (MouseReceiver receiver)
{
    onMouseEvent = std::move (receiver);
}

void WaveformVisualizer::forward (const juce::MouseEvent& e, const char* eventName)
{
    // Without a receiver the event is dropped.
    if (onMouseEvent != nullptr)
        onMouseEvent (e, eventName);
}

void WaveformVisualizer::mouseMove (const juce::MouseEvent& e) { forward (e, "mouseMove"); }
void WaveformVisualizer::mouseExit (const juce::MouseEvent& e) { forward (e, "mouseExit"); }
void WaveformVisualizer::mouseDown (const juce::MouseEvent& e) { forward (e, "mouseDown"); }
void WaveformVisualizer::mouseDrag (const juce::MouseEvent& e) { forward (e, "mouseDrag"); }
void WaveformVisualizer::mouseUp (const juce::MouseEvent& e) { forward (e, "mouseUp"); }
void WaveformVisualizer::mouseDoubleClick (const juce::MouseEvent& e) { forward (e, "mouseDoubleClick"); }

juce::Path WaveformVisualizer::createCurvePath() const
{
    juce::Path path;
    const auto n = curveValues.size();
    if (n == 0)
        return path;

    // Clamps each value through drawnHeight and flips it, so height 1 lies on the plot's top edge.
    const auto pointAt = [this] (float fraction, float v)
    { return juce::Point<float> (plotArea.getX() + fraction * plotArea.getWidth(), plotArea.getY() + (1.0f - drawnHeight (v)) * plotArea.getHeight()); };

    // A single value is a constant curve: a level line across the plot.
    if (n == 1)
    {
        path.startNewSubPath (pointAt (0.0f, curveValues[0]));
        path.lineTo (pointAt (1.0f, curveValues[0]));
        return path;
    }

    const auto last = static_cast<float> (n - 1);
    // Reserves the path's storage up front for the n points.
    path.preallocateSpace (static_cast<int> (3 * n));
    path.startNewSubPath (pointAt (0.0f, curveValues[0]));
    // Point i lies at i / (n - 1) of the width: five values sit at 0, 0.25, 0.5, 0.75 and 1.
    for (size_t i = 1; i < n; ++i)
        path.lineTo (pointAt (static_cast<float> (i) / last, curveValues[i]));
    return path;
}

bool WaveformVisualizer::isLevelHighlightShown() const noexcept
{
    // A level of 0 or below shows no highlight even when it is enabled.
    return inputLevelEnabled && inputLevel > 0.0;
}

juce::ColourGradient WaveformVisualizer::createLevelGradient() const
{
    const auto y = plotArea.getCentreY();
    // Both ends carry the curve colour, so a gradient without stops draws the plain curve.
    juce::ColourGradient gradient (style.curveColour, plotArea.getX(), y, style.curveColour, plotArea.getRight(), y, false);

    const auto c = drawnInputLevel();
    if (c > 0.0)
    {
        // Level 0.5 gives stops at 0.225 curve, 0.25 level, 0.275 peak, 0.725 peak, 0.75 level and
        // 0.775 curve colour: the columns within the level, around the plot's centre, are
        // highlighted.
        const auto g = juce::jmin (1.1 * c, 1.0);
        gradient.addColour ((1.0 - g) / 2.0, style.curveColour);
        gradient.addColour ((1.0 - c) / 2.0, style.levelColour);
        gradient.addColour ((1.0 - 0.9 * c) / 2.0, style.levelPeakColour);
        gradient.addColour ((1.0 + 0.9 * c) / 2.0, style.levelPeakColour);
        gradient.addColour ((1.0 + c) / 2.0, style.levelColour);
        gradient.addColour ((1.0 + g) / 2.0, style.curveColour);
    }
    return gradient;
}

juce::Point<float> WaveformVisualizer::cursorPoint() const noexcept
{
    // The cursor is 0..1 across the plot with v upwards, unlike curvePointAt's -1..1: (0.5, 0.25)
    // on plot {10, 10, 280, 180} is (150, 145).
    return { plotArea.getX() + static_cast<float> (cursorX) * plotArea.getWidth(),
             plotArea.getY() + (1.0f - static_cast<float> (cursorY)) * plotArea.getHeight() };
}

void WaveformVisualizer::paint (juce::Graphics& g)
{
    g.setColour (style.backgroundColour);
    // Rounded corners leave pixels unpainted, which is why updateOpacity needs a radius of 0 to
    // mark the view opaque.
    if (style.backgroundCornerRadius > 0.0f)
        g.fillRoundedRectangle (getLocalBounds().toFloat(), style.backgroundCornerRadius);
    else
        g.fillAll();

    paintGrid (g);
    paintSnapGrid (g);
    paintCurve (g);
    paintCursor (g);

    // The marquee is painted last, over the curve and cursor; the handle layer, being a child,
    // draws above it all.
    if (marqueeVisible)
    {
        g.setColour (style.selectionFillColour);
        g.fillRect (marqueeRect);
        g.setColour (style.selectionOutlineColour);
        g.drawRect (marqueeRect, 1.0f);
    }
}

std::vector<juce::Line<float>> WaveformVisualizer::coarseGridLines (juce::Rectangle<float> plot, int divisions)
{
    // No divisions draw no inner lines: a cell size of plot / 0 is not a number.
    std::vector<juce::Line<float>> lines;
    if (divisions <= 0)
        return lines;

    const auto count = static_cast<float> (divisions);
    // Divisions 4 on a plot 180 high place horizontal lines at 0, 45, 90, 135 and 180 below its
    // top, border lines included.
    for (int i = 0; i <= divisions; ++i)
    {
        const auto y = plot.getY() + static_cast<float> (i) * plot.getHeight() / count;
        lines.push_back ({ plot.getX(), y, plot.getRight(), y });
    }
    for (int i = 0; i <= divisions; ++i)
    {
        const auto x = plot.getX() + static_cast<float> (i) * plot.getWidth() / count;
        lines.push_back ({ x, plot.getY(), x, plot.getBottom() });
    }
    return lines;
}

void WaveformVisualizer::paintGrid (juce::Graphics& g) const
{
    // Divisions of 0 still draw the border rectangle, since only negative divisions return here.
    if (! style.showGrid || style.gridDivisions < 0)
        return;

    g.setColour (style.gridColour);
    for (const auto& line : coarseGridLines (plotArea, style.gridDivisions))
        g.drawLine (line, style.gridThickness);

    g.drawRect (plotArea, style.gridThickness);
}

void WaveformVisualizer::paintSnapGrid (juce::Graphics& g) const
{
    if (! style.showSnapGrid || ! (gridSpacing > 0.0))
        return;

    const auto lines = snapGridLines (gridSpacing);
    const auto& p = plotArea;

    if (p.getHeight() > 0.0f)
        for (const auto& line : lines)
        {
            g.setColour (snapLineColour (style, line.kind));
            // Truncating to a whole pixel keeps each 1-pixel line sharp: t 0.5 on plot x 10, width
            // 280 fills column 150.
            const auto x = static_cast<int> (p.getX() + static_cast<float> (line.t) * p.getWidth());
            g.fillRect (juce::Rectangle<float> (static_cast<float> (x), p.getY(), 1.0f, p.getHeight()));
        }

    if (p.getWidth() > 0.0f)
        for (const auto& line : lines)
        {
            g.setColour (snapLineColour (style, line.kind));
            // t counts upwards from the plot's bottom, so t 0 lies on the bottom edge.
            const auto y = static_cast<int> (p.getY() + (1.0f - static_cast<float> (line.t)) * p.getHeight());
            g.fillRect (juce::Rectangle<float> (p.getX(), static_cast<float> (y), p.getWidth(), 1.0f));
        }
}

void WaveformVisualizer::paintCurve (juce::Graphics& g) const
{
    if (curveValues.empty())
        return;

    const auto path = createCurvePath();
    const bool highlighted = isLevelHighlightShown();
    const auto gradient = highlighted ? createLevelGradient() : juce::ColourGradient();

    // The glow is stroked first, under the main stroke, with every gradient stop at the glow
    // opacity.
    if (style.glowEnabled)
    {
        const juce::PathStrokeType glow (style.curveThickness * style.glowWidthFactor, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
        if (highlighted)
            g.setGradientFill (withEveryColourAt (gradient, style.glowOpacity));
        else
            g.setColour (withOpacity (style.curveColour, style.glowOpacity));
        g.strokePath (path, glow);
    }

    if (highlighted)
        g.setGradientFill (gradient);
    else
        g.setColour (style.curveColour);
    // Mitred joints are why curveAreaBetween reaches several stroke widths past the path.
    g.strokePath (path, juce::PathStrokeType (style.curveThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

void WaveformVisualizer::paintCursor (juce::Graphics& g) const
{
    if (! cursorVisible)
        return;

    const auto point = cursorPoint();
    const auto& p = plotArea;

    if (style.showCrosshair)
    {
        g.setColour (style.crosshairColour);
        g.drawLine (point.x, p.getY(), point.x, p.getBottom(), style.crosshairThickness);
        g.drawLine (p.getX(), point.y, p.getRight(), point.y, style.crosshairThickness);
    }

    // The circle is drawn in a fixed colour, not from the style, with a 1.5 stroke that
    // brushCircleArea allows for.
    if (brushCursorVisible && brushCursorRadius > 0)
    {
        const auto r = static_cast<float> (brushCursorRadius);
        g.setColour (juce::Colour (0x99ffffff));
        g.drawEllipse (point.x - r, point.y - r, 2.0f * r, 2.0f * r, 1.5f);
    }
}

} // namespace ui_core
