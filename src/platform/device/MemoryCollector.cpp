#include "platform/device/MemoryCollector.h"

#include <malloc.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer replaces the allocator; ask it instead of glibc.
extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes();
void __sanitizer_purge_allocator();
}
#define BIKE_COUNTS_HEAP 0
#elif defined(__SANITIZE_THREAD__)
// The thread sanitizer brings its own operator new; the allocator's statistics answer instead.
#define BIKE_COUNTS_HEAP 0
#else
#define BIKE_COUNTS_HEAP 1
#endif

#if BIKE_COUNTS_HEAP
// Bytes the program holds through operator new, kept as it allocates: asking the C allocator
// instead (mallinfo2) walks every free chunk it keeps, which each frame's pacing check would do,
// pushing the physics step's data out of the caches.
namespace {
std::atomic<std::int64_t> heapBytesInUse{0};

void* CountedNew(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) {
            heapBytesInUse.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* CountedNew(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedNew(size);
    } catch (...) {
        return nullptr;
    }
}

void CountedDelete(void* p) noexcept {
    if (!p) return;
    heapBytesInUse.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

// Every plain form is replaced, so no block is counted in by one form and out by another that
// was left to the library. The aligned forms stay the library's: they allocate and free without
// these, and are not counted either way.
void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept { return CountedNew(size, tag); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return CountedNew(size, tag); }
void operator delete(void* p) noexcept { CountedDelete(p); }
void operator delete[](void* p) noexcept { CountedDelete(p); }
void operator delete(void* p, std::size_t) noexcept { CountedDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedDelete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedDelete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedDelete(p); }
#endif

namespace engine {

namespace {
// glibc's own default: the top of the heap is given back once this much is free there.
constexpr int kDefaultTrimThreshold = 128 * 1024;

std::atomic<GarbageCollector::Mode> mode{GarbageCollector::Mode::Enabled};
std::atomic<std::uint64_t> timeSlice{3'000'000};

void ReturnFreedMemory() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}
}  // namespace

GarbageCollector::Mode GarbageCollector::GCMode() { return mode; }

void GarbageCollector::SetGCMode(Mode m) {
    mode = m;
    // Setting the threshold also fixes glibc's mmap threshold at its default instead of letting
    // it grow; large blocks then always go straight back to the system when freed.
    mallopt(M_TRIM_THRESHOLD, m == Mode::Enabled ? kDefaultTrimThreshold : INT_MAX);
}

std::int64_t GarbageCollector::GetTotalMemory() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif BIKE_COUNTS_HEAP
    return heapBytesInUse.load(std::memory_order_relaxed);
#else
    struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

void GarbageCollector::Collect(int /*generation*/) { ReturnFreedMemory(); }

bool GarbageCollector::CollectIncremental(std::uint64_t nanoseconds) {
    if (nanoseconds == 0) return true;
    ReturnFreedMemory();
    return false;
}

std::uint64_t GarbageCollector::incrementalTimeSliceNanoseconds() { return timeSlice; }

void GarbageCollector::SetIncrementalTimeSliceNanoseconds(std::uint64_t nanoseconds) { timeSlice = nanoseconds; }

}  // namespace engine
