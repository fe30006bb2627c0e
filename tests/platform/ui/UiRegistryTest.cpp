#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiRegistry.h"

using namespace engine;

namespace {

struct Widget : Component {
    std::function<void(Widget&)> onPoll;
    void OnEnable() override { UiRegistry<Widget>::Add(this); }
    void OnDisable() override { UiRegistry<Widget>::Remove(this); }
};

Widget* MakeWidget() { return GameObject::Create("widget")->AddComponent<Widget>(); }

std::vector<Widget*> Walked() {
    std::vector<Widget*> out;
    UiRegistry<Widget>::ForEachLive([&](Widget* w) {
        out.push_back(w);
        if (w->onPoll) w->onPoll(*w);
    });
    return out;
}

// The walk reuses its list from frame to frame; it must still visit what Live() lists at its
// start, whatever the callbacks enable, disable or destroy meanwhile, and a walk begun inside
// another must not disturb the outer one's list.
TEST(UiRegistryTest, WalkVisitsWhatWasLiveAtItsStartThroughChangesAndNesting) {
    Engine engine;
    Widget* a = MakeWidget();
    Widget* b = MakeWidget();
    Widget* c = MakeWidget();
    EXPECT_EQ(Walked(), UiRegistry<Widget>::Live());
    EXPECT_EQ(Walked(), (std::vector<Widget*>{a, b, c}));

    Widget* late = nullptr;
    std::vector<Widget*> inner;
    a->onPoll = [&](Widget&) {
        b->SetEnabled(false);
        late = MakeWidget();
        UiRegistry<Widget>::ForEachLive([&](Widget* w) { inner.push_back(w); });
    };
    EXPECT_EQ(Walked(), (std::vector<Widget*>{a, b, c}));
    EXPECT_EQ(inner, (std::vector<Widget*>{a, c, late}));
    a->onPoll = nullptr;

    EXPECT_EQ(Walked(), (std::vector<Widget*>{a, c, late}));
    c->gameObject().SetActive(false);
    b->SetEnabled(true);
    EXPECT_EQ(Walked(), (std::vector<Widget*>{a, late, b}));
    engine.RequestDestroy(&late->gameObject());
    EXPECT_EQ(Walked(), (std::vector<Widget*>{a, b}));
    engine.Tick(0.02);
    EXPECT_EQ(Walked(), (std::vector<Widget*>{a, b}));
    EXPECT_EQ(Walked(), UiRegistry<Widget>::Live());
}

}  // namespace
