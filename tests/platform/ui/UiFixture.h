#pragma once
// A headless engine with input and UI, a 1920x1080 screen (one screen pixel per reference
// pixel) and one canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiModule.h"

namespace engine::test {

// Records the pointer events it gets as "<id>.<event>".
struct PointerRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IDragHandler {
    explicit PointerRecorder(std::vector<std::string>& log, std::string id = "r") : log_(log), id_(std::move(id)) {}
    void OnPointerDown(const PointerEventData&) override { log_.push_back(id_ + ".down"); }
    void OnPointerUp(const PointerEventData&) override { log_.push_back(id_ + ".up"); }
    void OnPointerClick(const PointerEventData&) override { log_.push_back(id_ + ".click"); }
    void OnDrag(const PointerEventData& e) override {
        log_.push_back(id_ + ".drag");
        deltas.push_back(e.delta);
    }
    std::vector<glm::vec2> deltas;

private:
    std::vector<std::string>& log_;
    std::string id_;
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Input::Reset();
        Input::SetScreenSize(1920, 1080);
        EventSystem::Reset();
        engine.AddModule<InputModule>();
        engine.AddModule<UiModule>();
        canvas = UiBuilder::CreateCanvas("Canvas");
    }
    ~UiFixture() override {
        Input::Reset();
        EventSystem::Reset();
    }

    void Frame() { engine.Tick(1.0 / 60.0); }
    Transform& root() { return canvas->transform(); }

    // A mouse click through the window feed at screen pixels (origin bottom-left).
    void MouseClickAt(glm::vec2 p) {
        Input::FeedPointerPosition(p.x, 1080.0f - p.y);
        Input::FeedMouseButton(0, true);
        Input::FeedMouseButton(0, false);
        Frame();
    }

    Engine engine;
    GameObject* canvas = nullptr;
};

}  // namespace engine::test
