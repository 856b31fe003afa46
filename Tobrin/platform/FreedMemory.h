#pragma once

namespace tobrin {

// Gives the heap pages freed by a large release back to the system. The allocator keeps them for later
// allocations unless asked, and what was freed lies between allocations that stay. Does nothing where the C
// library has no such request.
void releaseFreedMemory();

} // namespace tobrin
