/*
 * Replaces the C allocation functions and pthread_mutex_lock for the whole process, so that tests
 * can count what a piece of code does without changing it. Allocations are counted in thread-local
 * variables while a ScopedAllocationCount is open on that thread. Locks are noted in a global
 * table of atomics while a ScopedLockWatch is open, and the mutexes marked by both sides are
 * counted afterwards. The hooks run inside malloc and lock calls themselves, so they must neither
 * allocate nor lock.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <pthread.h>

// The C allocator is interposed for the whole test binary; it counts only on a thread that has a
// counting scope open and otherwise forwards straight to glibc.
extern "C"
{
// glibc's own lock, under a name of its own so the one below can forward to it.
int zyoLibcMutexLock (pthread_mutex_t*);
// The version tag is the one x86-64 glibc gives this symbol; other architectures use a different
// one.
__asm__ (".symver zyoLibcMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
// The wrappers must call these entry points, since calling malloc from within malloc would recurse
// without end.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
}

namespace
{
// Never reset: each scope remembers the value at its start and reports the difference, which lets
// scopes nest.
thread_local std::size_t heapAllocations = 0;
thread_local int heapCountingDepth = 0;

inline void countOne() noexcept
{
    if (heapCountingDepth > 0)
        ++heapAllocations;
}
// The lock watch: an open-addressed table of the mutexes locked while a watch is open, each
// marked by who locked it (the watched thread, any other thread).
constexpr std::size_t kLockSlots = 1 << 14;
// Separate bits, so that a mutex locked by both sides ends up with the mark 3.
constexpr std::uint8_t kByWatched = 1, kByOthers = 2;
// A key of 0 means a free slot, which works because no mutex has a null address.
std::atomic<std::uintptr_t> lockKeys[kLockSlots];
std::atomic<std::uint8_t> lockMarks[kLockSlots];
std::atomic<bool> lockWatchOpen { false };
std::atomic<std::size_t> watchedWaits { 0 };
thread_local bool lockWatched = false;

void markLock (const void* mutex, std::uint8_t mark) noexcept
{
    const auto key = reinterpret_cast<std::uintptr_t> (mutex);
    // The multiplication wraps at 64 bits and spreads neighbouring addresses; the remainder then
    // gives a slot from 0 to 16383.
    auto slot = (key >> 4) * 0x9E3779B97F4A7C15ull % kLockSlots;
    for (std::size_t probe = 0; probe < kLockSlots; ++probe, slot = (slot + 1) % kLockSlots)
    {
        auto current = lockKeys[slot].load (std::memory_order_acquire);
        // If another thread claims the slot first, the failed exchange puts that thread's key into
        // current. The next test then either finds the same mutex or moves on to the next slot.
        if (current == 0 && lockKeys[slot].compare_exchange_strong (current, key, std::memory_order_acq_rel))
            current = key;
        if (current == key)
        {
            lockMarks[slot].fetch_or (mark, std::memory_order_acq_rel);
            return;
        }
    }
}
} // namespace

extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (lockWatchOpen.load (std::memory_order_acquire))
    {
        markLock (mutex, lockWatched ? kByWatched : kByOthers);
        if (lockWatched)
        {
            // Tries first, so that only a lock that is really held counts as a wait. Any other
            // result, success or error, is final and is returned as it is.
            const auto result = pthread_mutex_trylock (mutex);
            if (result != EBUSY)
                return result;
            watchedWaits.fetch_add (1, std::memory_order_relaxed);
        }
    }
    return zyoLibcMutexLock (mutex);
}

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
    // Counts each call, even one that shrinks the block or leaves it in place.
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
    // The second test is zero only for powers of two: 24 is a multiple of 8, but 24 & 23 is 16, so
    // it is refused.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    *result = __libc_memalign (alignment, size);
    // A null result for size 0 is no failure.
    return *result != nullptr || size == 0 ? 0 : ENOMEM;
}
}

namespace zyo::test
{
ScopedAllocationCount::ScopedAllocationCount() : start (heapAllocations) { ++heapCountingDepth; }
ScopedAllocationCount::~ScopedAllocationCount() { --heapCountingDepth; }
// Meaningful only on the thread that opened the scope, because heapAllocations is a different
// variable on each thread.
std::size_t ScopedAllocationCount::getCount() const { return heapAllocations - start; }

ScopedLockWatch::ScopedLockWatch()
{
    for (std::size_t i = 0; i < kLockSlots; ++i)
    {
        lockKeys[i].store (0, std::memory_order_relaxed);
        lockMarks[i].store (0, std::memory_order_relaxed);
    }
    watchedWaits = 0;
    lockWatched = true;
    // Opened last, with release order, so a thread that sees the watch open also sees the cleared
    // table.
    lockWatchOpen.store (true, std::memory_order_release);
}

ScopedLockWatch::~ScopedLockWatch()
{
    lockWatchOpen.store (false, std::memory_order_release);
    lockWatched = false;
}

// Counts the slots that carry both marks. Other threads may still be locking, so the number can
// grow until the watch closes.
std::size_t ScopedLockWatch::getSharedLockCount() const
{
    std::size_t shared = 0;
    for (std::size_t i = 0; i < kLockSlots; ++i)
        if (lockMarks[i].load (std::memory_order_acquire) == (kByWatched | kByOthers))
            ++shared;
    return shared;
}

std::size_t ScopedLockWatch::getWaitCount() const { return watchedWaits.load(); }
} // namespace zyo::test
