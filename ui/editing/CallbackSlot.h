#pragma once

#include <functional>

/**
    A scoped connection to a std::function member of another object: connecting saves the member's
    current function and stores a new one; disconnecting, or destroying the slot, puts the saved one
    back. Message thread.
*/
template <typename Signature>
class CallbackSlot
{
public:
    using Function = std::function<Signature>;

    CallbackSlot() = default;
    ~CallbackSlot() { disconnect(); }

    CallbackSlot (const CallbackSlot&) = delete;
    CallbackSlot& operator= (const CallbackSlot&) = delete;

    CallbackSlot (CallbackSlot&& other) noexcept
        : target (other.target)
        , saved (std::move (other.saved))
    {
        other.target = nullptr;
    }

    CallbackSlot& operator= (CallbackSlot&& other) noexcept
    {
        if (this != &other)
        {
            disconnect();
            target = other.target;
            saved = std::move (other.saved);
            other.target = nullptr;
        }
        return *this;
    }

    /** Disconnects any earlier connection, then installs the function in the target, saving what it held. */
    void connect (Function& targetMember, Function function)
    {
        disconnect();
        target = &targetMember;
        saved = std::move (*target);
        *target = std::move (function);
    }

    /** Puts the saved function back into the target. */
    void disconnect()
    {
        if (target == nullptr)
            return;

        *target = std::move (saved);
        saved = nullptr;
        target = nullptr;
    }

    bool isConnected() const noexcept { return target != nullptr; }

    /** The function the target held before the connection. */
    const Function& getSaved() const noexcept { return saved; }

private:
    Function* target = nullptr;
    Function saved;
};
