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
    static constexpr unsigned kChunkBits = 12;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr std::uint32_t kMaxChunks = 1u << 14;

    // Slots are never moved or freed, so reading one needs no lock.
    static bool Matches(std::uint32_t index, std::uint32_t generation) {
        const Slot* chunk = chunks_[index >> kChunkBits].load(std::memory_order_acquire);
        return chunk[index & (kChunkSize - 1)].load(std::memory_order_relaxed) == generation;
    }

    // Any thread may create or destroy objects; these take a lock.
    static ObjectHandle Allocate();
    static void Release(ObjectHandle handle);

    // For tests: slots ever handed out (the table's high-water mark) and slots now held.
    static std::uint32_t SlotsUsed();
    static std::uint32_t SlotsLive();

private:
    static std::atomic<Slot*> chunks_[kMaxChunks];
};

}  // namespace detail

// Copyable and trivially cheap; the default one is never alive.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool alive() const { return detail::HandleTable::Matches(index, generation); }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

}  // namespace engine
