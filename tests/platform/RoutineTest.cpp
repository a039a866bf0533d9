/*
 * Checks coroutines that a component owns and the frame loop resumes: in which frame each kind of
 * wait ends, and what stops a routine early. The bodies write "text@frame" lines to a shared
 * journal through Note, and the tests compare the whole list, so both order and frame number are
 * asserted. SetUp has already run frame 1, so a routine started first thing in a test begins in
 * frame 1 and its next-frame wait ends in frame 2.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Routine;
using Engine::Time;
using Strings = std::vector<std::string>;

void Note(const std::string& what) {
    Journal().push_back(what + "@" + std::to_string(Time::frameCount()));
}

/// Counts how many routine frames were released while still suspended.
struct Guard {
    // Not owned. The destructor writes through it, so the counter must outlive the routine's
    // frame.
    int* released;
    ~Guard() { ++*released; }
};

// Its mark shows where LateUpdate falls among the lines that routines write.
class Host : public Engine::Component {
public:
    void LateUpdate() override { Note("late"); }
};

class RoutineTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal().clear();
        host = GameObject::Create("host")->AddComponent<Host>();
        runtime.Frame();  // frame 1: time 0
        // Drops the "late@1" mark of the frame just run, so a test starts with an empty journal.
        Journal().clear();
    }
    /// Runs frames and returns what was written without the LateUpdate marks.
    Strings RunAndTake(int frames) {
        runtime.RunFrames(frames);
        Strings lines;
        // The exchange empties the journal, so each call returns only lines written since the last
        // one. With 0 frames it just collects what is already there.
        for (auto& line : std::exchange(Journal(), {})) {
            if (line.rfind("late", 0) != 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    Host* host = nullptr;
};

Routine Waits() {
    Note("begin");
    co_await Engine::NextFrame{};
    Note("next");
    co_await Engine::WaitForSeconds{0.1};
    Note("after 0.1s");
    co_await Engine::WaitForEndOfFrame{};
    Note("end of frame");
}

TEST_F(RoutineTest, WaitsForFramesAndFrameTime) {
    // Frame n begins at frame time (n - 1) / 60; the wait starts at frame 3 (2/60 s) and ends at frame 9.
    RunAndTake(1);
    auto handle = host->StartCoroutine(Waits());
    // Starting a routine runs its body up to the first wait inside the call, before another frame.
    EXPECT_EQ(RunAndTake(0), (Strings{"begin@2"}));
    // Runs frames 3 to 10. The wait is due at 2/60 + 6/60 = 8/60 s, the time of frame 9, and the
    // end-of-frame wait that follows ends within that same frame.
    EXPECT_EQ(RunAndTake(8), (Strings{"next@3", "after 0.1s@9", "end of frame@9"}));
    EXPECT_TRUE(handle.IsDone());
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
    host->StartCoroutine([]() -> Routine {
        co_await Engine::WaitForEndOfFrame{};
        Note("end");
    }());
    runtime.Frame();
    EXPECT_EQ(Journal(), (Strings{"late@2", "end@2"}));
}

Routine Child(const std::string& name) {
    Note(name + " starts");
    co_await Engine::NextFrame{};
    Note(name + " ends");
}

Routine Parent() {
    Note("parent starts");
    // Awaiting a routine starts it at once and costs no extra frame on return: "child ends",
    // "parent resumes" and "second starts" all carry frame 2.
    co_await Child("child");
    Note("parent resumes");
    co_await Child("second");
    Note("parent ends");
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    host->StartCoroutine(Parent());
    EXPECT_EQ(RunAndTake(3), (Strings{"parent starts@1", "child starts@1", "child ends@2", "parent resumes@2",
                                      "second starts@2", "second ends@3", "parent ends@3"}));
}

TEST_F(RoutineTest, WaitsForAnotherStartedRoutine) {
    auto slow = host->StartCoroutine([]() -> Routine {
        co_await Engine::NextFrame{};
        co_await Engine::NextFrame{};
        Note("slow done");
    }());
    // The handle is passed as a parameter, not captured. Parameters are copied into the
    // coroutine's frame, while captures live in the lambda object, which is gone after this
    // statement though the routine is still suspended.
    host->StartCoroutine([](Engine::RoutineHandle other) -> Routine {
        co_await other;
        Note("waiter done");
    }(slow));
    // The waiter sees the finished routine in the same pass, since it was started after it.
    EXPECT_EQ(RunAndTake(3), (Strings{"slow done@3", "waiter done@3"}));
}

TEST_F(RoutineTest, WaitsForRealTimeFromTheClock) {
    host->StartCoroutine([]() -> Routine {
        co_await Engine::WaitForRealSeconds{0.5};
        Note("real");
    }());
    runtime.manualClock()->Advance(0.49);
    EXPECT_TRUE(RunAndTake(0).empty());
    runtime.Frame();  // 0.49 + 1/60 s: past 0.5
    EXPECT_EQ(RunAndTake(0), (Strings{"real@2"}));
}

class CountdownOperation : public Engine::AsyncOperation {
public:
    explicit CountdownOperation(int steps) : m_Steps(steps) {}

protected:
    void Step() override {
        // A count of 2 finishes in the second step; a count of 0 or less finishes in the first.
        if (--m_Steps <= 0) {
            Finish();
        }
    }

private:
    int m_Steps;
};

TEST_F(RoutineTest, WaitsForAnAsyncOperation) {
    auto operation = std::make_shared<CountdownOperation>(2);
    Engine::AsyncOperationQueue::Add(operation);
    host->StartCoroutine([](std::shared_ptr<CountdownOperation> op) -> Routine {
        co_await op;
        Note("operation done");
    }(operation));
    // Done during frame 3's operation step; the routine sees it in frame 4.
    EXPECT_EQ(RunAndTake(3), (Strings{"operation done@4"}));
}

// The loop has no exit, so the guard's destructor runs only when the suspended frame is destroyed
// from outside.
Routine Guarded(int* released) {
    Guard guard{released};
    while (true) {
        co_await Engine::NextFrame{};
        Note("tick");
    }
}

TEST_F(RoutineTest, DestroyingOrDeactivatingTheOwnerStopsItsRoutines) {
    int released = 0;
    host->StartCoroutine(Guarded(&released));
    EXPECT_EQ(RunAndTake(1), (Strings{"tick@2"}));
    // The routine's frame is released inside this call, without waiting for another frame. The
    // host pointer must not be used afterwards, so the next part makes a new owner.
    Engine::Object::DestroyImmediate(host);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(RunAndTake(2).empty());

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    auto handle = other->StartCoroutine(Guarded(&released));
    other->gameObject()->SetActive(false);
    EXPECT_EQ(released, 2);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(Engine::RoutineScheduler::Count(), 0u);

    Engine::LogCapture log;
    // A refused start still returns a handle, one that is already done, so callers can ask it
    // without a special case.
    EXPECT_TRUE(other->StartCoroutine(Guarded(&released)).IsDone());
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "Routine not started: game object \"other\" is inactive"));
}

TEST_F(RoutineTest, StoppingAndFailingRoutinesEndThem) {
    int released = 0;
    auto handle = host->StartCoroutine(Guarded(&released));
    host->StopCoroutine(handle);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(handle.IsDone());

    Engine::LogCapture log;
    auto failing = host->StartCoroutine([]() -> Routine {
        co_await Engine::NextFrame{};
        throw std::runtime_error("bad data");
    }());
    // The exception ends its routine and becomes a log line; it must not leave this call, or the
    // test would fail here.
    runtime.Frame();
    EXPECT_TRUE(failing.IsDone());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Routine ended by an error: bad data"));
}

/// Destroys its own object from inside its routine: the running routine must end safely.
TEST_F(RoutineTest, ARoutineMayDestroyItsOwnComponent) {
    int released = 0;
    host->StartCoroutine([](Host* self, int* counter) -> Routine {
        Guard guard{counter};
        co_await Engine::NextFrame{};
        // A coroutine may be destroyed only while suspended, and this one is still running. Its
        // frame can therefore be released no earlier than the next co_await, and the guard must
        // count that release exactly once.
        Engine::Object::DestroyImmediate(self->gameObject());
        co_await Engine::NextFrame{};
        Note("never");
    }(host, &released));
    EXPECT_TRUE(RunAndTake(3).empty());
    EXPECT_EQ(released, 1);
}

}  // namespace
}  // namespace EngineTest
