#pragma once

#include "Tobrin/panels/PanelDataFile.h"

#include <QString>

#include <optional>

namespace tobrin {

// The scratchpad's text as stored, in "scratchpad.txt" (UTF-8) in the data folder: read at its first use, held in
// memory, and written in the background on every change. Main thread only.
class ScratchpadStore {
public:
    static constexpr QStringView kFileName = u"scratchpad.txt";
    // The most the file may hold: far more than is typed or pasted into a scratchpad, and read at once.
    static constexpr qint64 kMaxFileBytes = qint64(64) * 1024 * 1024;

    explicit ScratchpadStore(PanelDataFile::Place place);
    ~ScratchpadStore();
    ScratchpadStore(const ScratchpadStore &) = delete;
    ScratchpadStore &operator=(const ScratchpadStore &) = delete;

    // Whether any text is stored, an empty one included.
    bool hasText();
    // The stored text, "" when none is stored.
    QString text();
    void setText(const QString &text);
    // The text's file: whether its newest text is saved yet (`failing()`), and `failingChanged` when that changes.
    // `rejoined` when the file's text was combined with the text typed while it could not be read.
    const PanelDataFile &file() const { return m_file; }

private:
    const std::optional<QString> &loaded();
    // The text typed since `base` follows the file's, now that it can be read again.
    void rejoin(const std::optional<QByteArray> &now, const QByteArray &base);
    void save();

    PanelDataFile m_file;
    bool m_loaded = false;
    std::optional<QString> m_text;
};

} // namespace tobrin
