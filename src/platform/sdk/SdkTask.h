#pragma once
// The asynchronous answer of an SDK stand-in: a routine waits on `operation` (which continues
// at once when the answer is already in) and then reads the end state and the result. Answers
// are always completed on the main loop.
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Routine.h"

namespace engine {

enum class TaskState { Running, Completed, Faulted, Canceled };

template <class T>
class SdkTask {
public:
    SdkTask() : shared_(std::make_shared<Shared>()) {}

    AsyncOperation operation() const { return AsyncOperation(shared_->op); }
    bool isDone() const { return shared_->op->isDone; }
    TaskState state() const { return shared_->state; }
    bool IsCanceled() const { return shared_->state == TaskState::Canceled; }
    bool IsFaulted() const { return shared_->state == TaskState::Faulted; }
    bool IsCompleted() const { return shared_->state == TaskState::Completed; }
    const T& result() const { return shared_->result; }
    const std::string& error() const { return shared_->error; }

    // Main loop only.
    void Complete(T result) { Finish(TaskState::Completed, std::move(result), {}); }
    void Fail(std::string error) { Finish(TaskState::Faulted, T{}, std::move(error)); }
    void Cancel() { Finish(TaskState::Canceled, T{}, {}); }

private:
    struct Shared {
        std::shared_ptr<AsyncOperationState> op = std::make_shared<AsyncOperationState>();
        TaskState state = TaskState::Running;
        T result{};
        std::string error;
    };
    void Finish(TaskState state, T result, std::string error) {
        if (shared_->op->isDone) return;
        shared_->state = state;
        shared_->result = std::move(result);
        shared_->error = std::move(error);
        shared_->op->progress = 1.0f;
        shared_->op->isDone = true;
    }
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
