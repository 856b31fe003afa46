#pragma once

#include <QString>

namespace tobrin {

// A system library opened by its soname when first needed rather than linked, so a program that never needs it
// neither maps nor relocates it at start. Once opened it stays loaded for the life of the process: opening it again
// only finds it.
class SharedLibrary {
public:
    explicit SharedLibrary(const char *soname);

    // Whether the library and every function asked of it so far were found.
    bool loaded() const { return m_error.isEmpty(); }
    // Why not, in the dynamic loader's words (the missing file or function).
    const QString &error() const { return m_error; }

    // The named function as a pointer of the given type; nullptr when it is missing, and loaded() turns false.
    template <typename Function> Function function(const char *name)
    {
        return reinterpret_cast<Function>(symbol(name));
    }

private:
    void *symbol(const char *name);

    void *m_handle = nullptr;
    QString m_error;
};

} // namespace tobrin
