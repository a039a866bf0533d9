/*
 * Follows pooled objects through rent, release and reuse. CreateClass hands out an object after
 * running its New hook, and DestroyClass leads back through DeleteClass to the free list of the
 * object's own type. The record counts both hooks, so the tests can tell a reused object from a
 * new one and a single release from a repeated one. The last test puts several threads on one free
 * list.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "app/pool/PooledClassManager.h"

namespace {

// A record counting its hooks; each test uses its own type so free lists do not mix.
template <int Tag>
class Record : public PooledClassObject {
public:
    // A reused object is not constructed again, so state belonging to one rent has to be reset
    // here. newCalls is deliberately left alone, so it keeps counting across reuses.
    void New(void* param) override {
        PooledClassObject::New(param);
        ++newCalls;
        value = 0;
        lastParam = param;
    }
    void Delete() override { ++deleteCalls; }
    void DestroyClass() override { PooledClassManager<Record>::DeleteClass(this); }

    int newCalls = 0;
    int deleteCalls = 0;
    int value = 0;
    void* lastParam = nullptr;
};

TEST(PooledClassManager, ReleasedObjectIsReusedAfterNew) {
    using R = Record<1>;
    int token = 0;
    R* first = PooledClassManager<R>::CreateClass(&token);
    EXPECT_TRUE(first->IsPoolNew());
    EXPECT_FALSE(first->IsDelete());
    EXPECT_EQ(first->newCalls, 1);
    EXPECT_EQ(first->lastParam, &token);
    first->value = 5;

    first->DestroyClass();
    // Reading the object after its release works because the pool keeps it alive in the free list.
    EXPECT_TRUE(first->IsDelete());
    EXPECT_EQ(first->deleteCalls, 1);

    R* again = PooledClassManager<R>::CreateClass(nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->newCalls, 2);
    EXPECT_EQ(again->value, 0);
    EXPECT_FALSE(again->IsDelete());
    again->DestroyClass();
}

TEST(PooledClassManager, DoubleReleaseEnqueuesOnce) {
    using R = Record<2>;
    R* object = PooledClassManager<R>::CreateClass(nullptr);
    PooledClassManager<R>::DeleteClass(object);
    // Enqueuing the object twice would let the next two CreateClass calls give it to two owners at
    // once. The two rents below check that they differ.
    PooledClassManager<R>::DeleteClass(object);
    EXPECT_EQ(PooledClassManager<R>::FreeCount(), 1u);
    EXPECT_EQ(object->deleteCalls, 1);

    R* reused = PooledClassManager<R>::CreateClass(nullptr);
    R* fresh = PooledClassManager<R>::CreateClass(nullptr);
    EXPECT_EQ(reused, object);
    EXPECT_NE(fresh, object);
    reused->DestroyClass();
    fresh->DestroyClass();
}

TEST(PooledClassManager, NullAndForeignObjectsAreIgnored) {
    using R = Record<3>;
    PooledClassManager<R>::DeleteClass(nullptr);
    // This object lives on the stack and did not come from CreateClass. If it entered the free
    // list, the pool would later hand out a dead address.
    R plain;
    PooledClassManager<R>::DeleteClass(&plain);
    EXPECT_FALSE(plain.IsDelete());
    EXPECT_EQ(plain.deleteCalls, 0);
    EXPECT_EQ(PooledClassManager<R>::FreeCount(), 0u);
}

TEST(PooledClassManager, ConcurrentRentAndReturnLoseNothing) {
    using R = Record<4>;
    constexpr int Threads = 6;
    constexpr int Rounds = 2000;
    constexpr int Held = 4;
    std::vector<std::thread> workers;
    std::vector<std::set<R*>> seen(Threads);
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([t, &seen] {
            for (int round = 0; round < Rounds; ++round) {
                R* held[Held];
                for (auto& object : held) {
                    object = PooledClassManager<R>::CreateClass(nullptr);
                    EXPECT_FALSE(object->IsDelete());
                    // New sets value to 0 and t + 1 is never 0, so the mark is unique to the
                    // thread and shows up any sharing.
                    object->value = t + 1;
                    // Each thread inserts only into its own set, and the vector is sized before
                    // the threads start, so no lock is needed. The sets are read only after the
                    // joins.
                    seen[static_cast<size_t>(t)].insert(object);
                }
                for (auto* object : held) {
                    EXPECT_EQ(object->value, t + 1);  // nobody else got it meanwhile
                    object->DestroyClass();
                }
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    std::set<R*> all;
    for (const auto& objects : seen) {
        all.insert(objects.begin(), objects.end());
    }
    // Every object made is back in the free list, and no more were made than were ever held at once.
    EXPECT_EQ(PooledClassManager<R>::FreeCount(), all.size());
    // At most 6 * 4 = 24 objects are out at one time, although the threads rent 6 * 2000 * 4 =
    // 48000 times in total.
    EXPECT_LE(all.size(), static_cast<size_t>(Threads * Held));
}

}  // namespace
