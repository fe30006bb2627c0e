#pragma once
// Base of everything that lives in a scene. Each object owns a small shared handle that
// `Ref<T>` watches, so references held elsewhere read as null once the object is gone.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

struct ObjectHandle {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }
    // True from the moment Destroy is called; the object gets no further callbacks.
    bool IsDestroying() const { return destroying_; }

protected:
    void MarkDestroying() { destroying_ = true; }
    // Makes every Ref to this object read null.
    void Invalidate() { handle_->target = nullptr; }

private:
    friend class Engine;
    std::uint64_t id_;
    std::shared_ptr<ObjectHandle> handle_;
    bool destroying_ = false;
};

}  // namespace engine
