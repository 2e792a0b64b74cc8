#pragma once

#include <cstddef>

namespace zyo::test
{
// Counts every heap allocation (malloc, calloc, realloc, the aligned forms, and so operator new and
// JUCE's HeapBlock) made by the calling thread while an instance is alive on it.
class ScopedHeapAllocationCount
{
public:
    ScopedHeapAllocationCount();
    ~ScopedHeapAllocationCount();

    std::size_t getCount() const;

private:
    std::size_t start;
};
} // namespace zyo::test
