#include "ui/editing/TransferFunctionPanel.h"

#include "editing/BrushType.h"

#include "editing/PanelRig.h"
#include "harness/OnScreen.h"
#include "ui/widgets/ComboBoxPopupLookAndFeel.h"

#include <gtest/gtest.h>

// Pop-up menus and keyboard focus need a window: these run under Xvfb (CTest label "display").
namespace
{
using transfer_function_editor::BrushType;
using namespace ui_test;

class TransferFunctionPanelOnScreen : public PanelRig
{
protected:
    /**
        Shows the panel in a window and waits until the window manager has made it the active one:
        menus close at once otherwise. A loaded window manager may pass over the first request, so
        the window asks again now and then.
    */
    void show()
    {
        window = std::make_unique<OnScreen> (*panel, juce::Rectangle<int> { 100, 100, editorPanelWidth, editorPanelHeight });
        bool active = false;
        for (int attempt = 0; attempt < 5 && ! active; ++attempt)
        {
            window->getWindow().toFront (true);
            active = runUntil ([]
                               { return juce::Process::isForegroundProcess(); },
                               2000);
        }
        ASSERT_TRUE (active);
    }

    /**
        Clicks an option button and waits for its menu. On a loaded machine the window manager may
        still be moving the focus when the first click lands, and a menu opened then closes at once;
        a person would click again, and so does this.
    */
    bool openMenuOf (const char* name)
    {
        if (! runUntil ([&]
                        { return button (name).isShowing(); }))
            return false;

        for (int attempt = 0; attempt < 3; ++attempt)
        {
            click (name);
            if (runUntil ([]
                          { return findOpenPopupMenu() != nullptr; },
                          3000))
                return true;
        }
        return false;
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        runUntil ([]
                  { return findOpenPopupMenu() == nullptr; });
        window.reset();
    }

    std::unique_ptr<OnScreen> window;
};

TEST_F (TransferFunctionPanelOnScreen, TheBrushButtonOpensItsMenuAtTheButtonInItsOwnLookAndAChoiceSetsTheBrush)
{
    UI_TEST_REQUIRE_DISPLAY();

    show();
    click ("drawEditor");
    auto& brush = button ("brush_selector");
    ASSERT_TRUE (brush.isShowing());

    ASSERT_TRUE (openMenuOf ("brush_selector"));
    auto* menu = findOpenPopupMenu();
    EXPECT_NE (dynamic_cast<ui_core::ComboBoxPopupLookAndFeel*> (&menu->getLookAndFeel()), nullptr) << "the menu's own look";
    const auto at = brush.getScreenBounds();
    const auto shown = menu->getScreenBounds();
    EXPECT_TRUE (shown.getY() >= at.getBottom() - 2 || shown.getBottom() <= at.getY() + 2) << "beside the button, not over it";
    EXPECT_LT (std::abs (shown.getX() - at.getX()), 300);

    // Down twice from the top, then Return: the second item, the roller.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runUntil ([this]
                           { return panel->getBrushType() != BrushType::Standard; }));
    EXPECT_EQ (panel->getBrushType(), BrushType::Roller);
    EXPECT_EQ (controller.getBrushSettings().getType(), BrushType::Roller);
    EXPECT_EQ (brush.getTooltip(), "Brush: Roller (smoothing)");
    EXPECT_TRUE (panel->getVisualizer().isBrushCursorVisible());
    EXPECT_EQ (history(), juce::StringArray ("Switch to Paint Mode")) << "a brush is a setting, not an edit";
}

TEST_F (TransferFunctionPanelOnScreen, ADismissedMenuChangesNothing)
{
    UI_TEST_REQUIRE_DISPLAY();

    show();
    click ("splineEditor");
    undoManager.clearUndoHistory();
    const auto step = controller.getGridSnapSettings().step;

    ASSERT_TRUE (openMenuOf ("grid_size"));
    findOpenPopupMenu()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (runUntil ([]
                           { return findOpenPopupMenu() == nullptr; }));

    EXPECT_EQ (controller.getGridSnapSettings().step, step);
    EXPECT_TRUE (history().isEmpty());
}

TEST_F (TransferFunctionPanelOnScreen, TheSplineModeLiesOverTheViewAndTakesTheKeys)
{
    UI_TEST_REQUIRE_DISPLAY();

    show();
    click ("splineEditor");
    auto& spline = panel->getCoordinator().getSplineMode();
    auto& view = panel->getVisualizer();

    EXPECT_EQ (panel->getComponentAt (view.getBounds().getCentre()), &spline) << "the pointer over the view reaches the spline mode";
    EXPECT_TRUE (runUntil ([&]
                           { return spline.hasKeyboardFocus (false); }));

    // Leaving it hands the area back to the view.
    click ("harmonicEditor");
    EXPECT_NE (panel->getComponentAt (view.getBounds().getCentre()), &spline);
    EXPECT_EQ (spline.getParentComponent(), nullptr);
}

} // namespace
