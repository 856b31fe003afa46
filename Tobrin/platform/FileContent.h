#pragma once

#include <QByteArray>

#include <functional>
#include <utility>

namespace tobrin {

// What a write puts in a file: bytes made by the caller, or a function that makes them when the write begins, on
// whichever thread writes. A file made from many parts can so be put together off the thread that saves it.
class FileContent {
public:
    using Maker = std::function<QByteArray()>;

    // Implicit, so that callers with bytes at hand pass them as they are.
    FileContent(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    FileContent(const char *bytes)
        : m_bytes(bytes)
    {
    }
    FileContent(Maker make)
        : m_make(std::move(make))
    {
    }

    // The bytes the file is to hold; a maker is called each time.
    QByteArray bytes() const { return m_make ? m_make() : m_bytes; }

private:
    QByteArray m_bytes;
    Maker m_make;
};

} // namespace tobrin
