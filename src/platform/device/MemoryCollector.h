#pragma once
// Stand-in for a managed-memory collector in a native process, where "managed memory" is what
// the program holds through operator new (its objects, containers and strings; not what C
// libraries allocate themselves), kept in the C allocator's heap. Automatic collection is the
// allocator handing freed memory back to the system on its own as the heap shrinks; with it off,
// freed memory stays with the process until a collection returns it. Explicit collections run in
// every mode, so code that switches automatic collection off and paces collections itself keeps
// the heap in check.
#include <cstdint>

namespace engine {

class GarbageCollector {
public:
    enum class Mode {
        Enabled,   // the allocator returns freed memory by itself
        Disabled,  // no automatic returns; Collect and CollectIncremental still work
        Manual,    // the same as Disabled here
    };

    static Mode GCMode();
    static void SetGCMode(Mode mode);

    // Bytes allocated through operator new and not yet freed, counted as they are: cheap enough to
    // ask every frame.
    static std::int64_t GetTotalMemory();
    // Returns all freed memory to the system now (blocking). There is one generation; any
    // generation asked for collects it.
    static void Collect(int generation = 0);
    // One step of returning freed memory within `nanoseconds`; true when work remains. The
    // allocator returns memory in a single pass, so any budget finishes the work; a budget of
    // 0 does none.
    static bool CollectIncremental(std::uint64_t nanoseconds);

    // Default budget of one incremental step (ns).
    static std::uint64_t incrementalTimeSliceNanoseconds();
    static void SetIncrementalTimeSliceNanoseconds(std::uint64_t nanoseconds);
    static bool isIncremental() { return true; }
};

}  // namespace engine
