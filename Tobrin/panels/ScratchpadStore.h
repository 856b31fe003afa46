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

    // Whether any text is stored, an empty one included.
    bool hasText();
    // The stored text, "" when none is stored.
    QString text();
    void setText(const QString &text);
    // The text's file: whether its newest text is saved yet (`failing()`), and `failingChanged` when that changes.
    const PanelDataFile &file() const { return m_file; }

private:
    const std::optional<QString> &loaded();

    PanelDataFile m_file;
    bool m_loaded = false;
    std::optional<QString> m_text;
};

} // namespace tobrin
