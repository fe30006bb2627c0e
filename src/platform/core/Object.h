#pragma once
// Base of everything that lives in a scene. Each object holds a slot in the handle table that
// `Ref<T>` watches, so references held elsewhere read as null once the object is gone.
#include <cstdint>
#include <memory>  // many users rely on it arriving with the object headers
#include <string>

#include "platform/core/ObjectHandle.h"

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return id_; }
    // Alive until the object is destroyed (at the end of the frame that destroyed it).
    ObjectHandle Handle() const { return handle_; }
    // True from the moment Destroy is called; the object gets no further callbacks.
    bool IsDestroying() const { return destroying_; }

protected:
    void MarkDestroying() { destroying_ = true; }

private:
    friend class Engine;
    std::uint64_t id_;
    ObjectHandle handle_;
    bool destroying_ = false;
};

}  // namespace engine
