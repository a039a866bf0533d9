/*
 * Completes operations and steps the pending ones, one pass for each call of the queue's Step. The
 * queue shares ownership of an operation until a pass finds it done.
 */
#include "platform/core/AsyncOperation.h"

namespace Engine {

namespace {
std::vector<std::shared_ptr<AsyncOperation>>& Pending() {
    static std::vector<std::shared_ptr<AsyncOperation>> pending;
    return pending;
}
}  // namespace

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (m_Done) {
        callback(*this);
        return;
    }
    m_Completed.push_back(std::move(callback));
}

void AsyncOperation::Finish() {
    if (m_Done) {
        return;
    }
    m_Progress = 1.0f;
    m_Done = true;
    // The list is moved out after m_Done is set, so a callback that registers another has it run
    // at once and does not alter the list being walked.
    auto callbacks = std::move(m_Completed);
    m_Completed.clear();
    for (auto& callback : callbacks) {
        callback(*this);
    }
}

void AsyncOperationQueue::Add(std::shared_ptr<AsyncOperation> operation) {
    if (operation && !operation->isDone()) {
        Pending().push_back(std::move(operation));
    }
}

void AsyncOperationQueue::Step() {
    // Taken out so that an operation may add others while it is stepped without invalidating this
    // loop.
    auto current = std::move(Pending());
    Pending().clear();
    for (auto& operation : current) {
        if (!operation->isDone()) {
            operation->Step();
        }
    }
    // Keep the unfinished ones ahead of those added during the pass.
    std::erase_if(current, [](const std::shared_ptr<AsyncOperation>& op) { return op->isDone(); });
    auto& pending = Pending();
    // If A and B were pending, A finished and C was added, the new list is B, C.
    current.insert(current.end(), std::make_move_iterator(pending.begin()),
                   std::make_move_iterator(pending.end()));
    pending = std::move(current);
}

size_t AsyncOperationQueue::Count() {
    return Pending().size();
}

void AsyncOperationQueue::Clear() {
    Pending().clear();
}

}  // namespace Engine
