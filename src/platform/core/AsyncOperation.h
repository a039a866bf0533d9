#pragma once
/// An engine operation that finishes over later frames (scene loads, bundle and asset loads). The
/// runtime steps every pending operation once per frame; routines can `co_await` one.
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    /// Progress from 0 to 1; a scene load held by `allowSceneActivation` stops at 0.9.
    float progress() const { return m_Progress; }
    bool isDone() const { return m_Done; }
    /// Only scene loads look at it: while false the loaded scene waits at 0.9 without activating.
    bool allowSceneActivation() const { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { m_AllowSceneActivation = allow; }
    /// Called once when the operation is done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

protected:
    /// One frame's work; call Finish when done.
    virtual void Step() = 0;
    void SetProgress(float progress) { m_Progress = progress; }
    void Finish();

private:
    friend class AsyncOperationQueue;

    float m_Progress = 0.0f;
    bool m_Done = false;
    bool m_AllowSceneActivation = true;
    std::vector<std::function<void(AsyncOperation&)>> m_Completed;
};

/// The pending operations, stepped once per frame in the order they were started.
class AsyncOperationQueue {
public:
    static void Add(std::shared_ptr<AsyncOperation> operation);
    /// Steps every pending operation once; operations added meanwhile wait for the next frame.
    static void Step();
    static size_t Count();
    /// Drops every pending operation (application end and tests).
    static void Clear();
};

}  // namespace Engine
