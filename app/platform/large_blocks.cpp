#include "platform/large_blocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vp {

void giveLargeBlocksBackAtOnce()
{
#if defined(__GLIBC__)
    // A bound set by the program is never moved by the library.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

} // namespace vp
