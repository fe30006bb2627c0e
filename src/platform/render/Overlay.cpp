#include "platform/render/Overlay.h"

#include <algorithm>
#include <vector>

#include "platform/core/Guard.h"

namespace engine {

namespace {
struct OverlayEntry {
    int id;
    int order;
    std::function<void()> draw;
};

std::vector<OverlayEntry>& Entries() {
    static std::vector<OverlayEntry> entries;
    return entries;
}
int nextId = 1;
std::vector<std::function<void(ImFontAtlas&)>>& FontSetups() {
    static std::vector<std::function<void(ImFontAtlas&)>> setups;
    return setups;
}
}  // namespace

void AddFontSetup(std::function<void(ImFontAtlas&)> setup) {
    if (setup) FontSetups().push_back(std::move(setup));
}

int AddOverlay(int order, std::function<void()> draw) {
    if (!draw) return 0;
    auto& entries = Entries();
    int id = nextId++;
    // Keep the list sorted; a new entry goes after existing ones of the same order.
    auto at = std::upper_bound(entries.begin(), entries.end(), order,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    entries.insert(at, OverlayEntry{id, order, std::move(draw)});
    return id;
}

void RemoveOverlay(int id) {
    auto& entries = Entries();
    std::erase_if(entries, [id](const OverlayEntry& e) { return e.id == id; });
}

namespace overlays {

void DrawAll(const std::function<void()>& onFailure) {
    // Draw from a snapshot of ids so overlays may add or remove others (or themselves).
    std::vector<int> ids;
    ids.reserve(Entries().size());
    for (const auto& e : Entries()) ids.push_back(e.id);
    for (int id : ids) {
        auto& entries = Entries();
        auto it = std::find_if(entries.begin(), entries.end(), [id](const OverlayEntry& e) { return e.id == id; });
        if (it == entries.end()) continue;
        std::function<void()> draw = it->draw;  // the entry may go away while it runs
        bool failed = true;
        detail::Guarded("overlay", [&] {
            draw();
            failed = false;
        });
        if (failed && onFailure) onFailure();
    }
}

int Count() { return static_cast<int>(Entries().size()); }

void RunFontSetups(ImFontAtlas& atlas) {
    for (auto& setup : FontSetups()) detail::Guarded("font setup", [&] { setup(atlas); });
}

}  // namespace overlays

}  // namespace engine
