#pragma once

namespace vp {

// Makes every allocation of a megabyte or more a mapping of its own, given back to the system as
// soon as it is freed. The C library otherwise raises that bound, up to 32 MiB, each time such a
// block is freed, and keeps the freed blocks under it in its heap: a long text of a programme
// file, whose parse buffers double as they grow, would then hold several times its size in
// memory that nothing uses. Called once, before any work starts.
void giveLargeBlocksBackAtOnce();

} // namespace vp
