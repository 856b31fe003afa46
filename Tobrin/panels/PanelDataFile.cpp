/*
 * Loads a panel's bytes from its file or, when there is none, from an earlier version's setting,
 * and leaves saving and retrying to m_file. load() tells three cases apart: a refused file yields
 * a notice and no bytes, a read file yields its content, and otherwise the setting is converted,
 * returned and written to the file in the background. The setting is removed only after a
 * successful read or write of the file.
 */
#include "Tobrin/panels/PanelDataFile.h"

#include "Tobrin/platform/DataFolder.h"
#include "Tobrin/platform/SettingsStore.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

// m_notice copies place.notice before m_file moves from it; this relies on m_file being declared
// after m_notice, as members are initialised in declaration order.
PanelDataFile::PanelDataFile(Place place, QString fileName, QString legacyKey, LegacyBytes legacyBytes,
    QString description, qint64 maxFileBytes, QObject *parent)
    : QObject(parent)
    , m_folder(place.folder)
    , m_settings(place.settings)
    , m_notice(place.notice)
    , m_legacyKey(std::move(legacyKey))
    , m_legacyBytes(std::move(legacyBytes))
    , m_maxFileBytes(maxFileBytes)
    , m_file(place.folder, std::move(fileName), std::move(description), std::move(place.notice), place.retryInterval)
{
    connect(&m_file, &KeptFile::failingChanged, this, &PanelDataFile::failingChanged);
}

void PanelDataFile::keepBeforeReplacing(QByteArray bytes)
{
    m_file.keepBeforeReplacing(std::move(bytes), [this](const QString &keptName, const WriteResult &kept) {
        if (!m_notice)
            return;
        const QString &what = m_file.description();
        if (kept)
            m_notice(u"Not all of %1 could be read; the file as it was is kept as %2"_s.arg(
                what, m_folder.filePath(keptName)));
        else
            m_notice(u"Could not keep the file of %1 as it was (%2); it is not replaced until it can be"_s.arg(
                what, kept.error));
    });
}

void PanelDataFile::setRejoin(KeptFile::Rejoin rejoin)
{
    // The signal comes after the callback, so its receivers find the combining already done.
    m_file.setRejoin([this, rejoin = std::move(rejoin)](const std::optional<QByteArray> &now, const QByteArray &base) {
        rejoin(now, base);
        Q_EMIT rejoined();
    });
}

std::optional<QByteArray> PanelDataFile::load()
{
    RegularFile::Read file = m_file.read(m_maxFileBytes);
    if (file.isRefused()) {
        // Nothing saves over it while it stays so, and an earlier version's setting stays too.
        if (m_notice) {
            m_notice(m_file.unreadableNotice(file.refusal,
                u"%1 starts empty, and what is done meanwhile is combined with the file's once it can be read"_s.arg(
                    m_file.description())));
        }
        return std::nullopt;
    }
    if (file.isRead()) {
        // A move that wrote the file but ended before the setting went is finished here.
        if (m_settings.contains(m_legacyKey))
            m_settings.remove(m_legacyKey);
        return std::move(file.bytes);
    }
    // Neither refused nor read: only now may the setting stand in for the file.
    if (!m_settings.contains(m_legacyKey))
        return std::nullopt;
    std::optional<QByteArray> bytes = m_legacyBytes(m_settings.value(m_legacyKey));
    // A setting that cannot be converted is left where it is.
    if (!bytes)
        return std::nullopt;
    // The setting goes only once the file holds its content; until then the next start reads it again.
    m_folder.writeInBackground(m_file.name(), *bytes, this, [this](const WriteResult &written) {
        if (written)
            m_settings.remove(m_legacyKey);
    });
    // Returned without waiting for the write, whose outcome decides only whether the setting goes.
    return bytes;
}

} // namespace tobrin
