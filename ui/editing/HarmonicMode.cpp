/*
 * Shows one vertical slider per coefficient in a horizontally scrolling row: index 0 for the
 * wavetable mix, the rest for harmonics. It writes their values to the model while the mode is
 * active. A mouse drag captures a snapshot on start and records it on release. Wheel steps and
 * arrow keys run in a burst that is recorded after a pause, on another slider, on focus loss or on
 * other keys. A change reported by the controller drops any open burst and reloads the sliders.
 * Odd symmetry hides and zeroes the even harmonics.
 */
#include "ui/editing/HarmonicMode.h"

#include "ui/theme/StyleBuilders.h"
#include "ui/theme/ThemeTokens.h"

#include <cmath>

namespace
{
const juce::String dragName { "Adjust Harmonics" };
const juce::String applyName { "Apply Harmonics" };

// Width in pixels of the gradient drawn over each clipped end of the row.
constexpr int edgeShadeWidth = 20;
const juce::Colour edgeShade { 0x4c000000 };

// Below a visible scroll bar the row leaves the bar's thickness and a small gap free.
int scrollBarAllowance() { return HarmonicMode::scrollBarThickness + ui_core::sizeTokens()[5]; }

// Even harmonics start at 2; index 0 is the wavetable mix and stays visible under odd symmetry.
constexpr bool isEvenHarmonic (int index) { return index >= 2 && index % 2 == 0; }

// The keys the framework's slider steps its value with.
bool isStepKey (const juce::KeyPress& key)
{
    // Modified arrows take the ordinary key path, which commits any open burst first.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const int code = key.getKeyCode();
    return code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey;
}
} // namespace

//==============================================================================
/** A harmonic slider that tells the mode when the mouse enters and leaves it, hands its wheel steps and arrow keys to the mode's bursts, and sideways wheels to the row. */
class HarmonicMode::AmountSlider : public ui_core::VerticalSlider
{
public:
    AmountSlider (HarmonicMode& modeToTell, int sliderIndex)
        : mode (modeToTell), index (sliderIndex) {}

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (! isStepKey (key))
        {
            mode.commitBurst();
            return VerticalSlider::keyPressed (key);
        }

        // Whether the slider used the key comes back through runInBurst, so an unused arrow can
        // still reach other components.
        return mode.runInBurst (index, applyName, [&]
                                { return VerticalSlider::keyPressed (key); });
    }

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        // The base component passes the event up to the viewport, which scrolls the row.
        if (std::abs (wheel.deltaX) > std::abs (wheel.deltaY))
        {
            juce::Component::mouseWheelMove (e, wheel);
            return;
        }

        mode.runInBurst (index, dragName, [&]
                         {
                             VerticalSlider::mouseWheelMove (e, wheel);
                             return true; });
    }

    void focusLost (FocusChangeType cause) override
    {
        // Leaving by focus ends the burst at once rather than after the pause.
        mode.commitBurst();
        VerticalSlider::focusLost (cause);
    }

    // The balance display names the slider under the mouse.
    void mouseEnter (const juce::MouseEvent& e) override
    {
        VerticalSlider::mouseEnter (e);
        mode.showHovered (index);
    }

    void mouseExit (const juce::MouseEvent& e) override
    {
        VerticalSlider::mouseExit (e);
        mode.showHovered (-1);
    }

    // A motion over the slider names it again, whatever let go of it since the pointer came in.
    void mouseMove (const juce::MouseEvent& e) override
    {
        VerticalSlider::mouseMove (e);
        // showHovered restarts the hover timer, so it runs only when isNamed reports false.
        if (! mode.isNamed (index))
            mode.showHovered (index);
    }

private:
    HarmonicMode& mode;
    const int index;
};

//==============================================================================
/** The viewport's content: the visible sliders side by side, at least 24 pixels each. */
class HarmonicMode::SliderContainer : public juce::Component
{
public:
    explicit SliderContainer (std::array<std::unique_ptr<ui_core::VerticalSlider>, numSliders>& slidersToShow)
        : sliders (slidersToShow)
    {
        for (auto& slider : sliders)
            addAndMakeVisible (*slider);
    }

