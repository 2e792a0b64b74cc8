/*
 * Fixes what LazyInstance promises: get() runs the factory it is given when nothing is stored and
 * otherwise hands back the stored pointer, peek() reads that pointer, and clearIfCurrent() forgets
 * it on a match. The objects stay the caller's to free, so each test deletes what its factories
 * made. Requests from several threads, from inside a construction and after a throwing factory are
 * covered as well.
 */
#include <gtest/gtest.h>

#include "common/LazyInstance.h"

#include <stdexcept>
#include <thread>
#include <vector>

using namespace zyo;

namespace
{
// Declared ahead because the holder must exist before the constructor below can ask it for an
// instance.
struct Recursive;
LazyInstance<Recursive> recursiveHolder;

struct Recursive
{
    Recursive() { seenFromInside = recursiveHolder.get ([] { return new Recursive(); }); }
    // Starts as a non-null dummy address, so a null seen later can only have come from get().
    Recursive* seenFromInside = reinterpret_cast<Recursive*> (1);
};

struct Counted
{
    static inline std::atomic<int> constructions { 0 };
    Counted()
    {
        ++constructions;
        // Widen the window in which a second thread could slip in.
        for (int i = 0; i < 1000; ++i)
            std::this_thread::yield();
    }
};
} // namespace

TEST (LazyInstance, RequestFromInsideConstructionGetsNull)
{
    auto* outer = recursiveHolder.get ([] { return new Recursive(); });
    ASSERT_NE (outer, nullptr);
    EXPECT_EQ (outer->seenFromInside, nullptr);
    EXPECT_EQ (recursiveHolder.get ([] { return new Recursive(); }), outer);
    // The holder outlives this test, so it has to forget the object before the delete or it would
    // keep a dangling pointer.
    recursiveHolder.clearIfCurrent (outer);
    delete outer;
}

TEST (LazyInstance, ConcurrentRequestsShareOneObject)
{
    LazyInstance<Counted> holder;
    // Each thread writes its own slot, so the vector needs no lock.
    std::vector<Counted*> seen (8, nullptr);
    std::vector<std::thread> threads;

    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&holder, &seen, i] { seen[i] = holder.get ([] { return new Counted(); }); });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (Counted::constructions.load(), 1);
    for (auto* p : seen)
        EXPECT_EQ (p, seen[0]);

    delete holder.peek();
}

TEST (LazyInstance, FailedConstructionStoresNothingAndIsRetried)
{
    LazyInstance<int> holder;
    EXPECT_THROW (holder.get ([]() -> int* { throw std::runtime_error ("no"); }), std::runtime_error);
    EXPECT_EQ (holder.peek(), nullptr);

    auto* value = holder.get ([] { return new int (7); });
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (*value, 7);
    delete value;
}

TEST (LazyInstance, ClearingOnlyForgetsTheCurrentObject)
{
    LazyInstance<int> holder;
    auto* first = holder.get ([] { return new int (1); });
    int other = 2;
    holder.clearIfCurrent (&other);
    EXPECT_EQ (holder.peek(), first);
    holder.clearIfCurrent (first);
    EXPECT_EQ (holder.peek(), nullptr);

    auto* second = holder.get ([] { return new int (3); });
    EXPECT_EQ (*second, 3);
    delete first;
    delete second;
}
