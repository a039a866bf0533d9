/*
 * Runs two kinds of scene prop: one jolts an object at random around its resting place, the other
 * passes from whole to shaken to broken. The breakable prop starts in PlayIdle, and PlayOpen leads
 * to Break, either at once or through a timed coroutine whose handle PlayIdle uses to call it off.
 * In script mode the shaking is done by switching the objects of two shakers on and off, otherwise
 * by animation clips. The first physics break records where the pieces sit, and later idles and
 * breaks put them back there.
 */
#include "presentation/ShakeableCtrl.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "uikit/AuthoredRefs.h"

namespace ZEL {

namespace {

void SetActiveIfDiffers(Engine::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active)
        object->SetActive(active);
}

// Lets an unset component pass as a null object, which SetActiveIfDiffers then ignores.
Engine::GameObject* ObjectOf(const Engine::Component* component) {
    return component != nullptr ? component->gameObject() : nullptr;
}

/// Shows a particle object that was off and restarts its system.
void ShowAndRestart(Engine::ParticleSystem* system) {
    // A system already showing is left to play on, so a repeated call does not restart it.
    if (system == nullptr || system->gameObject()->activeSelf())
        return;
    system->gameObject()->SetActive(true);
    // Rewinds the system to its beginning with no time advanced; Play then sets it running.
    system->Simulate(0.0f, true, true);
    system->Play();
}

// Inactive children count too, because PlayIdle asks for the pieces just after hiding their root.
std::vector<Engine::Rigidbody*> Pieces(Engine::GameObject* root) {
    return root != nullptr ? root->GetComponentsInChildren<Engine::Rigidbody>(true)
                           : std::vector<Engine::Rigidbody*>{};
}

}  // namespace

void ShakeableCtrl::Shake() {
    TM_HOTFIX_SLOT(ZEL::ShakeableCtrl, Shake, this);
    // Two routines at once would both write the same object's position.
    if (!m_Running.IsDone())
        StopCoroutine(m_Running);
    m_Running = StartCoroutine(ShakeRoutine());
}

Engine::Routine ShakeableCtrl::ShakeRoutine() {
    Engine::GameObject* target = m_ShakeObj.Get() != nullptr ? m_ShakeObj.Get() : gameObject();
    // The object can be destroyed while the routine waits; this reference tells so after each
    // wait, before the plain pointer is used again.
    Engine::WeakRef<Engine::GameObject> shaken = target;
    do {
        // Each jolt is added to this world position and not to the last jolted one, so the offsets
        // do not add up. With the default rate of 0.1 the object stays within 0.1 of it on each
        // axis, and 0.5 seconds in steps of 0.1 gives five jolts.
        const Engine::Vector3 rest = target->transform()->position();
        for (float i = 0.0f; i < shakeTime; i += shakeDertaTime) {
            if (shaken.Get() == nullptr)
                co_return;
            const Engine::Vector3 jolt =
                Engine::Vector3::right() * Engine::Random::Range(-shakeRate.x, shakeRate.x) +
                Engine::Vector3::up() * Engine::Random::Range(-shakeRate.y, shakeRate.y) +
                Engine::Vector3::forward() * Engine::Random::Range(-shakeRate.z, shakeRate.z);
            target->transform()->SetPosition(rest + jolt);
            co_await Engine::WaitForSeconds{shakeDertaTime};
            if (shakeDertaTime <= 0.0f)
                break;  // a step of 0 would never reach the end
        }
        if (shaken.Get() == nullptr)
            co_return;
        target->transform()->SetPosition(rest);
    } while (loop);
}

void ShakeableCtrl::OnEnable() {
    TM_HOTFIX_SLOT(ZEL::ShakeableCtrl, OnEnable, this);
    if (playOnEnable)
        Shake();
}

