#include "platform/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : id_(nextId++), handle_(std::make_shared<ObjectHandle>()) { handle_->target = this; }

Object::~Object() { handle_->target = nullptr; }

}  // namespace engine
