#include "plugin/TransferFunctionStateCache.h"

#include <memory>

TransferFunctionStateCache::TransferFunctionStateCache (const dsp_core::LayeredTransferFunction& liveModel, std::function<juce::String()> currentPresetPath)
    : model (liveModel)
    , presetPath (std::move (currentPresetPath))
{
}

TransferFunctionStateCache::~TransferFunctionStateCache()
{
    stopTicking();
    liveness.invalidate();
}

void TransferFunctionStateCache::start()
{
    rebuild();
    startTimer (refreshPeriodMs);
}

void TransferFunctionStateCache::tick()
{
    bool stale = false;
    {
        const std::lock_guard<std::mutex> guard (lock);
        stale = pendingRestores == 0 && builtVersion != model.getVersion();
    }

    if (stale)
        rebuild();
}

void TransferFunctionStateCache::rebuild()
{
    // Built outside the lock: only this thread writes the model.
    const auto version = model.getVersion();
    Entry fresh { model.toValueTree(), presetPath ? presetPath() : juce::String() };

    const std::lock_guard<std::mutex> guard (lock);
    if (pendingRestores > 0)
        return;

    entry = std::move (fresh);
    builtVersion = version;
}

TransferFunctionStateCache::Entry TransferFunctionStateCache::read()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    const bool onMessageThread = messageManager == nullptr || messageManager->isThisTheMessageThread();

    bool stale = false;
    {
        const std::lock_guard<std::mutex> guard (lock);
        stale = pendingRestores == 0 && builtVersion != model.getVersion();
    }

    if (stale && onMessageThread)
    {
        rebuild();
    }
    else if (stale)
    {
        auto rebuilt = std::make_shared<juce::WaitableEvent>();
        const bool posted = juce::MessageManager::callAsync (liveness.guard ([this, rebuilt]
                                                                             {
                                                                                 rebuild();
                                                                                 rebuilt->signal(); }));
        if (posted)
            rebuilt->wait (maxWaitMs);
    }

    const std::lock_guard<std::mutex> guard (lock);
    return entry;
}

void TransferFunctionStateCache::beginRestore (const juce::ValueTree& restoredModel, const std::optional<juce::String>& restoredPath)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (restoredModel.isValid())
    {
        // The tree as the model will hold it: read over the current state, as the model reads it.
        dsp_core::LayeredTransferFunction restored (model.getTableSize(), model.getMinX(), model.getMaxX());
        restored.fromValueTree (entry.model);
        restored.fromValueTree (restoredModel);
        entry.model = restored.toValueTree();
    }

    if (restoredPath)
        entry.presetPath = *restoredPath;

    ++pendingRestores;
}

void TransferFunctionStateCache::endRestore()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (pendingRestores > 0)
            --pendingRestores;
    }

    rebuild();
}