    void resized() override
    {
        // Only visible sliders count, so even sliders hidden under odd symmetry take no width.
        int visible = 0;
        for (auto& slider : sliders)
            visible += slider->isVisible() ? 1 : 0;

        if (visible == 0)
        {
            setSize (0, getHeight());
            return;
        }

        // Shares the width among visible sliders with a floor. For example, 400 pixels over 20
        // sliders gives 20; a minimum of 24 raises that, making the row 480 wide.
        const int width = juce::jmax (getWidth() / visible, minimumSliderWidth);
        // Integer division drops the remainder: 601 over 20 gives 30 each and a 600-wide row.
        setSize (visible * width, getHeight());

        int x = 0;
        for (auto& slider : sliders)
        {
            if (slider->isVisible())
            {
                slider->setBounds (x, 0, width, getHeight());
                x += width;
            }
            else
            {
                slider->setBounds ({});
            }
        }
    }

    // Shades the visible ends of a row that continues beyond them.
    void paintOverChildren (juce::Graphics& g) override
    {
        const auto* parent = getParentComponent();
        if (parent == nullptr || getWidth() <= parent->getWidth())
            return;

        // These are the parent's edges in the container's coordinates. With the container at x =
        // -100 in a 300-wide parent, they are 100 and 400.
        const auto visibleLeft = static_cast<float> (-getX());
        const auto visibleRight = static_cast<float> (parent->getWidth() - getX());
        const auto height = static_cast<float> (getHeight());

        if (getX() < 0)
        {
            // Fades from the shade colour at the visible left edge to transparent across the shade
            // width.
            g.setGradientFill ({ edgeShade, visibleLeft, 0.0f, edgeShade.withAlpha ((juce::uint8) 0), visibleLeft + edgeShadeWidth, 0.0f, false });
            g.fillRect (juce::Rectangle<float> (visibleLeft, 0.0f, edgeShadeWidth, height));
        }

        // The right end is shaded only when the row continues past the parent's right edge.
        if (visibleRight < static_cast<float> (getWidth()))
        {
            g.setGradientFill ({ edgeShade.withAlpha ((juce::uint8) 0), visibleRight - edgeShadeWidth, 0.0f, edgeShade, visibleRight, 0.0f, false });
            g.fillRect (juce::Rectangle<float> (visibleRight - edgeShadeWidth, 0.0f, edgeShadeWidth, height));
        }
    }

private:
    std::array<std::unique_ptr<ui_core::VerticalSlider>, numSliders>& sliders;
};

//==============================================================================
/** Scrolls the row so that a slider that takes the keyboard focus is in view. */
class HarmonicMode::SliderFocusListener : public juce::FocusChangeListener
{
public:
    SliderFocusListener (juce::Viewport& viewportToScroll, juce::Component& containerToWatch)
        : viewport (viewportToScroll), container (containerToWatch) {}

    void globalFocusChanged (juce::Component* focused) override
    {
        if (focused == nullptr || ! container.isParentOf (focused))
            return;

        // The focused slider's bounds in container coordinates, which are what the view position
        // is measured in.
        const auto bounds = container.getLocalArea (focused->getParentComponent(), focused->getBounds());
        const int viewX = viewport.getViewPositionX();

        // Scrolls just enough. For example, bounds 500..530 in a 300-wide view at 100 move the
        // view to 230, aligning the slider to the right edge.
        if (bounds.getX() < viewX)
            viewport.setViewPosition (bounds.getX(), 0);
        else if (bounds.getRight() > viewX + viewport.getWidth())
            viewport.setViewPosition (bounds.getRight() - viewport.getWidth(), 0);
    }

private:
    juce::Viewport& viewport;
    juce::Component& container;
};

//==============================================================================
HarmonicMode::HarmonicMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse)
    : EditorMode (controllerToUse)
    , backgroundColour (ui_core::themeColours().background)
{
    for (int i = 0; i < numSliders; ++i)
    {
        auto& slider = sliders[static_cast<size_t> (i)];
        slider = createAmountSlider (i);
        slider->addListener (this);
        // Index 0 is labelled WT and the rest by harmonic number.
        slider->setLabel (i == 0 ? juce::String ("WT") : juce::String (i));
    }

    sliderContainer = std::make_unique<SliderContainer> (sliders);
    // The viewport does not own the container; the unique_ptr member does.
    viewport.setViewedComponent (sliderContainer.get(), false);
    viewport.setScrollBarsShown (false, true);

    const auto& theme = ui_core::themeColours();
    ui_core::CustomScrollBarLookAndFeel::Style barStyle;
    barStyle.thumbColour = theme.icon.withAlpha ((juce::uint8) 0x40);
    barStyle.thumbHoverColour = theme.icon.withAlpha ((juce::uint8) 0x66);
    barStyle.thumbPressedColour = theme.icon.withAlpha ((juce::uint8) 0x99);
    barStyle.trackColour = juce::Colours::transparentBlack;
    barStyle.trackHoverColour = theme.raisedSurface.withAlpha ((juce::uint8) 0x0d);
    barStyle.width = static_cast<float> (scrollBarThickness);
    barStyle.thumbCornerRadius = 2.0f;
    scrollBarLookAndFeel.setStyle (barStyle);

    viewport.setScrollBarThickness (scrollBarThickness);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.setLookAndFeel (&scrollBarLookAndFeel);
    // The bar hides when the row fits, which resized() checks to decide whether to leave room for
    // it.
    bar.setAutoHide (true);

    addAndMakeVisible (viewport);

    focusListener = std::make_unique<SliderFocusListener> (viewport, *sliderContainer);
    // Registered with the desktop globally, so the destructor removes it before the listener is
    // freed.
    juce::Desktop::getInstance().addFocusChangeListener (focusListener.get());

    syncSlidersFromModel();
}

