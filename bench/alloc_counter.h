#pragma once
// Counts heap allocations made by this process (operator new is replaced in alloc_counter.cpp).

#include <cstdint>

namespace bench {
std::uint64_t Allocations();
}
