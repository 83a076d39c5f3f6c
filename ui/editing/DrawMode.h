#pragma once

#include "ui/editing/EditorMode.h"

#include <optional>

/**
    The painting mode: it has no content of its own. The mode coordinator turns presses, drags and
    releases over the curve view into a brush stroke here; one stroke is one undo step "Paint Stroke".
    Brushes that work while the pointer rests paint again on a 50 ms timer. Message thread.
*/
class DrawMode : public EditorMode, public juce::Timer
{
public:
    static constexpr int continuousPaintIntervalMs = 50;

    explicit DrawMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse);

    /** Ends a stroke still running, so neither a frozen normalisation nor an unrecorded edit is left behind. */
    ~DrawMode() override;

    /** Renders the base table alone. */
    void activate (const transfer_function_editor::Snapshot& before) override;

    /** Stops the timer and ends a running stroke (recorded unless a restore has just overwritten it). */
    void deactivate() override;

    /**
        Starts a stroke at a position given as fractions of the curve view (x01 0 left .. 1 right,
        y01 0 bottom .. 1 top, both clamped by the caller): takes the before-state, freezes the
        normalisation, starts the brush and paints at the press point.
    */
    void beginStroke (double x01, double y01);

    /** One drag step of the running stroke; nothing without one, so no write escapes the undo history. */
    void continueStroke (double x01, double y01);

    /** Ends the stroke on release: stops the timer, releases the freeze and records "Paint Stroke" if it changed anything. */
    void endStroke();

    bool isStrokeActive() const noexcept { return strokeStartSnapshot.has_value(); }

    /** Horizontal position (0..1) of the latest paint step. */
    double getLastX() const noexcept { return lastX; }

    /** One step of a continuous brush where the pointer was last; stops itself for any other brush. */
    void timerCallback() override;

private:
    void paintStep (double x01, double y01);
    void finishStroke (bool interrupted);

    double lastX = 0.0;
    std::optional<transfer_function_editor::Snapshot> strokeStartSnapshot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawMode)
};
