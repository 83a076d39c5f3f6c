/*
 * Shows the input gain, output gain and mix values, and opens or closes the knob panel by hover.
 * The constructor seeds three atomics from the parameter tree and registers for changes;
 * parameterChanged stores into the matching atomic and triggers an async update whose handler
 * repaints. Entering the read-out starts a timer that calls checkHover, which combines the pointer
 * over the read-out, the pointer over the popup and the popup in use, and calls onHoverStart or
 * onHoverEnd only when isPanelOpen flips. paint lays out three columns from getTextLayout, each
 * with a label over its value.
 */
#include "ui/widgets/MixerDisplay.h"

#include "ui/theme/ColourRules.h"
#include "ui/widgets/PanelOutline.h"

#include <cmath>

namespace ui_core
{
namespace
{
    // The enumerators give 0, 1, 2, which index parameterIds and labelTexts alike.
    enum Column
    {
        inputColumn,
        outputColumn,
        mixColumn
    };

    constexpr std::array<const char*, 3> labelTexts { "In:", "Out:", "Mix:" };

    /** The value with one digit after the point; a value that rounds to zero shows no minus sign. */
    juce::String oneDecimal (float value)
    {
        // Rounds to tenths: -12.46 gives round(-124.6) = -125, then -12.5; -0.04 gives round(-0.4)
        // = -0.0, then -0.0.
        const auto rounded = std::round (static_cast<double> (value) * 10.0) / 10.0;
        // -0.0 compares equal to 0.0, so it is replaced by 0.0 and shows "0.0" rather than "-0.0".
        return juce::String (rounded == 0.0 ? 0.0 : rounded, 1);
    }
} // namespace

MixerDisplay::MixerDisplay (juce::AudioProcessorValueTreeState& parameterTree)
    : parameters (parameterTree)
{
    // Listed in the same order as parameterIds, so index i pairs each ID with the atomic it feeds.
    std::array<std::atomic<float>*, 3> values { &inputGainDb, &outputGainDb, &mixPercent };
    for (size_t i = 0; i < parameterIds.size(); ++i)
    {
        // An ID the tree does not know keeps the default (0 dB or 100%), but the listener is still
        // added.
        if (const auto* raw = parameters.getRawParameterValue (parameterIds[i]))
            values[i]->store (raw->load());
        parameters.addParameterListener (parameterIds[i], this);
    }

    setSize (200, 40);
}

MixerDisplay::~MixerDisplay()
{
    // Stopped first so checkHover cannot call onHoverStart or onHoverEnd while the object is being
    // torn down.
    stopTimer();

    // Removing a listener waits for a call in progress on another thread, so once these return no
    // parameterChanged runs or starts; the async updater's own destructor then drops a pending repaint.
    for (const auto* id : parameterIds)
        parameters.removeParameterListener (id, this);

    cancelPendingUpdate();
    // The callbacks are cleared so nothing the owner captured in them is reached from this object
    // afterwards.
    onHoverStart = nullptr;
    onHoverEnd = nullptr;
    isMouseOverPopup = nullptr;
    isPopupInUse = nullptr;
}

void MixerDisplay::setStyle (const Style& newStyle)
{
    if (newStyle == style)
        return;

    style = newStyle;
    repaint();
}

void MixerDisplay::setPointerSource (ScreenPointerSource source)
{
    pointerSource = std::move (source);
}

juce::String MixerDisplay::formatGain (float decibels)
{
    return oneDecimal (decibels) + " dB";
}

juce::String MixerDisplay::formatMix (float percent)
{
    return oneDecimal (percent) + "%";
}

std::array<juce::String, 3> MixerDisplay::getValueTexts() const
{
    return { formatGain (inputGainDb.load()), formatGain (outputGainDb.load()), formatMix (mixPercent.load()) };
}

MixerDisplay::TextLayout MixerDisplay::getTextLayout() const
{
    // Padding larger than the component clamps the inner area to zero rather than going negative.
    const int innerWidth = juce::jmax (0, getWidth() - 2 * style.paddingX);
    const int innerHeight = juce::jmax (0, getHeight() - 2 * style.paddingY);

    // For 200 x 40 with padding 5: inner 190 x 30, label 15, gap 2, value 13 high.
    const int labelHeight = innerHeight / 2;
    // The jmin keeps the gap within what is left: an inner height of 1 gives label 0, gap 1, value
    // 0.
    const int gap = juce::jmin (2, innerHeight - labelHeight);
    const int valueHeight = innerHeight - labelHeight - gap;

    const int first = innerWidth / 3;
    // With inner width 190 the columns are 63, 63 and 64: the third takes the remainder of the
    // integer division.
    const int second = juce::jmin (innerWidth - first, innerWidth / 3);
    const std::array<int, 3> widths { first, second, innerWidth - first - second };

    TextLayout layout;
    int x = style.paddingX;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        layout.labels[i] = { x, style.paddingY, widths[i], labelHeight };
        layout.values[i] = { x, style.paddingY + labelHeight + gap, widths[i], valueHeight };
        x += widths[i];
    }
    return layout;
}

