#pragma once

#include <gtest/gtest.h>

#include <ostream>

namespace ui_test
{

/** The ways a mode is left in the middle of a gesture: a mode change (or an undo that changes the mode) or a closed editor. */
enum class Interruption
{
    modeChange,
    closedEditor
};

struct InterruptionCase
{
    const char* name;
    Interruption interruption;
};

inline std::ostream& operator<< (std::ostream& os, const InterruptionCase& c) { return os << c.name; }

inline auto allInterruptions()
{
    return ::testing::Values (InterruptionCase { "modeChange", Interruption::modeChange },
                              InterruptionCase { "closedEditor", Interruption::closedEditor });
}

} // namespace ui_test
