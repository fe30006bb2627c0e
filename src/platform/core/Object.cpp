/*
 * Gives each object a unique id and a handle-table slot held until its destruction.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : id_(nextId++), handle_(detail::HandleTable::Allocate()) {}

Object::~Object() { detail::HandleTable::Release(handle_); }

}  // namespace engine
