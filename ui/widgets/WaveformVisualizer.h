#pragma once

#include "ui/theme/WaveformVisualizerStyle.h"
#include "ui/widgets/DisplayAnchor.h"
#include "ui/widgets/SplineAnchor.h"
#include "ui/widgets/SplineAnchorCollection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace ui_core
{

/**
    The curve view: the display curve over a coarse and a fine grid, with the input-level
    highlight, the painting crosshair and brush circle, the rubber band and, in anchor mode, one
    handle per spline anchor. It interprets no input: each of its six mouse events goes by name to
    one receiver. Setters repaint only on change and only the pixels that change, so an idle view
    costs nothing. Opaque while its style fills every pixel. Message thread.
*/
class WaveformVisualizer : public juce::Component
{
public:
    using Style = WaveformVisualizerStyle;
    using MouseReceiver = std::function<void (const juce::MouseEvent&, const juce::String& eventName)>;

    static constexpr int anchorsHidden = 0;
    static constexpr int anchorsShown = 1;

    /** A fine-grid line at t (0..1 across the plot) and the colour group it takes. */
    struct SnapLine
    {
        enum class Kind
        {
            plain,
            centre,
            border
        };

        double t = 0.0;
        Kind kind = Kind::plain;

        bool operator== (const SnapLine&) const = default;
    };

    static constexpr int maxSnapLinesPerDirection = 100;

    /** The fine-grid lines of one direction: t = 0, spacing, 2 x spacing, ... while t <= 1; none for spacing <= 0. */
    static std::vector<SnapLine> snapGridLines (double spacing);

    /** The coarse grid: divisions + 1 horizontal lines, then as many vertical ones; none for divisions <= 0. */
    static std::vector<juce::Line<float>> coarseGridLines (juce::Rectangle<float> plot, int divisions);

    /** The anchor handles' style: the eight anchor fields of a view style. */
    static SplineAnchor::Style anchorStyleOf (const Style& style);

    WaveformVisualizer();
    ~WaveformVisualizer() override;

    /** Takes a copy of the style, passes the anchor fields to the handles and repaints; an equal style changes nothing. */
    void setStyle (const Style& newStyle);
    const Style& getStyle() const noexcept { return style; }

    /** The curve's points, drawn equally spaced across the plot by their y (the x are ignored). */
    void setCurve (const std::vector<juce::Point<double>>& points);
    /** Each point's height on the plot, 0 at the bottom and 1 at the top. */
    const std::vector<float>& getCurveValues() const noexcept { return curveValues; }

    /** anchorsShown creates the handle layer, anchorsHidden destroys it with every handle. */
    void setAnchorMode (int mode);
    int getAnchorMode() const noexcept { return anchorMode; }

    /** One handle per anchor, in list order; reused while the count stays, rebuilt when it changes. */
    void setDisplayAnchors (const std::vector<DisplayAnchor>& anchors);
    void setAnchorHovered (int id, bool hovered);
    void setAnchorPressed (int id, bool pressed);
    /** Marks these anchors' handles selected, also handles that appear for them later. */
    void setSelectedAnchors (const std::set<int>& ids);
    /** The handle layer, while anchor mode is on. */
    SplineAnchorCollection* getAnchorCollection() const noexcept { return anchorCollection.get(); }

    void setMarquee (juce::Rectangle<float> rectangle);
    void hideMarquee();
    bool isMarqueeVisible() const noexcept { return marqueeVisible; }

    /** The pointer as (u, v) on the plot, for the crosshair and the brush circle. */
    void showCursorAt (double u, double v);
    void hideCursor();
    bool isCursorVisible() const noexcept { return cursorVisible; }

    /** The cursor as (u, v) on the plot, wherever it was last shown. */
    juce::Point<double> getCursorPosition() const noexcept { return { cursorX, cursorY }; }

    void setBrushCursorVisible (bool visible);
    void setBrushCursorRadius (int pixels);
    bool isBrushCursorVisible() const noexcept { return brushCursorVisible; }
    int getBrushCursorRadius() const noexcept { return brushCursorRadius; }

    /** The fine-grid step as a fraction of the plot. */
    void setGridSpacing (double spacing);
    double getGridSpacing() const noexcept { return gridSpacing; }

    void setInputLevelEnabled (bool enabled);
    /** The input level, 0..1.5 (1 = full scale); repaints only where and when the highlight's pixels change. */
    void setInputLevel (double level);
    double getInputLevel() const noexcept { return inputLevel; }

    void setOnMouseEvent (MouseReceiver receiver);

    /** The local bounds less the style's paddings (sizes never below 0). */
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }

    /** A pixel as curve coordinates: -1..1 across the plot on both axes (beyond it outside); 0 on an axis the plot has no extent in. */
    juce::Point<double> curvePointAt (juce::Point<int> pixel) const noexcept;

    /** The curve as drawn: through every value, clamped to the plot. */
    juce::Path createCurvePath() const;

    /** True when the curve is drawn with the level gradient. */
    bool isLevelHighlightShown() const noexcept;
    /**
        The gradient along the plot's width that highlights the inputs within the level. The level
        is rounded so that the edges (1 -+ level) / 2 fall on whole pixels of the plot.
    */
    juce::ColourGradient createLevelGradient() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    void updatePlotArea();
    void updateOpacity();
    /** The input level as the highlight draws it: -1 without a highlight, 0 for levels that add no colour. */
    double drawnInputLevel() const noexcept;
    void repaintLevelChange (double drawnBefore, double drawnNow);
    /** What the curve's stroke covers over the columns between two fractions of the plot's width. */
    juce::Rectangle<int> curveAreaBetween (double from, double to) const;
    /** What the brush circle covers; empty while it is not drawn. */
    juce::Rectangle<int> brushCircleArea() const;
    /** What the crosshair and the brush circle cover; empty while they draw nothing. */
    juce::RectangleList<int> cursorArea() const;
    void repaintBoth (const juce::RectangleList<int>& before, const juce::RectangleList<int>& now);
    void placeAnchorLayer();
    void forward (const juce::MouseEvent& e, const char* eventName);
    SplineAnchor* handleWithId (int id) const;
    juce::Point<float> cursorPoint() const noexcept;

    void paintGrid (juce::Graphics& g) const;
    void paintSnapGrid (juce::Graphics& g) const;
    void paintCurve (juce::Graphics& g) const;
    void paintCursor (juce::Graphics& g) const;

    Style style;
    std::vector<float> curveValues;
    juce::Rectangle<float> plotArea;

    int anchorMode = anchorsHidden;
    std::unique_ptr<SplineAnchorCollection> anchorCollection;
    std::set<int> requestedSelection;

    bool cursorVisible = false;
    double cursorX = 0.0, cursorY = 0.0;
    bool brushCursorVisible = false;
    int brushCursorRadius = 0;
    juce::Rectangle<float> marqueeRect;
    bool marqueeVisible = false;
    bool inputLevelEnabled = false;
    double inputLevel = 0.0;
    double gridSpacing = 0.1;
    MouseReceiver onMouseEvent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformVisualizer)
};

} // namespace ui_core
