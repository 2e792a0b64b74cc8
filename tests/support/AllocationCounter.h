#pragma once

#include <cstddef>

namespace zyo::test
{
// Counts the global operator new calls made by the calling thread while a
// ScopedAllocationCount is alive on it.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    std::size_t getCount() const;

private:
    std::size_t start;
};
} // namespace zyo::test
