#pragma once

#include "ui/editing/CallbackSlot.h"
#include "ui/editing/EditorMode.h"
#include "ui/editing/HarmonicBalanceDisplay.h"
#include "ui/editing/WindowPressWatcher.h"
#include "ui/widgets/CustomScrollBarLookAndFeel.h"
#include "ui/widgets/ScreenPointer.h"
#include "ui/widgets/VerticalSlider.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

/**
    The harmonic mode: a horizontally scrolling row of 41 vertical sliders, the base-table weight
    ("WT") and the amounts of harmonics 1 to 40, under a line that names the slider under the
    pointer. A slider drag is one undo step "Adjust Harmonics"; wheel steps ("Adjust Harmonics")
    and arrow keys ("Apply Harmonics") on one slider are one step per burst, which ends 500 ms
    after the last of them or as soon as anything else happens; any other change is recorded at
    once as "Apply Harmonics". A sideways wheel or swipe over the row scrolls it. Under odd symmetry
    the even harmonics are hidden and held at 0. Message thread.
*/
class HarmonicMode : public EditorMode,
                     public juce::Slider::Listener,
                     public transfer_function_editor::Controllers::TransferFunctionController::SymmetrySettingsListener,
                     private juce::MultiTimer
{
public:
    static constexpr int numSliders = dsp_core::LayeredTransferFunction::numCoefficients;
    static constexpr int minimumSliderWidth = 24;
    static constexpr int scrollBarThickness = 8;
    static constexpr int balanceDisplayHeight = 18;
    static constexpr int burstCommitMs = 500;
    static constexpr int hoverCheckIntervalMs = 100;

    explicit HarmonicMode (transfer_function_editor::Controllers::TransferFunctionController& controllerToUse);
    ~HarmonicMode() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Renders base and harmonics, follows the controller's harmonic and symmetry changes, shows the balance display. */
    void activate (const transfer_function_editor::Snapshot& before) override;

    /** Gives the controller's callbacks back and ends a running slider drag (recorded unless a restore has just overwritten it). */
    void deactivate() override;

    /** While a slider is dragged: its name and the coefficient's value; empty otherwise. */
    juce::String getStatusText() const override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

    void symmetrySettingsChanged() override;

    /** The slider values from the model's coefficients, without notification; the row keeps its scroll position. */
    void syncSlidersFromModel();
    void updateSliderTooltips();

    /** Even harmonics are shown (with their amounts) only without odd symmetry; under it they show 0. */
    void updateEvenSliderVisibility();

    /** Writes the 41 slider values: straight into the model during a drag or a burst, otherwise as one recorded edit. */
    void applySliderValues();

    bool isBurstPending() const noexcept { return burstStartSnapshot.has_value(); }

    /** Where the pointer is, asked while a slider is named so the name goes when the pointer has left; the desktop's by default. */
    void setPointerSource (ui_core::ScreenPointerSource source);

    void parentHierarchyChanged() override;

    ui_core::VerticalSlider& getSlider (int index) { return *sliders[static_cast<size_t> (index)]; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getSliderContainer() noexcept;
    ui_components::HarmonicBalanceDisplay* getBalanceDisplay() noexcept { return balanceDisplay.get(); }

private:
    class AmountSlider;
    class SliderContainer;
    class SliderFocusListener;

    enum TimerId
    {
        burstTimer,
        hoverTimer
    };

    std::unique_ptr<ui_core::VerticalSlider> createAmountSlider (int index);
    int indexOf (const juce::Slider* slider) const;
    double coefficient (int index) const;
    juce::String describe (int index) const;

    /** Runs a wheel step or arrow key of one slider as part of that slider's burst; returns what the handler returns. */
    bool runInBurst (int index, const juce::String& description, const std::function<bool()>& handler);
    /** Records a pending burst now (the timer does so 500 ms after its last event). */
    void commitBurst();
    void dropBurst();
    void showHovered (int index);
    bool isNamed (int sliderIndex) const noexcept { return hoveredSliderIndex == sliderIndex; }
    /** One hover check (every 100 ms while a slider is named): the name goes once the pointer is off that slider. */
    void checkHover();
    bool isPointerOver (const juce::Component& slider, juce::Point<float> screenPosition) const;
    void timerCallback (int timerId) override;

    // Declared first, so destroyed last: the container and the viewport refer to them.
    std::array<std::unique_ptr<ui_core::VerticalSlider>, numSliders> sliders;
    juce::Colour backgroundColour;
    ui_core::CustomScrollBarLookAndFeel scrollBarLookAndFeel;
    std::unique_ptr<SliderContainer> sliderContainer;
    juce::Viewport viewport { {} };
    std::unique_ptr<SliderFocusListener> focusListener;
    std::unique_ptr<ui_components::HarmonicBalanceDisplay> balanceDisplay;
    std::optional<transfer_function_editor::Snapshot> dragStartSnapshot;
    int draggedSliderIndex = -1;
    std::optional<transfer_function_editor::Snapshot> burstStartSnapshot;
    int burstSliderIndex = -1;
    juce::String burstDescription;
    bool runningBurstEvent = false; // the framework's drag notifications around a wheel step belong to the burst
    int hoveredSliderIndex = -1;
    ui_core::ScreenPointerSource pointerSource { ui_core::desktopPointerPosition };
    CallbackSlot<void()> harmonicsCallbackSlot;
    bool active = false;
    bool dragInterrupted = false; // a drag that deactivate ended: the rest of it is ignored
    // A pending burst is recorded before a click anywhere in the window acts.
    WindowPressWatcher pressWatcher { *this, [this]
                                      { commitBurst(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonicMode)
};
