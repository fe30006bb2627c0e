/*
 * Checks that handles and refs notice when the object they watch is gone. Each live object holds a
 * slot in a shared table, and a handle pairs the slot's index with a generation, so a freed slot
 * can serve a new object without old refs coming back to life. The tests free and refill slots in
 * bulk and from several threads, then compare indices and counts. Counts of live slots are
 * measured against a starting value, because the table is shared with whatever else is alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Ref.h"

using namespace engine;
using detail::HandleTable;

namespace {

struct Probe : Object {};
struct Side {
    virtual ~Side() = default;
};
// The second base makes this a multiple-inheritance type, so refs are also converted and cast on a
// class that is not a single chain.
struct SidedProbe : Probe, Side {};

}  // namespace

TEST(ObjectHandleTest, DefaultHandleAndNullRefAreNeverAlive) {
    EXPECT_FALSE(ObjectHandle{}.alive());
    Ref<Probe> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
    Probe probe;  // a live object somewhere does not wake the null handle
    EXPECT_FALSE(ObjectHandle{}.alive());
    EXPECT_TRUE(none == nullptr);
}

TEST(ObjectHandleTest, ReusedSlotDoesNotWakeRefsToItsFormerObject) {
    auto first = std::make_unique<Probe>();
    // A copy by value, so index and generation can still be compared after the object is deleted.
    const ObjectHandle old = first->Handle();
    Ref<Probe> stale = first.get();
    Ref<Probe> copied = stale;
    Ref<Probe> assigned;
    assigned = copied;
    ASSERT_TRUE(stale && copied && assigned);
    first.reset();
    EXPECT_FALSE(stale);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(assigned);

    // The freed slot is the next one handed out, under a new generation.
    Probe second;
    EXPECT_EQ(second.Handle().index, old.index);
    EXPECT_NE(second.Handle().generation, old.generation);
    EXPECT_FALSE(old.alive());
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.get(), nullptr);
    Ref<Probe> fresh = &second;
    EXPECT_EQ(fresh.get(), &second);

    // Re-pointing a stale ref at the new object takes the new generation.
    stale = &second;
    EXPECT_EQ(stale.get(), &second);
    EXPECT_TRUE(stale == fresh);
}

TEST(ObjectHandleTest, ManyObjectsKeepTheirOwnLiveness) {
    const std::uint32_t liveBefore = HandleTable::SlotsLive();
    const std::size_t count = 10000;  // many pages of slots
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<Ref<Probe>> refs;
    for (std::size_t i = 0; i < count; ++i) {
        probes.push_back(std::make_unique<Probe>());
        refs.emplace_back(probes.back().get());
    }
    EXPECT_EQ(HandleTable::SlotsLive(), liveBefore + count);
    // Frees the 5000 even places, leaving a live neighbour beside each hole.
    for (std::size_t i = 0; i < count; i += 2) probes[i].reset();
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(static_cast<bool>(refs[i]), i % 2 == 1) << i;
        if (i % 2 == 1) {
            EXPECT_EQ(refs[i].get(), probes[i].get()) << i;
        }
    }

    // Refilling takes freed slots rather than growing the table.
    const std::uint32_t used = HandleTable::SlotsUsed();
    for (std::size_t i = 0; i < count; i += 2) probes[i] = std::make_unique<Probe>();
    EXPECT_EQ(HandleTable::SlotsUsed(), used);
    std::set<std::uint32_t> slots;
    for (const auto& p : probes) slots.insert(p->Handle().index);
    EXPECT_EQ(slots.size(), count);
    // Their slots are live again, but under new generations, so refs to the former objects stay
    // null.
    for (std::size_t i = 0; i < count; i += 2) EXPECT_FALSE(refs[i]) << i;

    probes.clear();
    EXPECT_EQ(HandleTable::SlotsLive(), liveBefore);
    for (const auto& r : refs) EXPECT_FALSE(r);
}

TEST(ObjectHandleTest, ConvertedAndCastRefsWatchTheSameObject) {
    auto probe = std::make_unique<SidedProbe>();
    Ref<SidedProbe> derived = probe.get();
    Ref<Probe> base = derived;
    Ref<SidedProbe> back = base.As<SidedProbe>();
    EXPECT_EQ(base.get(), probe.get());
    EXPECT_EQ(back.get(), probe.get());
    Probe plain;
    // A plain Probe is no SidedProbe, so the cast gives a null ref even though the object is
    // alive.
    EXPECT_FALSE(Ref<Probe>(&plain).As<SidedProbe>());
    probe.reset();
    EXPECT_FALSE(derived);
    EXPECT_FALSE(base);
    EXPECT_FALSE(back);
}

TEST(ObjectHandleTest, ObjectsMadeAndDroppedOnManyThreadsGetDistinctSlots) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 3000;
    std::vector<std::vector<std::unique_ptr<Probe>>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&kept, t] {
            for (int i = 0; i < kPerThread; ++i) {
                auto p = std::make_unique<Probe>();
                // Each thread writes only to its own list, and the outer vector was sized
                // beforehand, so no lock is needed. Keeping every third object leaves 1000 of 3000
                // per thread, while the dropped ones give slots back as other threads ask for
                // them.
                if (i % 3 == 0) kept[t].push_back(std::move(p));  // the rest go at once
            }
        });
    }
    for (auto& th : threads) th.join();
    std::set<std::uint32_t> slots;
    std::size_t total = 0;
    for (const auto& list : kept) {
        for (const auto& p : list) {
            EXPECT_TRUE(p->Handle().alive());
            slots.insert(p->Handle().index);
            ++total;
        }
    }
    // Two live objects sharing a slot would make the set smaller than the 4000 objects kept.
    EXPECT_EQ(slots.size(), total);
}
