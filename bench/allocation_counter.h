#pragma once
// Counts the program's heap calls where every library makes them: the benchmark defines malloc,
// calloc, realloc and free (and the aligned forms) itself, so the calls of the game's own code
// (operator new allocates with malloc), the C++ library's and those of SDL, FreeType, HarfBuzz,
// fontconfig and Box2D all arrive here, and are passed on to the C library's own allocator.

#include <cstdint>

namespace bench {

/// Heap calls made so far by every thread of this process: allocations, reallocations and frees
/// (of a block; free(NULL) does nothing and is not counted).
std::uint64_t allocationCount();

}  // namespace bench
