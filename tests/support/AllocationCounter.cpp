#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>

#include <malloc.h>

// The C allocator is interposed for the whole test binary; it counts only on a thread that has a
// counting scope open and otherwise forwards straight to glibc.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
}

namespace
{
thread_local std::size_t heapAllocations = 0;
thread_local int heapCountingDepth = 0;

inline void countOne() noexcept
{
    if (heapCountingDepth > 0)
        ++heapAllocations;
}
} // namespace

extern "C"
{
void* malloc (std::size_t size)
{
    countOne();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    countOne();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, std::size_t size)
{
    countOne();
    return __libc_realloc (pointer, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    countOne();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    countOne();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    countOne();
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    *result = __libc_memalign (alignment, size);
    return *result != nullptr || size == 0 ? 0 : ENOMEM;
}
}

namespace zyo::test
{
ScopedAllocationCount::ScopedAllocationCount() : start (heapAllocations) { ++heapCountingDepth; }
ScopedAllocationCount::~ScopedAllocationCount() { --heapCountingDepth; }
std::size_t ScopedAllocationCount::getCount() const { return heapAllocations - start; }
} // namespace zyo::test