HarmonicMode::~HarmonicMode()
{
    // Deactivating first settles any open gesture and disconnects the controller callback while
    // members still exist.
    if (active)
        deactivate();
    stopTimer (burstTimer);
    stopTimer (hoverTimer);

    juce::Desktop::getInstance().removeFocusChangeListener (focusListener.get());
    // The bar's look-and-feel is a member, so it is detached before that member is destroyed.
    viewport.getHorizontalScrollBar().setLookAndFeel (nullptr);

    for (auto& slider : sliders)
        slider->removeListener (this);
}

std::unique_ptr<ui_core::VerticalSlider> HarmonicMode::createAmountSlider (int index)
{
    auto slider = std::make_unique<AmountSlider> (*this, index);
    slider->setStyle (ui_core::makeHarmonicSliderStyle());
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider->setWantsKeyboardFocus (true);
    slider->setRange (0.0, 1.0, 0.0);
    slider->setSkewFactor (1.0);
    slider->setTooltip ("amount");
    return slider;
}

juce::Component& HarmonicMode::getSliderContainer() noexcept { return *sliderContainer; }

int HarmonicMode::indexOf (const juce::Slider* slider) const
{
    for (int i = 0; i < numSliders; ++i)
        if (sliders[static_cast<size_t> (i)].get() == slider)
            return i;
    return -1;
}

double HarmonicMode::coefficient (int index) const
{
    const auto& model = controller.getModel();
    // Indices past the model's coefficients read as 0, so every slider gets a value.
    return index >= 0 && index < static_cast<int> (model.getCoefficients().size()) ? model.getCoefficient (index) : 0.0;
}

juce::String HarmonicMode::describe (int index) const
{
    // E.g. index 0 at 0.5 reads "Wavetable Mix: 0.50"; index 3 at 0.25 reads "Harmonic 3 Amount:
    // 0.25".
    if (index == 0)
        return juce::String::formatted ("Wavetable Mix: %.2f", coefficient (0));
    return juce::String::formatted ("Harmonic %d Amount: %.2f", index, coefficient (index));
}

//==============================================================================
void HarmonicMode::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour.withAlpha ((juce::uint8) 0x03));
    g.setColour (backgroundColour);
    g.drawLine (0.0f, 0.0f, static_cast<float> (getWidth()), 0.0f, 2.0f);
}

void HarmonicMode::resized()
{
    // A 1-pixel margin on each side; jmax keeps the area non-negative for a tiny mode.
    auto area = juce::Rectangle<int> (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2));

    // The balance display names the slider under the pointer on a line of its own above the row.
    const auto displayArea = area.removeFromTop (balanceDisplayHeight);
    // The strip is reserved whether or not the display exists, so the row stays put between
    // activations.
    if (balanceDisplay != nullptr)
        balanceDisplay->setBounds (displayArea);

    viewport.setBounds (area);
    const int width = area.getWidth();
    const int height = area.getHeight();

    // The container's own layout sets its final width; the scroll bar then shows if the row is wider.
    auto& container = *sliderContainer;
    // Starts the container at the viewport's size, keeping its position; its own layout then
    // widens it if the sliders need more.
    container.setBounds (container.getX(), container.getY(), width, height);
    // When the row overflows and the bar shows, the container is shortened so the sliders end
    // above the bar.
    if (viewport.getHorizontalScrollBar().isVisible())
        container.setSize (container.getWidth(), juce::jmax (0, height - scrollBarAllowance()));
    // Called explicitly so the sliders are laid out again even when the setters left the size
    // unchanged.
    container.resized();
}

