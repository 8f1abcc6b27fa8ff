/*
 * Returns freed heap memory to the system through glibc's malloc_trim, and does nothing with any
 * other C library.
 */
#include "platform/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vp {

void giveFreedMemoryBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace vp
