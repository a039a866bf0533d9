#include "uikit/samples/TestScripts.h"

#include "platform/time/Time.h"

namespace UiKit {

void FllowTarget::Update() {
    const Engine::Transform* target = charactor.Get();
    if (target == nullptr)
        return;
    Engine::Transform* self = gameObject()->transform();
    self->SetPosition(Engine::Vector3::SmoothDamp(self->position(), target->position() + kOffset, m_Velocity,
                                                  smoothTime, Engine::Time::deltaTime()));
}

void TestMove::Start() {
    if (const Engine::Transform* box = m_box.Get())
        m_StartPos = box->position();
    m_EndPos = m_StartPos + m_Fowrad * 3.0f;
}

void TestMove::Update() {
    Engine::Transform* box = m_box.Get();
    if (box == nullptr)
        return;
    if (m_Restart) {
        m_Restart = false;
        box->SetPosition(m_StartPos);
        return;
    }
    box->SetPosition(box->position() + m_Fowrad * (Engine::Time::deltaTime() * m_Speed));
}

}  // namespace UiKit
