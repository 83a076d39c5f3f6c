#include "ui/widgets/IconButton.h"

#include "harness/EditorFixture.h"
#include "harness/MouseEvents.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

namespace
{
/** Sets one harmonic amount of the model; undoable. */
class SetAmount : public juce::UndoableAction
{
public:
    SetAmount (dsp_core::LayeredTransferFunction& m, double v)
        : model (m), value (v) {}
    bool perform() override
    {
        previous = model.getCoefficient (1);
        model.setCoefficient (1, value);
        return true;
    }
    bool undo() override
    {
        model.setCoefficient (1, previous);
        return true;
    }

private:
    dsp_core::LayeredTransferFunction& model;
    double value;
    double previous = 0.0;
};

using Harness = ui_test::EditorFixture;

TEST_F (Harness, ASyntheticClickEditsTheRealModelUndoably)
{
    ui_core::IconButton button ("amount");
    button.setBounds (0, 0, 24, 24);
    button.setVisible (true);
    int clicks = 0;
    button.onClick = [&]
    {
        ++clicks;
        undoManager.beginNewTransaction ("Set Amount");
        undoManager.perform (new SetAmount (model(), 0.75));
    };
    const auto before = model().getCoefficient (1);

    ui_test::mouse::click (button, { 12.0f, 12.0f });
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (model().getCoefficient (1), 0.75);

    ui_test::mouse::press (button, { 12.0f, 12.0f });
    ui_test::mouse::drag (button, { 40.0f, 12.0f });
    EXPECT_EQ (clicks, 1) << "nothing happens before the release";
    ui_test::mouse::release (button, { 40.0f, 12.0f });

    ASSERT_TRUE (undoManager.undo());
    EXPECT_EQ (model().getCoefficient (1), before);
}

// Started without a display, the program must not reach the X server that may run at ":0" (a
// desktop, another run's Xvfb): it would die when that server goes away.
TEST (TestProgram, WithoutADisplayReachesNoXServer)
{
    if (test_support::hasDisplay())
        GTEST_SKIP() << "runs without a display";

    EXPECT_EQ (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
}

} // namespace
