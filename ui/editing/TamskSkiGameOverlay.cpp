/*
 * Animates a skier riding down the engine's display curve on top of the panel. start places the
 * skier at the curve's right end and starts a timer, and every tick runs one physics step. Each
 * step integrates free flight with drag, then either keeps that flight when it stays above the
 * curve or snaps the skier onto the curve and moves it along the tangent. The ride ends when the
 * skier passes the left end, falls below the plot, or reaches the time limit; a short pause then
 * hides the overlay. paint draws the pose chosen by the tuck state and the animation frame,
 * leaning and mirrored, at the mapped point.
 */
#include "ui/editing/TamskSkiGameOverlay.h"

#include "ui/editing/TransferFunctionPanel.h"
#include "ui/widgets/SvgDrawable.h"

#include <algorithm>
#include <cmath>

namespace transfer_function_editor
{
namespace
{
    // All physics values use normalised plot units and seconds: gravity lowers vy in flight and
    // supplies the pull along the slope when riding.
    constexpr double gravity = 0.6;
    // Quadratic drag coefficients; horizontal flight is damped five times harder than vertical
    // flight.
    constexpr double airDragX = 2.5;
    constexpr double airDragY = 0.5;
    constexpr double groundDrag = 0.25;
    // Below this ground speed the skier pushes, which adds speed in proportion to how far it falls
    // short.
    constexpr double pushSpeed = 0.23;
    // Hysteresis for the pose: the skier tucks at 0.27 and stands again only below 0.18, so a
    // speed near one threshold does not flicker between poses.
    constexpr double tuckSpeed = 0.27;
    constexpr double standSpeed = 0.18;
    constexpr double speedCap = 1.5;
    constexpr double angleFollowRate = 8.0;
    // At 30 ticks per second a 0.75 s frame flips after 23 ticks, because 22 ticks sum to only
    // 0.733. The ride limit is 3000 ticks and the finish pause is 15.
    constexpr double frameSeconds = 0.75;
    constexpr double rideLimitSeconds = 100.0;
    constexpr double finishPauseSeconds = 0.5;
    constexpr double slopeStep = 0.001;
    constexpr double angleContactTolerance = 0.08;
    constexpr double fallenBelow = -0.5;
    // The index of the last display point; x = 1 maps onto it.
    constexpr int lastCurveIndex = dsp_core::TransferFunctionEngine::displayCurveSize - 1;

    /** Whether an accumulated time has reached a limit; sums of 1/30 fall a hair short (15 ticks give 0.49999...). */
    bool reached (double time, double limit) noexcept { return time >= limit - 1.0e-9; }

    /** The board's resting angle on a slope. */
    double boardAngle (double slope) noexcept { return 0.5 * std::atan2 (slope, 1.0); }

