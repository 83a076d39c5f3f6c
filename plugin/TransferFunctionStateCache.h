#pragma once

#include "engine/GuardedTimer.h"
#include "engine/LayeredTransferFunction.h"
#include "plugin/LivenessGuard.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <mutex>
#include <optional>

/**
    The transfer function as a host's state request writes it, kept so that a request on a host
    thread never reads the live model while the message thread writes it. The message thread builds
    it from the live model (on request, and every refresh period when the model changed); a host
    restore puts its tree in place until the message thread has applied it. Any thread, as marked.
*/
class TransferFunctionStateCache : private dsp_core::GuardedTimer
{
public:
    struct Entry
    {
        juce::ValueTree model; // the model's own tree, without editing mode and preset path
        juce::String presetPath;
    };

    static constexpr int refreshPeriodMs = 100;
    static constexpr int maxWaitMs = 1000;

    /** The path function is called on the message thread only. */
    TransferFunctionStateCache (const dsp_core::LayeredTransferFunction& liveModel, std::function<juce::String()> currentPresetPath);
    ~TransferFunctionStateCache() override;

    /** Builds the first entry on the calling thread (nothing else uses the model yet) and starts the periodic refresh. */
    void start();

    /**
        Any thread: the entry to write. Off the message thread, an entry older than the model is
        first rebuilt on the message thread; when that does not happen within maxWaitMs (the
        message thread is busy), the last entry built is used. Never reads the model itself there.
    */
    Entry read();

    /**
        Any thread: a restored tree is on its way to the message thread; until the restore ends,
        read() gives what the model will then hold. An invalid tree keeps the curve and an absent
        path keeps the path.
    */
    void beginRestore (const juce::ValueTree& restoredModel, const std::optional<juce::String>& restoredPath);

    /** Message thread: the model holds what the restore brought; the entry follows the model again once no restore waits. */
    void endRestore();

private:
    void tick() override;
    void rebuild(); // message thread

    const dsp_core::LayeredTransferFunction& model;
    std::function<juce::String()> presetPath;
    LivenessGuard liveness;

    std::mutex lock;
    Entry entry;
    uint64_t builtVersion = 0;
    int pendingRestores = 0;
};
