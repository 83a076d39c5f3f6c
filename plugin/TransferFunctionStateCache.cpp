/*
 * Keeps a copy of the model's tree and the edit settings that host threads read under a mutex,
 * while only the message thread rebuilds it from the live model. The timer tick and read() rebuild
 * when the model's version or the settings moved. beginRestore() writes the restored state
 * straight into the copy and holds off every rebuild until its endRestore(), so a state request in
 * between sees the restore rather than the model it replaces.
 */
#include "plugin/TransferFunctionStateCache.h"

#include "plugin/RestoredTransferFunction.h"

#include <memory>

namespace
{
bool onMessageThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    // With no message manager, the caller counts as the message thread and rebuilds the entry
    // itself.
    return messageManager == nullptr || messageManager->isThisTheMessageThread();
}
} // namespace

TransferFunctionStateCache::TransferFunctionStateCache (const dsp_core::LayeredTransferFunction& liveModel, std::function<EditSettings()> settings)
    : model (liveModel)
    , currentSettings (std::move (settings))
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
    if (isStale())
        rebuild();
}

bool TransferFunctionStateCache::isStale()
{
    const std::lock_guard<std::mutex> guard (lock);
    // While a restore waits, the entry is never stale, so no rebuild overwrites the restored tree
    // with a model the restore has not reached yet.
    return pendingRestores == 0 && (builtVersion != model.getVersion() || settingsMayDiffer);
}

void TransferFunctionStateCache::rebuild()
{
    // Built outside the lock: only this thread writes the model.
    const auto version = model.getVersion();
    Entry fresh { model.toValueTree(), currentSettings ? currentSettings() : EditSettings() };

    const std::lock_guard<std::mutex> guard (lock);
    // Checked again under the lock, as a restore may have begun while the tree was being built.
    if (pendingRestores > 0)
        return;

    entry = std::move (fresh);
    builtVersion = version;
    settingsMayDiffer = false;
}

TransferFunctionStateCache::Entry TransferFunctionStateCache::read()
{
    if (isStale())
    {
        if (onMessageThread())
        {
            rebuild();
        }
        else
        {
            // Shared with the posted call, which may still run after a timed-out wait has
            // returned.
            auto rebuilt = std::make_shared<juce::WaitableEvent>();
            const bool posted = juce::MessageManager::callAsync (liveness.guard ([this, rebuilt]
                                                                                 {
                                                                                     rebuild();
                                                                                     rebuilt->signal(); }));
            if (posted)
                rebuilt->wait (maxWaitMs);
        }
    }

    const std::lock_guard<std::mutex> guard (lock);
    return entry;
}

void TransferFunctionStateCache::settingsChanged()
{
    const std::lock_guard<std::mutex> guard (lock);
    settingsMayDiffer = true;
}

void TransferFunctionStateCache::beginRestore (const Restore& restore)
{
    const std::lock_guard<std::mutex> guard (lock);

    // The tree as the model will hold it: read over the current state, as the restore reads it.
    dsp_core::LayeredTransferFunction restored (model.getTableSize(), model.getMinX(), model.getMaxX());
    restored.fromValueTree (entry.model);
    // When the restore brings no switch, it is worked out from the restored curve, not from the
    // live model.
    entry.settings.oddSymmetry = readRestoredTransferFunction (restored, restore.model, restore.renderMode, restore.oddSymmetry);
    entry.model = restored.toValueTree();

    if (restore.presetPath)
        entry.settings.presetPath = *restore.presetPath;

    ++pendingRestores;
}

void TransferFunctionStateCache::endRestore()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (pendingRestores > 0)
            --pendingRestores;
    }

    // Leaves the entry as it is while another restore still waits, as the pending count keeps
    // rebuild() from replacing it.
    rebuild();
}
