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
    m_file.setRejoin([this](const std::optional<QByteArray> &now, const QByteArray &base) { rejoin(now, base); });
}

ScratchpadStore::~ScratchpadStore()
{
    // A file that can be read again by now gets the last text too.
    m_file.lookAgain();
}

void ScratchpadStore::rejoin(const std::optional<QByteArray> &now, const QByteArray &base)
{
    // Gone meanwhile: the text in memory is all there is.
    if (now) {
        const QString theirs = QString::fromUtf8(*now);
        const QString known = QString::fromUtf8(base);
        const QString ours = m_text.value_or(QString());
        // Only one side changed: that side's text. Both did: neither is lost, the file's text comes first.
        if (ours == known || ours == theirs)
            m_text = theirs;
        else if (theirs != known && !theirs.isEmpty())
            m_text = theirs + (theirs.endsWith(u'\n') ? u"\n"_s : u"\n\n"_s) + ours;
        m_loaded = true;
    }
    if (m_text)
        save();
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
    save();
}

void ScratchpadStore::save()
{
    // Encoded on the writer's thread: a long text costs the keystroke nothing.
    m_file.save(FileContent([text = *m_text] { return text.toUtf8(); }));
}

} // namespace tobrin
