#pragma once
// Advances every tween and delayed call once per frame, before the frame's updates, by the
// frame's scaled or real delta.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/EngineModule.h"

namespace engine {

class Component;
struct TweenState;

class TweenModule : public EngineModule {
public:
    // The current engine's module; null (with one error) when the engine has none.
    static TweenModule* Current();

    void BeginFrame() override;

    void Add(std::shared_ptr<TweenState> tween);
    void KillAll(const Component& owner, bool complete);
    std::size_t activeCount() const;

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> added_;  // made during the pass; join after it
    bool updating_ = false;
};

}  // namespace engine
