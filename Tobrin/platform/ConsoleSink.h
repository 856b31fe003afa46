#pragma once

#include <QString>

namespace tobrin {

// Standard output, where the stores print their messages.
class ConsoleSink {
public:
    virtual ~ConsoleSink() = default;

    // Writes the line and a line break.
    virtual void print(const QString &line) = 0;
};

} // namespace tobrin
