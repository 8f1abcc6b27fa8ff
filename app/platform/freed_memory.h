#pragma once

namespace vp {

// Gives the memory that the C library holds freed back to the system. The library keeps freed
// blocks in its heap for later use, and raises the size from which it maps a block of its own
// each time such a block is freed: after work whose buffers double as they grow (a long text of
// a programme file) it would otherwise hold several times their size that nothing uses. Called
// when such work ends, on the thread that did it.
void giveFreedMemoryBack();

} // namespace vp