void ShakeableCtrl::Deserialize(const nlohmann::json& fields) {
    m_ShakeObj = UiKit::Authored::Ref<Engine::GameObject>(fields, "m_ShakeObj");
    Engine::Authored::Read(fields, "shakeRate", shakeRate);
    Engine::Authored::Read(fields, "shakeTime", shakeTime);
    Engine::Authored::Read(fields, "shakeDertaTime", shakeDertaTime);
    Engine::Authored::Read(fields, "loop", loop);
    Engine::Authored::Read(fields, "playOnEnable", playOnEnable);
}

void DestroyableCtrl::PlayIdle() {
    TM_HOTFIX_SLOT(ZEL::DestroyableCtrl, PlayIdle, this);
    // A break still waiting for its shake to end would otherwise go off on the restored prop.
    if (!m_PendingBreak.IsDone())
        StopCoroutine(m_PendingBreak);
    if (Engine::Collider* collider = m_SelfCollider.Get())
        collider->SetEnabled(true);
    SetActiveIfDiffers(ObjectOf(m_OpenParticle.Get()), false);
    if (Engine::GameObject* root = m_DestroyPieceRoot.Get(); root != nullptr && root->activeSelf()) {
        root->SetActive(false);
        // Only pieces moved by physics need putting back, and only after a break has recorded
        // their places. Clearing both velocities keeps the old motion from carrying into the next
        // break.
        if (!m_UseAniOpen && !m_PiecesOldPosition.empty()) {
            const std::vector<Engine::Rigidbody*> pieces = Pieces(root);
            for (size_t i = 0; i < pieces.size() && i < m_PiecesOldPosition.size(); ++i) {
                pieces[i]->transform()->SetLocalPosition(m_PiecesOldPosition[i]);
                pieces[i]->velocity = Engine::Vector3::zero();
                pieces[i]->angularVelocity = Engine::Vector3::zero();
            }
        }
    }
    SetActiveIfDiffers(m_NormalObject.Get(), true);
    ShowAndRestart(m_NormalParticle.Get());
    Engine::Animation* animation = m_Animation.Get();
    // Script mode ends here with the animation disabled; the idle clip below is for the other
    // mode.
    if (m_UseScript) {
        SetActiveIfDiffers(ObjectOf(m_IdleShake.Get()), true);
        SetActiveIfDiffers(ObjectOf(m_ShakeShake.Get()), false);
        if (animation != nullptr)
            animation->SetEnabled(false);
        return;
    }
    SetActiveIfDiffers(ObjectOf(m_IdleShake.Get()), false);
    SetActiveIfDiffers(ObjectOf(m_ShakeShake.Get()), false);
    if (animation != nullptr && !m_IdleAniName.empty()) {
        animation->SetEnabled(true);
        animation->Play(m_IdleAniName);
    }
}

void DestroyableCtrl::PlayOpen() {
    TM_HOTFIX_SLOT(ZEL::DestroyableCtrl, PlayOpen, this);
    // The collider goes off at once, before any shake, and this class turns it on again only in
    // PlayIdle.
    if (Engine::Collider* collider = m_SelfCollider.Get())
        collider->SetEnabled(false);
    if (!m_UseShake) {
        Break();
        return;
    }
    if (m_UseScript) {
        SetActiveIfDiffers(ObjectOf(m_IdleShake.Get()), false);
        SetActiveIfDiffers(ObjectOf(m_ShakeShake.Get()), true);
    } else if (Engine::Animation* animation = m_Animation.Get();
               animation != nullptr && !m_ShakeAniName.empty()) {
        animation->Play(m_ShakeAniName);
    }
    // A second open during the shake starts the wait again, so only one break follows.
    if (!m_PendingBreak.IsDone())
        StopCoroutine(m_PendingBreak);
    m_PendingBreak = StartCoroutine(BreakAfterShake());
}

Engine::Routine DestroyableCtrl::BreakAfterShake() {
    co_await Engine::WaitForSeconds{m_PlayShakeTime};
    Break();
}

