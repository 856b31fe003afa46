#pragma once

#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/ConfiguredActionJson.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace tobrin::test {

// A profile store with its usage tracker on a simulated system. Tests write files and settings first, then build.
struct ProfileStoreFixture {
    sim::SimSystem sys;
    std::unique_ptr<ActionUsageTracker> usage;
    std::unique_ptr<KeyProfile> store;

    static inline const QString mappingsName = QStringLiteral("profiles_mappings.json");
    static inline const QString backupName = QStringLiteral("profiles_mappings.backup.json");

    void build()
    {
        store.reset();
        usage = std::make_unique<ActionUsageTracker>(sys.settings, sys.dataFolder, sys.console, sys.clock);
        buildStore();
    }
    // A new store on the same system and tracker, reading the files as they are now.
    void buildStore()
    {
        store.reset();
        store = std::make_unique<KeyProfile>(sys.settings, sys.dataFolder, sys.console, sys.workspace, *usage);
    }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        ASSERT_TRUE(sys.dataFolder.writeAtomically(name, bytes));
    }
    void writeFile(const QString &name, const QJsonObject &json)
    {
        writeFile(name, QJsonDocument(json).toJson(QJsonDocument::Indented));
    }
    std::optional<QByteArray> file(const QString &name) const { return sys.dataFolder.bytesOf(name); }
    // The profile store's and tracker's lines on standard output.
    const QStringList &printed() const { return sys.console.lines(); }
};

// An action with every option at its default, optionally with a text snippet.
inline ConfiguredAction configured(KeyAction action, std::optional<QString> text = std::nullopt)
{
    ConfiguredAction config(action);
    config.textSnippet = std::move(text);
    return config;
}

} // namespace tobrin::test
