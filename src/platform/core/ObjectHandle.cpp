#include "platform/core/ObjectHandle.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine::detail {

namespace {

// Even generations are free slots, odd ones live. Slot 0 is never handed out.
struct FreeSlots {
    std::mutex mutex;
    std::uint32_t used = 1;  // slots ever handed out, the reserved one included
    std::uint32_t live = 0;
    // Most recently freed last: reusing it first keeps the live slots few and packed.
    std::vector<std::uint32_t> free;
};

// Never destroyed: objects may outlive static destruction order.
FreeSlots& Free() {
    static FreeSlots* slots = new FreeSlots;
    return *slots;
}

}  // namespace

constinit HandleTable::Slot HandleTable::slots_[HandleTable::kSlots];

ObjectHandle HandleTable::Allocate() {
    FreeSlots& slots = Free();
    std::lock_guard lock(slots.mutex);
    std::uint32_t index;
    if (!slots.free.empty()) {
        index = slots.free.back();
        slots.free.pop_back();
    } else {
        index = slots.used;
        if (index >= kSlots) {
            std::fprintf(stderr, "fatal: more than %u live objects\n", kSlots - 1);
            std::abort();
        }
        ++slots.used;
    }
    ++slots.live;
    Slot& slot = slots_[index];
    const std::uint32_t generation = slot.load(std::memory_order_relaxed) + 1;
    slot.store(generation, std::memory_order_release);
    return {index, generation};
}

void HandleTable::Release(ObjectHandle handle) {
    FreeSlots& slots = Free();
    std::lock_guard lock(slots.mutex);
    Slot& slot = slots_[handle.index];
    const std::uint32_t next = handle.generation + 1;
    slot.store(next, std::memory_order_release);
    --slots.live;
    // A slot whose generation would wrap is retired, so old handles to it can't come alive again.
    if (next != 0) slots.free.push_back(handle.index);
}

std::uint32_t HandleTable::SlotsUsed() {
    FreeSlots& slots = Free();
    std::lock_guard lock(slots.mutex);
    return slots.used;
}

std::uint32_t HandleTable::SlotsLive() {
    FreeSlots& slots = Free();
    std::lock_guard lock(slots.mutex);
    return slots.live;
}

}  // namespace engine::detail
