#pragma once

#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/ShortcutPlaying.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QList>

#include <memory>

namespace tobrin::test {

// Stands in for the executor: records each configuration it is asked to run and counts its use, as the real one
// does, and records what it is asked to play.
class RecordingExecutor : public ActionExecuting, public ShortcutPlaying {
public:
    explicit RecordingExecutor(ActionUsageTracker &usage)
        : m_usage(usage)
    {
    }
    void execute(const ConfiguredAction &config) override
    {
        runs.append(config);
        m_usage.recordUsage(config.action);
    }
    void executeMultiKeyShortcuts(const QList<CustomShortcut> &shortcuts, MultiKeyPlaybackMode mode) override
    {
        plays.append({ shortcuts, mode });
    }
    QList<ConfiguredAction> runs;
    // The recorder's tests: what was played, and how.
    QList<std::pair<QList<CustomShortcut>, MultiKeyPlaybackMode>> plays;

private:
    ActionUsageTracker &m_usage;
};

// The store, the usage statistics and an executor on a simulated machine, for the picker.
struct PickerWorld {
    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    RecordingExecutor executor { usage };

    // A picker for the key over this world, as the studio's presenters make one.
    std::unique_ptr<ActionPickerPresenter> makePicker(FKey key, PickerSources sources = {})
    {
        return std::make_unique<ActionPickerPresenter>(profile, usage, executor, executor, sys.scheduler, key, sources);
    }

    // The mappings file as saved now.
    QByteArray savedMappings() const
    {
        return sys.dataFolder.bytesOf(KeyProfile::defaultMappingsFileName.toString()).value_or(QByteArray());
    }
};

} // namespace tobrin::test