//==============================================================================
void HarmonicMode::activate (const transfer_function_editor::Snapshot&)
{
    controller.getModel().setRenderMode (dsp_core::LayeredTransferFunction::RenderMode::Harmonic);

    // Connected here and disconnected in deactivate, so the controller's callback is heard only
    // while the mode is current.
    harmonicsCallbackSlot.connect (controller.onHarmonicsChanged, [this]
                                   {
                                       // Our own bursts write the model without this call: any change heard here
                                       // (an undo, a restore, another edit) leaves the burst's start state behind.
                                       dropBurst();
                                       syncSlidersFromModel(); });
    controller.addSymmetrySettingsListener (this);

    // A fresh display per activation; deactivate destroys it.
    balanceDisplay = std::make_unique<ui_components::HarmonicBalanceDisplay>();
    addAndMakeVisible (*balanceDisplay);

    active = true;
    pressWatcher.watch (true);

    // Visibility, then layout, then values: the row measures the right sliders, and syncing last
    // matches every slider to the model.
    updateEvenSliderVisibility();
    resized();
    syncSlidersFromModel();
}

void HarmonicMode::deactivate()
{
    // An open burst is settled before the drag, so the two never merge.
    commitBurst();

    // A drag cut short still ends as one undo step; what is left of it no longer edits.
    if (dragStartSnapshot.has_value())
        dragInterrupted = true;
    // The snapshot is recorded or dropped here. The flag set above stays until sliderDragEnded, so
    // further value changes from the cut-short drag are ignored.
    finishInterruptedGesture (dragStartSnapshot, dragName);
    draggedSliderIndex = -1;

    active = false;
    pressWatcher.watch (false);

    harmonicsCallbackSlot.disconnect();
    controller.removeSymmetrySettingsListener (this);

    // Clears hover state and stops the hover timer while the display still exists.
    showHovered (-1);
    balanceDisplay.reset();
}

juce::String HarmonicMode::getStatusText() const
{
    // Only a running mouse drag gives a read-out.
    return draggedSliderIndex >= 0 ? describe (draggedSliderIndex) : juce::String();
}

//==============================================================================
void HarmonicMode::sliderValueChanged (juce::Slider*)
{
    if (! active || dragInterrupted)
        return;

    // syncSlidersFromModel writes without notification, so reloading never comes back here as an
    // edit.
    applySliderValues();
    updateSliderTooltips();
}

void HarmonicMode::sliderDragStarted (juce::Slider* slider)
{
    // Drag notifications raised while a burst handler runs are ignored, so the burst owns that
    // change.
    if (! active || runningBurstEvent)
        return;

    commitBurst();
    draggedSliderIndex = indexOf (slider);
    // From here on applySliderValues writes the model directly, and the release records one step.
    dragStartSnapshot = controller.captureSnapshot();
}

void HarmonicMode::sliderDragEnded (juce::Slider*)
{
    if (runningBurstEvent)
        return;

    draggedSliderIndex = -1;

    // Deactivate already settled an interrupted drag. Its end only clears the flag and, if the
    // mode is active again, reloads the sliders.
    if (dragInterrupted)
    {
        dragInterrupted = false;
        if (active)
            syncSlidersFromModel();
        return;
    }

    recordGesture (dragStartSnapshot, dragName);
}

void HarmonicMode::applySliderValues()
{
    std::vector<double> values (numSliders);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = sliders[i]->getValue();

    // Under odd symmetry, indices 2, 4, 6 and so on are sent as 0 whatever their sliders hold.
    if (controller.isOddSymmetryEnabled())
        for (size_t i = 2; i < values.size(); i += 2)
            values[i] = 0.0;

    // Inside a drag or burst, values go straight into the model and the gesture's end records
    // them; otherwise the controller applies them.
    if (dragStartSnapshot.has_value() || burstStartSnapshot.has_value())
    {
        // One version for the whole row, so the renderer sees the 41 values together.
        auto& model = controller.getModel();
        const dsp_core::LayeredTransferFunction::BatchScope batch (model);
        // Writes only as many coefficients as both the row and the model have.
        const auto count = juce::jmin (values.size(), model.getCoefficients().size());
        for (size_t i = 0; i < count; ++i)
            model.setCoefficient (static_cast<int> (i), values[i]);
        return;
    }

    controller.applyHarmonics (values);
}

