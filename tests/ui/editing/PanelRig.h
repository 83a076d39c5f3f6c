#pragma once

#include "editing/EditorWindowPanelLayout.h"
#include "harness/EditorFixture.h"
#include "support/MessageLoop.h"
#include "ui/editing/TransferFunctionPanel.h"

#include <gtest/gtest.h>

#include <memory>

namespace ui_test
{

/**
    A transfer-function panel over a real controller, set up as the editor window sets it up: its
    layout record, the editor's size, and the coordinator's mode changes refreshing the buttons.
*/
class PanelRig : public EditorFixture
{
protected:
    using EditingMode = transfer_function_editor::EditingMode;
    using Panel = transfer_function_editor::TransferFunctionPanel;

    PanelRig()
    {
        panel = std::make_unique<Panel> (controller);
        panel->setLayout (editorWindowPanelLayout());
        panel->setSize (editorPanelWidth, editorPanelHeight);
        panel->getCoordinator().onModeChanged = [this] (EditingMode)
        { panel->updateModeButtons(); };
    }

    ~PanelRig() override
    {
        panel.reset();
        test_support::runMessageLoop (10); // lets a restore's posted flag clear reach a live controller
    }

    ui_core::IconButton& button (const char* name)
    {
        auto* found = panel->findButton (name);
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    /** A click as the button delivers it (toggling, radio group), waited for on the message loop. */
    void click (const char* name)
    {
        struct Probe : juce::Button::Listener
        {
            bool clicked = false;
            void buttonClicked (juce::Button*) override { clicked = true; }
        } probe;

        auto& b = button (name);
        b.addListener (&probe);
        b.triggerClick();
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&]
                                                        { return probe.clicked; }))
            << name << " was not clicked";
        b.removeListener (&probe);
    }

    /** Switches to a mode through its button. */
    void switchTo (EditingMode mode)
    {
        switch (mode)
        {
            case EditingMode::Draw:
                click ("drawEditor");
                break;
            case EditingMode::Harmonic:
                click ("harmonicEditor");
                break;
            case EditingMode::Spline:
                click ("splineEditor");
                break;
            case EditingMode::Equation:
                click ("equationEditor");
                break;
        }
    }

    juce::StringArray history() const { return undoManager.getUndoDescriptions(); }

    EditingMode mode() const { return panel->getCoordinator().getEditingMode(); }

    std::unique_ptr<Panel> panel;
};

} // namespace ui_test