void DestroyableCtrl::Break() {
    TM_HOTFIX_SLOT(ZEL::DestroyableCtrl, Break, this);
    SetActiveIfDiffers(ObjectOf(m_ShakeShake.Get()), false);
    ShowAndRestart(m_OpenParticle.Get());
    Engine::GameObject* root = m_DestroyPieceRoot.Get();
    if (root != nullptr && !root->activeSelf())
        root->SetActive(true);
    Engine::Animation* animation = m_Animation.Get();
    if (m_UseAniOpen) {
        if (animation != nullptr) {
            animation->SetEnabled(true);
            animation->Play(m_OpenAniName);
        }
    } else {
        if (animation != nullptr)
            animation->SetEnabled(false);
        const std::vector<Engine::Rigidbody*> pieces = Pieces(root);
        // Read once before the loop, since the first push_back would make the list look recorded
        // for the remaining pieces. The list pairs with the pieces by index, so the order of the
        // rigid bodies under the root must stay the same.
        const bool recorded = !m_PiecesOldPosition.empty();
        for (size_t i = 0; i < pieces.size(); ++i) {
            Engine::Transform* piece = pieces[i]->transform();
            if (!recorded)
                m_PiecesOldPosition.push_back(piece->localPosition());
            else if (i < m_PiecesOldPosition.size())
                piece->SetLocalPosition(m_PiecesOldPosition[i]);
            piece->SetLocalRotation(Engine::Random::rotationUniform());
        }
    }
    if (m_DestroyHideNormal) {
        SetActiveIfDiffers(m_NormalObject.Get(), false);
        SetActiveIfDiffers(ObjectOf(m_NormalParticle.Get()), false);
    }
}

void DestroyableCtrl::Start() {
    TM_HOTFIX_SLOT(ZEL::DestroyableCtrl, Start, this);
    PlayIdle();
}

void DestroyableCtrl::Update() {
    TM_HOTFIX_SLOT(ZEL::DestroyableCtrl, Update, this);
    // Each trigger is cleared before its call and so acts once; with both set in one frame, idle
    // runs first and the prop ends up opening.
    if (m_TestIdle) {
        m_TestIdle = false;
        PlayIdle();
    }
    if (m_TestOpen) {
        m_TestOpen = false;
        PlayOpen();
    }
}

// The recorded piece positions and the two test triggers are runtime state and are not read.
void DestroyableCtrl::Deserialize(const nlohmann::json& fields) {
    using UiKit::Authored::Ref;
    Engine::Authored::Read(fields, "m_UseAniOpen", m_UseAniOpen);
    Engine::Authored::Read(fields, "m_UseShake", m_UseShake);
    Engine::Authored::Read(fields, "m_UseScript", m_UseScript);
    m_IdleShake = Ref<ShakeableCtrl>(fields, "m_IdleShake");
    m_ShakeShake = Ref<ShakeableCtrl>(fields, "m_ShakeShake");
    m_Animation = Ref<Engine::Animation>(fields, "m_Animation");
    Engine::Authored::Read(fields, "m_IdleAniName", m_IdleAniName);
    Engine::Authored::Read(fields, "m_OpenAniName", m_OpenAniName);
    Engine::Authored::Read(fields, "m_ShakeAniName", m_ShakeAniName);
    m_NormalParticle = Ref<Engine::ParticleSystem>(fields, "m_NormalParticle");
    m_OpenParticle = Ref<Engine::ParticleSystem>(fields, "m_OpenParticle");
    Engine::Authored::Read(fields, "m_PlayShakeTime", m_PlayShakeTime);
    m_DestroyPieceRoot = Ref<Engine::GameObject>(fields, "m_DestroyPieceRoot");
    m_SelfCollider = Ref<Engine::Collider>(fields, "m_SelfCollider");
    m_NormalObject = Ref<Engine::GameObject>(fields, "m_NormalObject");
    Engine::Authored::Read(fields, "m_DestroyHideNormal", m_DestroyHideNormal);
}

}  // namespace ZEL
