/*
 * Drives the engine frame by frame: it moves time, then runs input, component callbacks, timers,
 * routines and pending operations in one fixed order, with end-of-frame destroys last. Component
 * callbacks go through RunPass, which walks the per-callback lists of the World's ComponentPasses,
 * except for quit, which visits the objects themselves. A host calls Frame, RunFrames or Run, or
 * StepFrame when it has already set the frame's time. Shutdown does its work once, called
 * explicitly or from the destructor.
 */
#include "platform/core/Runtime.h"

#include <chrono>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/ComponentPasses.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/PointerInput.h"

namespace Engine {

void Runtime::RunPass(Pass pass) {
    World& world = World::Get();
    ComponentPasses& passes = world.Passes();
    // Objects created during the pass wait for the next frame; none is freed before the frame ends.
    const uint64_t objectsBefore = passes.ObjectsMade();
    switch (pass) {
        case Pass::Start:
            passes.starts().Walk(objectsBefore, passes.AttachOrders(), [&passes](Component& component) {
                if (component.isActiveAndEnabled() && !component.m_Started) {
                    // Set before Refresh, as the update lists take in started components, and
                    // before Start, so that Start is not called twice.
                    component.m_Started = true;
                    passes.Refresh(component);
                    component.Start();
                }
            });
            break;
        // The lists hold only active, enabled and started components with the callback (the engine
        // refreshes them on every change), so a visit reads nothing of the object before calling.
        case Pass::Update:
            passes.updates().Walk(objectsBefore, passes.AttachOrders(), [&passes](Component& component) {
                component.Update();
                if (!component.m_HasUpdate) {
                    passes.Refresh(component);
                }
            });
            break;
        case Pass::LateUpdate:
            passes.lateUpdates().Walk(objectsBefore, passes.AttachOrders(), [&passes](Component& component) {
                component.LateUpdate();
                if (!component.m_HasLateUpdate) {
                    passes.Refresh(component);
                }
            });
            break;
        case Pass::ApplicationQuit:
            // Once, at the end: a walk over every object.
            for (size_t slot = 0, slots = world.SlotCount(); slot < slots; ++slot) {
                GameObject* object = world.At(slot);
                if (object == nullptr || !object->activeInHierarchy()) {
                    continue;
                }
                // The count is fixed beforehand, so components added by a quit callback are not
                // visited.
                for (size_t i = 0, count = object->m_Components.size(); i < count; ++i) {
                    Component* component = object->m_Components[i].get();
                    if (component->isActiveAndEnabled()) {
                        component->OnApplicationQuit();
                    }
                }
            }
            break;
    }
}

Runtime::Runtime(RuntimeOptions options) : m_Options(options) {
    Time::Reset();
    if (m_Options.headless) {
        // From here on a non-null m_ManualClock marks a headless run: Frame takes the fixed step
        // and Run does not sleep.
        m_ManualClock = std::make_shared<ManualClock>();
        Time::SetClock(m_ManualClock);
    }
}

Runtime::~Runtime() {
    Shutdown();
}

void Runtime::Frame() {
    if (m_ManualClock) {
        m_ManualClock->Advance(m_Options.fixedDeltaSeconds);
        Time::BeginFrame(m_Options.fixedDeltaSeconds);
    } else {
        Time::BeginFrame();
    }
    StepFrame();
}

void Runtime::StepFrame() {
    PointerInput::Step();
    RunPass(Pass::Start);
    World::Get().Passes().timers().Step(Time::deltaTime());
    RunPass(Pass::Update);
    RoutineScheduler::Step(RoutineScheduler::Phase::Update);
    // Operations step after the routines, so a routine waiting on one that completes here resumes
    // in the next frame's routine pass.
    AsyncOperationQueue::Step();
    RunPass(Pass::LateUpdate);
    RoutineScheduler::Step(RoutineScheduler::Phase::EndOfFrame);
    World::Get().EndOfFrame();
}

void Runtime::RunFrames(int64_t count) {
    // Quit is tested between frames, so a frame in which it is requested still runs to its end.
    for (int64_t i = 0; i < count && !Application::IsQuitRequested(); ++i) {
        Frame();
    }
}

int64_t Runtime::Run(int64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    int64_t frames = 0;
    auto next = Clock::now();
    while (!Application::IsQuitRequested() && (maxFrames < 0 || frames < maxFrames)) {
        Frame();
        ++frames;
        if (!m_ManualClock) {
            const int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
            // The deadline moves on by a whole frame instead of being measured from now, so sleep
            // errors do not add up: at 60 fps it moves about 16.7 ms, and a frame that took 10 ms
            // sleeps about 6.7.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            const auto now = Clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else {
                next = now;  // running late: do not try to catch up
            }
        }
    }
    return frames;
}

void Runtime::Shutdown() {
    if (m_ShutDown) {
        return;
    }
    // Raised first, so a call made from a quit or destroy callback returns at once.
    m_ShutDown = true;
    RunPass(Pass::ApplicationQuit);
    // Saved after the quit callbacks, so preferences they set are included.
    PlayerPrefs::Save();
    // Routines end before the objects they may refer to are destroyed.
    RoutineScheduler::Clear();
    World::Get().DestroyAll();
    // Routines started by destroy callbacks were stopped with their owners; this drops their records.
    RoutineScheduler::Clear();
    AsyncOperationQueue::Clear();
    SceneManager::Reset();
    PointerInput::Reset();
}

}  // namespace Engine
