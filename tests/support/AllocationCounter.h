#pragma once

#include <cstddef>

namespace zyo::test
{
// Counts heap allocations made through operator new on the calling thread
// while an instance is alive (the replacement operator new lives in
// AllocationCounter.cpp and forwards to malloc).
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t getCount() const noexcept;

private:
    std::size_t startCount;
    bool wasCounting;
};
} // namespace zyo::test
