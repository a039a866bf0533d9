#include "platform/core/Runtime.h"

#include <chrono>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/PointerInput.h"

namespace Engine {

void Runtime::RunPass(Pass pass) {
    World& world = World::Get();
    // Objects created during the pass wait for the next frame.
    const size_t slots = world.SlotCount();
    for (size_t slot = 0; slot < slots; ++slot) {
        GameObject* object = world.At(slot);
        if (object == nullptr || !object->activeInHierarchy()) {
            continue;
        }
        // Components added during the pass wait for the next frame; none is freed before the frame ends.
        const size_t count = object->m_Components.size();
        for (size_t i = 0; i < count; ++i) {
            Component* component = object->m_Components[i].get();
            if (!component->isActiveAndEnabled()) {
                continue;
            }
            switch (pass) {
                case Pass::Start:
                    if (!component->m_Started) {
                        component->m_Started = true;
                        component->Start();
                    }
                    break;
                case Pass::Update:
                    if (component->m_Started) {
                        component->Update();
                    }
                    break;
                case Pass::LateUpdate:
                    if (component->m_Started) {
                        component->LateUpdate();
                    }
                    break;
                case Pass::ApplicationQuit:
                    component->OnApplicationQuit();
                    break;
            }
        }
    }
}

Runtime::Runtime(RuntimeOptions options) : m_Options(options) {
    Time::Reset();
    if (m_Options.headless) {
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
    RunPass(Pass::Update);
    RoutineScheduler::Step(RoutineScheduler::Phase::Update);
    AsyncOperationQueue::Step();
    RunPass(Pass::LateUpdate);
    RoutineScheduler::Step(RoutineScheduler::Phase::EndOfFrame);
    World::Get().EndOfFrame();
}

void Runtime::RunFrames(int64_t count) {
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
    m_ShutDown = true;
    RunPass(Pass::ApplicationQuit);
    PlayerPrefs::Save();
    RoutineScheduler::Clear();
    World::Get().DestroyAll();
    // Routines started by destroy callbacks were stopped with their owners; this drops their records.
    RoutineScheduler::Clear();
    AsyncOperationQueue::Clear();
    SceneManager::Reset();
    PointerInput::Reset();
}

}  // namespace Engine