    // The two tones that replace the artwork's fixed dark and light colours.
    const juce::Colour darkTone = juce::Colour::fromHSV (0.0167f, 0.02f, 0.08f, 1.0f);
    const juce::Colour lightTone = juce::Colour::fromHSV (0.0167f, 0.02f, 0.7f, 1.0f);
} // namespace

TamskSkiGameOverlay::TamskSkiGameOverlay (dsp_core::TransferFunctionEngine& engineToRide, TransferFunctionPanel* panelToCover, const DrawingParser& parseDrawing)
    : engine (engineToRide), panel (panelToCover)
{
    for (const auto pose : ui_core::allSkierPoses)
    {
        const auto* svg = ui_core::getSkierSvg (pose);
        // A drawing that fails to parse stays null; currentDrawing then returns null and paint
        // draws nothing for that pose.
        auto drawing = parseDrawing ? parseDrawing (svg) : ui_core::parseSvg (svg);
        if (drawing != nullptr)
        {
            drawing->replaceColour (juce::Colour (0xff000000), darkTone);
            drawing->replaceColour (juce::Colour (0xffffffff), lightTone);
        }
        // Stored by pose value, the same index currentDrawing uses.
        drawings[static_cast<size_t> (pose)] = std::move (drawing);
    }

    // While idle the overlay lets every click through to the panel beneath.
    setInterceptsMouseClicks (false, false);
}

// Stops the timer so no tick reaches a destroyed component.
TamskSkiGameOverlay::~TamskSkiGameOverlay() { stop(); }

//==============================================================================
void TamskSkiGameOverlay::start()
{
    state = GameState::Riding;
    // Starts at the right end, resting on the curve and angled to its slope. grounded is false, so
    // the first ride step takes its speed from the (zero) velocity.
    x = 1.0;
    y = terrainHeight (1.0);
    vx = vy = speed = 0.0;
    grounded = false;
    tucked = false;
    animationFrame = false;
    animationTime = 0.0;
    rideTime = 0.0;
    finishTime = 0.0;
    angle = boardAngle (terrainSlope (1.0));

    setVisible (true);
    setInterceptsMouseClicks (true, true);
    startTimer (tickIntervalMs);
}

void TamskSkiGameOverlay::stop()
{
    stopTimer();
    state = GameState::Idle;
    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

void TamskSkiGameOverlay::timerCallback()
{
    switch (state)
    {
        // A tick that arrives after stop only stops the timer again.
        case GameState::Idle:
            stopTimer();
            break;

        case GameState::Riding:
        case GameState::Airborne:
            step (tickSeconds);

            animationTime += tickSeconds;
            if (reached (animationTime, frameSeconds))
            {
                animationTime = 0.0;
                animationFrame = ! animationFrame;
            }

            rideTime += tickSeconds;
            // Reaching the limit while riding ends the ride like a fall does.
            if (reached (rideTime, rideLimitSeconds))
                state = GameState::Finished;
            break;

        case GameState::Finished:
            finishTime += tickSeconds;
            if (reached (finishTime, finishPauseSeconds))
                stop();
            break;
    }

    // Repaints every tick, including the tick that stops; paint draws nothing once the state is
    // Idle.
    repaint();
}

//==============================================================================
double TamskSkiGameOverlay::terrainHeight (double atX) const noexcept
{
    // NaN goes to the left end like any x below 0.
    const double c = (atX > 0.0 ? std::min (atX, 1.0) : 0.0) * lastCurveIndex;
    // Clamping keeps both neighbours in the table. At x = 1, c equals lastCurveIndex, so lo = hi
    // and f = 0.
    const int lo = std::clamp (static_cast<int> (std::floor (c)), 0, lastCurveIndex);
    const int hi = std::clamp (static_cast<int> (std::ceil (c)), 0, lastCurveIndex);
    const double f = c - lo;

    const double* curve = engine.getVisualizerCurve();
    // Maps a curve value from -1..1 onto height 0..1: a value of -1 gives 0, 0 gives 0.5, and 1
    // gives 1.
    return ((1.0 - f) * curve[lo] + f * curve[hi] + 1.0) / 2.0;
}

double TamskSkiGameOverlay::terrainSlope (double atX) const noexcept
{
    // Near the left end there is no point behind x to difference against, so the slope is taken as
    // flat.
    if (atX - slopeStep < 0.0)
        return 0.0;

    return (terrainHeight (atX) - terrainHeight (atX - slopeStep)) / slopeStep;
}

juce::Point<float> TamskSkiGameOverlay::toComponentPoint (double atX, double atY) const
{
    if (panel == nullptr)
        return {};

    auto& view = panel->getVisualizer();
    const auto plot = view.getPlotArea();
    // Screen y grows downwards, so height 1 maps to the top of the plot area.
    const juce::Point<float> onPlot { plot.getX() + static_cast<float> (atX) * plot.getWidth(),
                                      plot.getY() + static_cast<float> (1.0 - atY) * plot.getHeight() };
    return getLocalPoint (&view, onPlot);
}

//==============================================================================
void TamskSkiGameOverlay::step (double dt)
{
    // Free flight with quadratic air drag.
    const double nextVx = vx - dt * airDragX * vx * std::abs (vx);
    // Explicit Euler step: drag opposes vy quadratically and gravity pulls it down.
    const double nextVy = vy + dt * (-airDragY * vy * std::abs (vy) - gravity);
    const double nextX = x + nextVx * dt;
    const double nextY = y + nextVy * dt;
    const double ground = terrainHeight (nextX);

    // The predicted point decides the mode: at or above the ground the skier flies; below it, the
    // skier lands or keeps riding.
    if (nextY >= ground)
        flyAboveCurve (nextX, nextY, nextVx, nextVy, ground, dt);
    else
        rideAlongCurve (nextX, nextVx, nextVy, ground, dt);
}

void TamskSkiGameOverlay::flyAboveCurve (double nextX, double nextY, double nextVx, double nextVy, double ground, double dt)
{
    x = nextX;
    y = nextY;
    vx = nextVx;
    vy = nextVy;
    speed = std::sqrt (vx * vx + vy * vy);
    state = GameState::Airborne;

    // The tuck thresholds use the full flight speed, with the same hysteresis as on the ground.
    if (! tucked && speed >= tuckSpeed)
        tucked = true;
    else if (tucked && speed < standSpeed)
        tucked = false;

    // Only close to the ground does the board turn towards the slope beneath it; higher up it
    // keeps its last angle.
    if (y - ground <= angleContactTolerance)
        followAngle (terrainSlope (x), dt);

    // Passing the left end or dropping below -0.5 ends the ride.
    if (x <= 0.0 || y < fallenBelow || x < fallenBelow)
        state = GameState::Finished;

    grounded = false;
}

void TamskSkiGameOverlay::rideAlongCurve (double nextX, double nextVx, double nextVy, double ground, double dt)
{
    const double s = terrainSlope (nextX);
    const double length = std::sqrt (s * s + 1.0);
    const juce::Point<double> tangent { -1.0 / length, -s / length }; // downhill toward smaller x when s > 0
    const juce::Point<double> normal { -s / length, 1.0 / length };

    x = nextX;
    y = ground;

    // Cancel the part of the velocity that pushes into the curve.
    const double intoCurve = nextVx * normal.x + nextVy * normal.y;
    // Only velocity pointing into the curve is removed; a skier moving away from it keeps that
    // part.
    if (intoCurve < 0.0)
    {
        nextVx -= intoCurve * normal.x;
        nextVy -= intoCurve * normal.y;
    }

    // On landing, the speed is the landing velocity's component along the tangent; while riding,
    // the previous speed carries over.
    double sp = grounded ? speed : std::abs (nextVx * tangent.x + nextVy * tangent.y);

    const double alongSlope = gravity * s / length;
    // alongSlope is gravity times the sine of the slope angle. On flat ground from rest with dt =
    // 1/30, the first update adds nothing, and the push adds 1/30 × 0.5 × 0.23 ≈ 0.0038. Uphill (s
    // < 0) the push term grows by 8 × |alongSlope|.
    sp += dt * (-groundDrag * sp + alongSlope);
    if (sp < pushSpeed)
        sp += dt * (8.0 * std::max (-alongSlope, 0.0) + 0.5) * (pushSpeed - sp);
    // Speed never goes negative, so the skier never rides back up to the right.
    sp = std::clamp (sp, 0.0, speedCap);

    vx = sp * tangent.x;
    vy = sp * tangent.y;
    speed = sp;
    state = GameState::Riding;

    // Applies the same hysteresis as in flight, chosen by the current pose.
    tucked = sp >= (tucked ? standSpeed : tuckSpeed);
    followAngle (s, dt);
    grounded = true;

    if (x <= 0.0 || y < fallenBelow)
        state = GameState::Finished;
}

// Eases the angle towards half of the slope's angle, closing 8/30 ≈ 27% of the gap each tick.
// Slope 1 aims at π/8.
void TamskSkiGameOverlay::followAngle (double slope, double dt) noexcept
{
    angle += (boardAngle (slope) - angle) * angleFollowRate * dt;
}

//==============================================================================
const juce::Drawable* TamskSkiGameOverlay::currentDrawing() const noexcept
{
    using ui_core::SkierPose;
    const auto pose = tucked ? (animationFrame ? SkierPose::tucked1 : SkierPose::tucked0)
                             : (animationFrame ? SkierPose::upright1 : SkierPose::upright0);
    return drawings[static_cast<size_t> (pose)].get();
}

void TamskSkiGameOverlay::paint (juce::Graphics& g)
{
    if (state == GameState::Idle)
        return;

    const auto* drawing = currentDrawing();
    if (drawing == nullptr)
        return;

    const auto p = toComponentPoint (x, y);

    // Lean with the slope, then face the way of travel (toward the left end).
    const juce::Graphics::ScopedSaveState saved (g);
    // Rotates about the skier's point first, then mirrors horizontally about that same point.
    g.addTransform (juce::AffineTransform::rotation (static_cast<float> (angle), p.x, p.y)
                        .followedBy (juce::AffineTransform::scale (-1.0f, 1.0f, p.x, p.y)));
    // A 64 × 64 box centred horizontally on the point with its bottom edge on it, so the skier
    // stands on the curve.
    drawing->drawWithin (g, { p.x - 32.0f, p.y - 64.0f, 64.0f, 64.0f }, juce::RectanglePlacement::centred, 1.0f);
}

} // namespace transfer_function_editor
