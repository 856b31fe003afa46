#include "Tobrin/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace tobrin {

namespace {

QString loaderError()
{
    const char *error = dlerror();
    return error ? QString::fromUtf8(error) : QStringLiteral("unknown error");
}

} // namespace

SharedLibrary::SharedLibrary(const char *soname)
    // Local: the library's symbols stay out of the lookups of everything loaded after it.
    : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        m_error = loaderError();
}

void *SharedLibrary::symbol(const char *name)
{
    if (!m_handle)
        return nullptr;
    dlerror();
    void *found = dlsym(m_handle, name);
    if (!found && m_error.isEmpty())
        m_error = loaderError();
    return found;
}

} // namespace tobrin
