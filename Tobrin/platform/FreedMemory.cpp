#include "Tobrin/platform/FreedMemory.h"

// Any header of the C library says which library it is; without one __GLIBC__ is never defined here.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tobrin {

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace tobrin