void MixerDisplay::paint (juce::Graphics& g)
{
    const auto outline = ui_panels::joinedOutline (static_cast<float> (getWidth()), static_cast<float> (getHeight()), style.cornerRadius, ui_panels::RoundedEdge::bottom);
    // The panel being open keeps the read-out lit while the pointer is over the popup instead.
    const bool lit = isHovered || isPanelOpen;

    // A press takes precedence over the lit look.
    if (isPressed)
        ui_panels::fillOutline (g, outline, style.pressedBackgroundColour, style.pressedBackgroundOpacity);
    else if (lit)
        ui_panels::fillOutline (g, outline, style.hoverBackgroundColour, style.hoverBackgroundOpacity);
    else
        ui_panels::fillOutline (g, outline, style.backgroundColour, style.backgroundOpacity);

    if (lit)
        ui_panels::strokeOutline (g, outline, style.borderColour, style.borderOpacity, style.borderThickness);

    const auto layout = getTextLayout();
    const auto values = getValueTexts();
    for (size_t i = 0; i < labelTexts.size(); ++i)
    {
        g.setFont (style.labelFont);
        g.setColour (style.labelColour);
        g.drawText (labelTexts[i], layout.labels[i], juce::Justification::centred, false);

        g.setFont (style.valueFont);
        g.setColour (style.valueColour);
        g.drawText (values[i], layout.values[i], juce::Justification::centred, false);
    }
}

void MixerDisplay::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
    // Started only if idle, so repeated enters do not restart its interval; nothing in this class
    // stops it before the destructor.
    if (! isTimerRunning())
        startTimer (hoverCheckIntervalMs);
    // Checks at once so the panel opens on entry rather than up to one timer interval later.
    checkHover();
}

void MixerDisplay::mouseExit (const juce::MouseEvent&)
{
    // The timer keeps running and closes the panel once the pointer is over neither.
    isHovered = false;
    repaint();
}

void MixerDisplay::mouseDown (const juce::MouseEvent&)
{
    isPressed = true;
    repaint();
}

void MixerDisplay::mouseUp (const juce::MouseEvent&)
{
    isPressed = false;
    repaint();
}

void MixerDisplay::timerCallback()
{
    checkHover();
}

bool MixerDisplay::isPointerOverReadout() const
{
    // A null source, or one that returns no position, falls back to the enter and exit state.
    const auto pointer = pointerSource != nullptr ? pointerSource() : std::nullopt;
    if (! pointer.has_value())
        return isHovered; // without a pointer position, the enter and exit events tell

    // Converts the screen position to local coordinates; the test is half-open, so with width 200
    // x = 199.5 counts and x = 200 does not.
    const auto local = getLocalPoint (nullptr, *pointer);
    return local.x >= 0.0f && local.y >= 0.0f && local.x < static_cast<float> (getWidth()) && local.y < static_cast<float> (getHeight());
}

void MixerDisplay::checkHover()
{
    const bool over = isPointerOverReadout();
    // A callback left empty counts as false.
    const bool overPopup = isMouseOverPopup != nullptr && isMouseOverPopup();
    const bool inUse = isPopupInUse != nullptr && isPopupInUse();

    if (over || overPopup || inUse)
    {
        // Returning here means onHoverStart is called once per opening, not on every timer tick.
        if (isPanelOpen)
            return;

        isPanelOpen = true;
        if (onHoverStart != nullptr)
            onHoverStart();
        repaint();
    }
    else if (isPanelOpen)
    {
        isPanelOpen = false;
        if (onHoverEnd != nullptr)
            onHoverEnd();
        repaint();
    }
}

void MixerDisplay::markKnobPanelClosed()
{
    // Only clears the flag: if the pointer is still over the read-out, the next check opens the
    // panel again and calls onHoverStart.
    if (! isPanelOpen)
        return;

    isPanelOpen = false;
    repaint();
}

void MixerDisplay::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: store, then hand the repaint to the message thread.
    if (parameterID == parameterIds[inputColumn])
        inputGainDb.store (newValue);
    else if (parameterID == parameterIds[outputColumn])
        outputGainDb.store (newValue);
    else if (parameterID == parameterIds[mixColumn])
        mixPercent.store (newValue);

    // Called even for an ID it does not show, which then only repaints.
    triggerAsyncUpdate();
}

void MixerDisplay::handleAsyncUpdate()
{
    repaint();
}

} // namespace ui_core
