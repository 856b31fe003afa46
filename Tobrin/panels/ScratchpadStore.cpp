#include "Tobrin/panels/ScratchpadStore.h"

#include "Tobrin/model/Settings.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

ScratchpadStore::ScratchpadStore(PanelDataFile::Place place)
    : m_file(
        std::move(place), kFileName.toString(), setting::quickScratchpadContent.key.toString(),
        [](const QVariant &stored) -> std::optional<QByteArray> {
            if (stored.typeId() != QMetaType::QString)
                return std::nullopt;
            return stored.toString().toUtf8();
        },
        u"the scratchpad"_s, kMaxFileBytes)
{
}

const std::optional<QString> &ScratchpadStore::loaded()
{
    if (!std::exchange(m_loaded, true)) {
        if (const std::optional<QByteArray> bytes = m_file.load())
            m_text = QString::fromUtf8(*bytes);
    }
    return m_text;
}

bool ScratchpadStore::hasText() { return loaded().has_value(); }

QString ScratchpadStore::text() { return loaded().value_or(QString()); }

void ScratchpadStore::setText(const QString &text)
{
    // Showing the stored text sets it again: that writes nothing.
    if (loaded() == text)
        return;
    m_text = text;
    // Encoded on the writer's thread: a long text costs the keystroke nothing.
    m_file.save(FileContent([text] { return text.toUtf8(); }));
}

} // namespace tobrin
