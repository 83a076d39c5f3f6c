#pragma once

#include "engine/TransferFunctionEngine.h"
#include "ui/theme/Artwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace transfer_function_editor
{

class TransferFunctionPanel;

/**
    A pastime drawn over the transfer-function panel: while the logo is held, a skier rides down
    the engine's display curve. Positions are normalised like the curve view's: x from the curve's
    left end (0) to its right end (1), y = (value + 1) / 2. Ignores the mouse while idle and takes
    every click while a game runs. Message thread.
*/
class TamskSkiGameOverlay : public juce::Component,
                            public juce::Timer
{
public:
    enum class GameState
    {
        Idle,
        Riding,
        Airborne,
        Finished
    };

    /** Turns SVG text into a drawing, null when it cannot; ui_core::parseSvg unless another is given. */
    using DrawingParser = std::function<std::unique_ptr<juce::Drawable> (const char* svgText)>;

    static constexpr int tickIntervalMs = 33;
    static constexpr double tickSeconds = 1.0 / 30.0;

    /** The panel may be null; the skier is then drawn at the overlay's origin. The drawings are parsed here, once. */
    TamskSkiGameOverlay (dsp_core::TransferFunctionEngine& engine, TransferFunctionPanel* panel, const DrawingParser& parseDrawing = {});
    ~TamskSkiGameOverlay() override;

    /** Puts the skier at the curve's right end, shows the overlay, takes the mouse and starts the ticks. */
    void start();
    /** Stops the ticks, hides the overlay and lets clicks through again. */
    void stop();
    bool isRunning() const noexcept { return state != GameState::Idle; }

    /** One tick: a physics step while riding or airborne, the finish pause when finished. */
    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    /** The curve's height at x, linearly interpolated between display points. */
    double terrainHeight (double x) const noexcept;
    /** The backward difference over 0.001 at x; 0 at the left end. */
    double terrainSlope (double x) const noexcept;
    /** A normalised position in the overlay's coordinates, through the curve view's plot area. */
    juce::Point<float> toComponentPoint (double x, double y) const;

    /** Advances the skier by dt seconds: free flight above the curve, riding along it otherwise. */
    void step (double dt);

    GameState getState() const noexcept { return state; }
    double getX() const noexcept { return x; }
    double getY() const noexcept { return y; }
    double getSpeed() const noexcept { return speed; }
    double getAngle() const noexcept { return angle; }
    bool isTucked() const noexcept { return tucked; }
    bool getAnimationFrame() const noexcept { return animationFrame; }

private:
    void rideAlongCurve (double nextX, double nextVx, double nextVy, double ground, double dt);
    void flyAboveCurve (double nextX, double nextY, double nextVx, double nextVy, double ground, double dt);
    void followAngle (double slope, double dt) noexcept;
    const juce::Drawable* currentDrawing() const noexcept;

    dsp_core::TransferFunctionEngine& engine;
    TransferFunctionPanel* panel;
    std::array<std::unique_ptr<juce::Drawable>, ui_core::allSkierPoses.size()> drawings; // by pose

    GameState state = GameState::Idle;
    double x = 1.0, y = 1.0;
    double vx = 0.0, vy = 0.0;
    double speed = 0.0;
    bool grounded = false;
    bool tucked = true;
    bool animationFrame = false;
    double animationTime = 0.0;
    double angle = 0.0;
    double rideTime = 0.0;
    double finishTime = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TamskSkiGameOverlay)
};

} // namespace transfer_function_editor
