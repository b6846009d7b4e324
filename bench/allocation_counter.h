#pragma once
// Counts the program's heap allocations through operator new (every form the C++ library has):
// the benchmarks replace the global allocation functions with ones that count, then allocate with
// malloc. C libraries (SDL, Box2D's block allocator, fontconfig) call malloc themselves and are not
// counted; the game's own code allocates only through operator new.

#include <cstdint>

namespace bench {

/// Allocations made so far by every thread of this process.
std::uint64_t allocationCount();

}  // namespace bench
