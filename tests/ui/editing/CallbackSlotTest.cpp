/*
 * Checks CallbackSlot against a std::function owned elsewhere. connect installs the slot's
 * function and keeps the owner's, and a second connect first restores the owner's. The tests also
 * cover whether disconnecting, destroying or moving the slot puts the owner's function back.
 */
#include "ui/editing/CallbackSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
using Slot = CallbackSlot<std::string()>;

TEST (CallbackSlot, InstallsWhileConnectedAndPutsThePreviousFunctionBack)
{
    std::function<std::string()> target = []
    { return std::string ("owner"); };

    {
        Slot slot;
        slot.connect (target, []
                      { return std::string ("mode"); });
        EXPECT_EQ (target(), "mode");
        EXPECT_EQ (slot.getSaved()(), "owner");

        slot.connect (target, []
                      { return std::string ("again"); });
        EXPECT_EQ (target(), "again");
        EXPECT_EQ (slot.getSaved()(), "owner") << "a reconnection first puts the owner's function back";
    }

    EXPECT_EQ (target(), "owner") << "destroying the slot disconnects it";
}

TEST (CallbackSlot, AMovedSlotHandsTheConnectionOver)
{
    std::function<std::string()> target = []
    { return std::string ("owner"); };

    Slot first;
    first.connect (target, []
                   { return std::string ("mode"); });

    // The move leaves first without the connection, so disconnecting first afterwards must not
    // touch target.
    Slot second (std::move (first));
    EXPECT_FALSE (first.isConnected());
    EXPECT_TRUE (second.isConnected());

    first.disconnect();
    EXPECT_EQ (target(), "mode") << "the source no longer owns the connection";

    second.disconnect();
    EXPECT_EQ (target(), "owner");
    EXPECT_FALSE (second.isConnected());
}

TEST (CallbackSlot, AnEmptyTargetStaysEmptyAfterDisconnecting)
{
    std::function<std::string()> target;
    Slot slot;
    slot.connect (target, []
                  { return std::string ("mode"); });
    slot.disconnect();
    // An owner function that was empty is restored as empty rather than left holding the mode's
    // function.
    EXPECT_FALSE (static_cast<bool> (target));
}
} // namespace
