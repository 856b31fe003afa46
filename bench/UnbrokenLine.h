#pragma once

#include <QString>

namespace tobrin::bench {

// One line of 500 KB without a space: nowhere to wrap but anywhere.
inline QString unbrokenLine()
{
    QString text;
    while (text.size() < 500 * 1024)
        text += QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    return text;
}

} // namespace tobrin::bench
