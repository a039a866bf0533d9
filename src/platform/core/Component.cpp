/*
 * Carries a component through enabling, updating and destruction, and keeps the world's passes
 * informed. Setters refresh the passes only when a flag really changes. OnEnable and OnDisable are
 * paired through m_EnableCalled, which DestroyNow also uses to send a last OnDisable.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentPasses.h"
#include "platform/core/Debug.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace Engine {

Component::~Component() {
    World::Get().Passes().Forget(*this);
}

void Component::Update() {
    // Reached when a type does not override Update, or calls this one: the component then counts
    // as having no update. Unlike SetUpdating, this does not refresh the passes.
    m_HasUpdate = false;
}

void Component::LateUpdate() {
    m_HasLateUpdate = false;
}

void Component::SetUpdating(bool updating) {
    if (m_HasUpdate != updating) {
        m_HasUpdate = updating;
        World::Get().Passes().Refresh(*this);
    }
}

void Component::SetLateUpdating(bool updating) {
    if (m_HasLateUpdate != updating) {
        m_HasLateUpdate = updating;
        World::Get().Passes().Refresh(*this);
    }
}

void Component::SetTiming(bool timing) {
    if (m_Timing != timing) {
        m_Timing = timing;
        World::Get().Passes().Refresh(*this);
    }
}

void Component::Deserialize(const nlohmann::json& /*fields*/) {}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled || IsDestroyed()) {
        return;
    }
    m_Enabled = enabled;
    World::Get().Passes().Refresh(*this);
    // Before awakening, or on an inactive object, only the flag and the passes change; no callback
    // runs.
    if (!m_Awoken || !m_GameObject->activeInHierarchy()) {
        return;
    }
    if (enabled && !m_EnableCalled) {
        // Set before the callback, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        m_EnableCalled = true;
        OnEnable();
    } else if (!enabled && m_EnableCalled) {
        m_EnableCalled = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return !IsDestroyed() && m_Enabled && m_GameObject->activeInHierarchy();
}

const std::string& Component::tag() const {
    return m_GameObject->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return m_GameObject->CompareTag(tag);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // The component's own enabled flag is not checked, so a disabled component on an active object
    // can start routines.
    if (IsDestroyed() || !m_GameObject->activeInHierarchy()) {
        Debug::LogError("Routine not started: game object \"" + m_GameObject->name() + "\" is inactive");
        return RoutineHandle::Finished();
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    RoutineScheduler::Stop(handle);
}

void Component::StopAllCoroutines() {
    RoutineScheduler::StopAll(this);
}

void Component::DestroyNow() {
    if (IsDestroyed()) {
        return;
    }
    // OnDisable comes before OnDestroy, and both run before the component is marked destroyed.
    if (m_EnableCalled) {
        m_EnableCalled = false;
        OnDisable();
    }
    if (m_Awoken) {
        OnDestroy();
    }
    // Stopped after the callbacks, so a routine started in OnDestroy is stopped as well.
    RoutineScheduler::StopAll(this);
    MarkDestroyed();
    World::Get().Passes().Refresh(*this);
    m_GameObject->NoteComponentDestroyed(*this);
    m_GameObject->m_HasDeadComponents = true;
    World::Get().NoteDestroyed();
}

}  // namespace Engine
