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
    thread never reads the live model or the controller while the message thread writes them. The
    message thread builds it from the live model and the edit settings (on request, and every
    refresh period when the model's version moved or settingsChanged() was called); a host restore
    puts its tree in place until the message thread has applied it. Any thread, as marked.
*/
class TransferFunctionStateCache : private dsp_core::GuardedTimer
{
public:
    /** What the state keeps of the editing beside the model. */
    struct EditSettings
    {
        juce::String presetPath;
        bool oddSymmetry = true;
    };

    struct Entry
    {
        juce::ValueTree model; // the model's own tree, without editing mode and settings
        EditSettings settings;
    };

    /** What a host restore brings, read from its tree; an absent value keeps, or is worked out from the curve. */
    struct Restore
    {
        juce::ValueTree model;
        dsp_core::LayeredTransferFunction::RenderMode renderMode;
        std::optional<juce::String> presetPath;
        std::optional<bool> oddSymmetry;
    };

    static constexpr int refreshPeriodMs = 100;
    static constexpr int maxWaitMs = 1000;

    /** The settings function is called on the message thread only. */
    TransferFunctionStateCache (const dsp_core::LayeredTransferFunction& liveModel, std::function<EditSettings()> currentSettings);
    ~TransferFunctionStateCache() override;

    /** Builds the first entry on the calling thread (nothing else uses the model yet) and starts the periodic refresh. */
    void start();

    /**
        Any thread: the entry to write. Off the message thread, an entry older than the model or the
        settings is first rebuilt on the message thread; when that does not happen within maxWaitMs
        (the message thread is busy), the last entry built is used. Never reads the model itself there.
    */
    Entry read();

    /** Any thread: the edit settings may have changed without the model's version, so the next read rebuilds. */
    void settingsChanged();

    /**
        Any thread: a restored tree is on its way to the message thread; until the restore ends,
        read() gives what the model and the settings will then hold. An absent path keeps the path.
    */
    void beginRestore (const Restore& restore);

    /** Message thread: the model holds what the restore brought; the entry follows the model again once no restore waits. */
    void endRestore();

private:
    void tick() override;
    bool isStale(); // any thread
    void rebuild(); // message thread

    const dsp_core::LayeredTransferFunction& model;
    std::function<EditSettings()> currentSettings;
    LivenessGuard liveness;

    std::mutex lock;
    Entry entry;
    uint64_t builtVersion = 0;
    bool settingsMayDiffer = false;
    int pendingRestores = 0;
};