//==============================================================================
bool HarmonicMode::runInBurst (int index, const juce::String& description, const std::function<bool()>& handler)
{
    // A running drag takes the change in; an inactive mode records nothing.
    if (! active || dragStartSnapshot.has_value() || dragInterrupted)
        return handler();

    // A step on another slider first records the previous slider's burst, so each burst covers one
    // slider.
    if (burstStartSnapshot.has_value() && burstSliderIndex != index)
        commitBurst();

    if (! burstStartSnapshot.has_value())
    {
        // The first step captures the before-state and keeps its description, e.g. "Apply
        // Harmonics" for keys, "Adjust Harmonics" for the wheel.
        burstStartSnapshot = controller.captureSnapshot();
        burstSliderIndex = index;
        burstDescription = description;
    }

    bool used = false;
    {
        const juce::ScopedValueSetter<bool> running (runningBurstEvent, true);
        used = handler();
    }

    // Each step restarts the timer, so steady steps stay one undo step until a pause of
    // burstCommitMs.
    startTimer (burstTimer, burstCommitMs);
    return used;
}

void HarmonicMode::commitBurst()
{
    stopTimer (burstTimer);
    burstSliderIndex = -1;
    // Records the burst unless a restore is running; either way burstStartSnapshot ends empty, and
    // with no burst nothing is recorded.
    finishInterruptedGesture (burstStartSnapshot, burstDescription);
}

void HarmonicMode::dropBurst()
{
    stopTimer (burstTimer);
    burstSliderIndex = -1;
    burstStartSnapshot.reset();
}

void HarmonicMode::parentHierarchyChanged()
{
    pressWatcher.watch (active);
}

//==============================================================================
void HarmonicMode::setPointerSource (ui_core::ScreenPointerSource source)
{
    pointerSource = std::move (source);
}

void HarmonicMode::showHovered (int index)
{
    // Hover is tracked only while the display exists; otherwise the index is forced to -1.
    hoveredSliderIndex = balanceDisplay != nullptr ? index : -1;
    if (balanceDisplay != nullptr)
        balanceDisplay->setActiveHarmonic (index);

    // The exit event does not always come (the pointer warped or gone from the window): poll as well.
    if (hoveredSliderIndex >= 0)
        startTimer (hoverTimer, hoverCheckIntervalMs);
    else
        stopTimer (hoverTimer);
}

void HarmonicMode::checkHover()
{
    if (hoveredSliderIndex < 0)
    {
        stopTimer (hoverTimer);
        return;
    }

    // The slider being dragged holds the pointer until the release, as the framework's events do.
    if (draggedSliderIndex >= 0)
        return;

    // With no pointer source or no reported position, the current name is kept.
    const auto pointer = pointerSource != nullptr ? pointerSource() : std::nullopt;
    if (pointer.has_value() && ! isPointerOver (getSlider (hoveredSliderIndex), *pointer))
        showHovered (-1);
}

bool HarmonicMode::isPointerOver (const juce::Component& slider, juce::Point<float> screenPosition) const
{
    // Asked of the window, so a slider scrolled out of view or a pointer outside the window is not over it.
    auto* window = slider.getTopLevelComponent();
    // Asks the window which component is on top at the converted point; a hit on the slider or any
    // child counts.
    const auto* under = window->getComponentAt (window->getLocalPoint (nullptr, screenPosition));
    return under != nullptr && (under == &slider || slider.isParentOf (under));
}

void HarmonicMode::timerCallback (int timerId)
{
    // Two timer ids share this callback: the burst timer commits, any other id runs the hover
    // check.
    if (timerId == burstTimer)
        commitBurst();
    else
        checkHover();
}

//==============================================================================
void HarmonicMode::symmetrySettingsChanged()
{
    // Even sliders first, then the row's layout for the new count, then the mode's own area.
    updateEvenSliderVisibility();
    sliderContainer->resized();
    resized();
}

void HarmonicMode::syncSlidersFromModel()
{
    const auto viewPosition = viewport.getViewPosition();

    for (int i = 0; i < numSliders; ++i)
        sliders[static_cast<size_t> (i)]->setValue (coefficient (i), juce::dontSendNotification);

    // The view position taken before the value updates is put back, keeping the row where it was
    // scrolled.
    viewport.setViewPosition (viewPosition);
    updateSliderTooltips();
}

void HarmonicMode::updateSliderTooltips()
{
    for (int i = 0; i < numSliders; ++i)
        sliders[static_cast<size_t> (i)]->setTooltip (describe (i));
}

void HarmonicMode::updateEvenSliderVisibility()
{
    const bool odd = controller.isOddSymmetryEnabled();

    for (int i = 0; i < numSliders; ++i)
    {
        if (! isEvenHarmonic (i))
            continue;

        auto& slider = *sliders[static_cast<size_t> (i)];
        slider.setVisible (! odd);
        // A hidden even slider holds 0, matching the 0 that applySliderValues sends; a shown one
        // gets the model's value back.
        slider.setValue (odd ? 0.0 : coefficient (i), juce::dontSendNotification);
    }
}
