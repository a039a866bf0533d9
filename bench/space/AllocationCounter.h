#pragma once
/// Counts the heap allocations of the benchmark binary (operator new is replaced in AllocationCounter.cpp).
#include <cstdint>

namespace SpaceBench {

/// Allocations made so far by this process.
std::uint64_t AllocationCount();

}  // namespace SpaceBench
