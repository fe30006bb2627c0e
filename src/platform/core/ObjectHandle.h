#pragma once
// Liveness of scene objects, kept in one dense table rather than a heap block per object, so
// the checks every `Ref` makes share a few hot cache lines. A handle names a slot and the
// generation the slot had while its object lived; the slot's generation moves on when the
// object goes, so a stale handle never matches again, even after the slot is reused.
#include <atomic>
#include <cstdint>

namespace engine {

struct ObjectHandle;

namespace detail {

class HandleTable {
public:
    using Slot = std::atomic<std::uint32_t>;
    // Reserved as zero pages: only the pages of slots ever handed out take memory.
    static constexpr std::uint32_t kSlots = 1u << 24;

    // Slots never move, so reading one needs no lock.
    static bool Matches(std::uint32_t index, std::uint32_t generation) {
        return slots_[index].load(std::memory_order_relaxed) == generation;
    }

    // Any thread may create or destroy objects; these take a lock.
    static ObjectHandle Allocate();
    static void Release(ObjectHandle handle);

    // For tests: slots ever handed out (the table's high-water mark) and slots now held.
    static std::uint32_t SlotsUsed();
    static std::uint32_t SlotsLive();

private:
    static Slot slots_[kSlots];
};

}  // namespace detail

// Copyable and trivially cheap. The default one names slot 0, never handed out and so always
// at generation 0, with generation 1: it is never alive.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 1;

    bool alive() const { return detail::HandleTable::Matches(index, generation); }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

}  // namespace engine
