/*
 * Prints each line as UTF-8 with a newline and flushes it, so it appears promptly even through a
 * pipe.
 */
#pragma once

#include "Tobrin/platform/ConsoleSink.h"

#include <cstdio>

namespace tobrin::desktop {

// The process's standard output.
class StdoutConsole : public ConsoleSink {
public:
    void print(const QString &line) override
    {
        std::fputs(line.toUtf8().append('\n').constData(), stdout);
        std::fflush(stdout);
    }
};

} // namespace tobrin::desktop
