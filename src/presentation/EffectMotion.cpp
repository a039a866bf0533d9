/*
 * Small, mutually independent behaviours that move textures or transforms over time. Some derive
 * their value straight from the clock, others add a step per frame or per timer tick to a stored
 * value, and that decides what happens when a speed changes midway. The two wandering ones work in
 * rounds: a setup method picks an end point and a duration, Update interpolates until the time is
 * used up, then the setup runs again. The follower measures its target once at the start and
 * afterwards only adds the measured offset.
 */
#include "presentation/EffectMotion.h"

#include <algorithm>
#include <cmath>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/RepeatingCall.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

namespace {

void SetMainOffset(Engine::Renderer* renderer, Engine::Vector2 offset) {
    if (renderer == nullptr)
        return;
    if (const std::shared_ptr<Engine::Material> material = renderer->material())
        material->SetMainTextureOffset(offset);
}

/// Interval between two Rotator steps: about sixty a second.
constexpr float kRotatorStep = 0.0167f;

}  // namespace

void AnimatedUVs::Start() {
    TM_HOTFIX_SLOT(AnimatedUVs, Start, this);
    rend = GetComponent<Engine::Renderer>();
}

void AnimatedUVs::Update() {
    TM_HOTFIX_SLOT(AnimatedUVs, Update, this);
    // The offset is the clock times the speed, not a running sum: at 100 seconds, changing the
    // speed from 0.5 to 0.6 makes it jump from 50 to 60. Objects with equal speeds stay in phase.
    SetMainOffset(rend.Get(), {Engine::Time::time() * scrollSpeed, 0.0f});
}

void AnimatedUVs::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "scrollSpeed", scrollSpeed);
}

void ScrollingUVs::Start() {
    TM_HOTFIX_SLOT(ScrollingUVs, Start, this);
    m_Renderer = GetComponent<Engine::Renderer>();
    m_Material = nullptr;
    if (Engine::Renderer* renderer = m_Renderer.Get()) {
        auto& materials = renderer->materials();
        // An index outside the list leaves the material null, and LateUpdate then draws no change.
        // The choice is made once, so a material put into the slot later isn't picked up.
        if (materialIndex >= 0 && static_cast<size_t>(materialIndex) < materials.size())
            m_Material = materials[static_cast<size_t>(materialIndex)];
    }
}

void ScrollingUVs::LateUpdate() {
    TM_HOTFIX_SLOT(ScrollingUVs, LateUpdate, this);
    // The sum advances even while the renderer is disabled, so the texture reappears where it
    // would have been by then.
    uvOffset = uvOffset + uvAnimationRate * Engine::Time::deltaTime();
    const Engine::Renderer* renderer = m_Renderer.Get();
    if (renderer != nullptr && renderer->enabled() && m_Material != nullptr)
        m_Material->SetTextureOffset(textureName, uvOffset);
}

void ScrollingUVs::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "materialIndex", materialIndex);
    Engine::Authored::Read(fields, "uvAnimationRate", uvAnimationRate);
    Engine::Authored::Read(fields, "textureName", textureName);
}

void CloudFlow::Update() {
    TM_HOTFIX_SLOT(CloudFlow, Update, this);
    // The renderer is looked up on each update, so one added after the start is found too.
    SetMainOffset(GetComponent<Engine::Renderer>(), {Engine::Time::time() * m_SpeedU, 0.0f});
}

void CloudFlow::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "m_SpeedU", m_SpeedU);
}

void WaterFlow::Update() {
    TM_HOTFIX_SLOT(WaterFlow, Update, this);
    const float time = Engine::Time::time();
    SetMainOffset(GetComponent<Engine::Renderer>(), {time * m_SpeedU, time * m_SpeedV});
}

void WaterFlow::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "m_SpeedU", m_SpeedU);
    Engine::Authored::Read(fields, "m_SpeedV", m_SpeedV);
}

void Rotate::Start() {
    TM_HOTFIX_SLOT(Rotate, Start, this);
    angle = transform()->eulerAngles();
}

void Rotate::Update() {
    TM_HOTFIX_SLOT(Rotate, Update, this);
    // The angle is summed in the field and never read back from the transform. All three angles
    // are then written, so x and z hold their starting values and turns made by other code are
    // overwritten. At 100 degrees a second a full turn takes 3.6 seconds.
    angle.y += 100.0f * Engine::Time::deltaTime();
    transform()->SetEulerAngles(angle);
}

void RotationEff::Update() {
    TM_HOTFIX_SLOT(RotationEff, Update, this);
    const float dt = Engine::Time::deltaTime();
    transform()->Rotate({xSpeed * dt, ySpeed * dt, zSpeed * dt});
}

void RotationEff::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "xSpeed", xSpeed);
    Engine::Authored::Read(fields, "ySpeed", ySpeed);
    Engine::Authored::Read(fields, "zSpeed", zSpeed);
}

void Rotator::OnEnable() {
    TM_HOTFIX_SLOT(Rotator, OnEnable, this);
    // Cancelling first keeps a single timer per component; two would double the turning speed.
    Engine::CancelInvoke(*this, m_Repeating);
    m_Repeating = Engine::InvokeRepeating(
        *this, [this] { Step(); }, 0.0f, kRotatorStep);
}

void Rotator::OnDisable() {
    TM_HOTFIX_SLOT(Rotator, OnDisable, this);
    Engine::CancelInvoke(*this, m_Repeating);
}

// The angles are added per tick and not scaled by frame time: a y of 2 gives about 120 degrees a
// second at kRotatorStep.
void Rotator::Step() {
    TM_HOTFIX_SLOT(Rotator, Step, this);
    transform()->SetLocalEulerAngles(transform()->localEulerAngles() + Engine::Vector3{x, y, z});
}

void Rotator::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "x", x);
    Engine::Authored::Read(fields, "y", y);
    Engine::Authored::Read(fields, "z", z);
}

void SelfDestroy::Start() {
    TM_HOTFIX_SLOT(SelfDestroy, Start, this);
    // The delay counts from Start, not from the moment the object was created.
    Engine::Object::Destroy(gameObject(), timeToDestroy);
}

void SelfDestroy::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "timeToDestroy", timeToDestroy);
}

void FloatObject::Start() {
    TM_HOTFIX_SLOT(FloatObject, Start, this);
    transform()->SetLocalPosition(m_StartPosition);
    SetupMove();
}

// Alternates between two legs. The way back keeps m_EndPosition, so it retraces the way out; each
// new way out picks its end around m_StartPosition, so the object doesn't drift off over many
// rounds.
void FloatObject::SetupMove() {
    TM_HOTFIX_SLOT(FloatObject, SetupMove, this);
    // A time of 3 with a spread of 1 gives legs of 2 to 4 seconds. A result of 0 or less ends the
    // leg on the next update.
    m_TimeRound = m_Time + Engine::Random::Range(-m_TimeSpread, m_TimeSpread);
    m_TimeCount = 0.0f;
    if (m_statMove == statMoveAway) {
        m_statMove = statMoveBack;
        return;
    }
    const float dx = Engine::Random::Range(-m_HorizontalSpread, m_HorizontalSpread);
    const float dy = Engine::Random::Range(-m_VerticalSpread, m_VerticalSpread);
    const float dz = Engine::Random::Range(-m_HorizontalSpread, m_HorizontalSpread);
    m_EndPosition = m_StartPosition + Engine::Vector3{dx, dy, dz};
    m_statMove = statMoveAway;
}

void FloatObject::Update() {
    TM_HOTFIX_SLOT(FloatObject, Update, this);
    if (m_TimeCount >= m_TimeRound) {
        SetupMove();
        return;
    }
    // Time is added after the move, so a leg starts exactly at its first point. With a round of 1
    // and frames of 0.4, t is 0, 0.4 and 0.8; the next update only sets up the new leg, which then
    // starts at the end point.
    const float t = m_TimeRound > 0.0f ? Engine::Mathf::Clamp01(m_TimeCount / m_TimeRound) : 1.0f;
    transform()->SetLocalPosition(m_statMove == statMoveAway
                                      ? Engine::Vector3::Lerp(m_StartPosition, m_EndPosition, t)
                                      : Engine::Vector3::Lerp(m_EndPosition, m_StartPosition, t));
    m_TimeCount += Engine::Time::deltaTime();
}

void FloatObject::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "m_Time", m_Time);
    Engine::Authored::Read(fields, "m_TimeSpread", m_TimeSpread);
    Engine::Authored::Read(fields, "m_HorizontalSpread", m_HorizontalSpread);
    Engine::Authored::Read(fields, "m_VerticalSpread", m_VerticalSpread);
    Engine::Authored::Read(fields, "m_StartPosition", m_StartPosition);
}

void RandomMoveOnTerrain::Start() {
    TM_HOTFIX_SLOT(RandomMoveOnTerrain, Start, this);
    const Engine::Terrain* terrain = m_Terrain.Get();
    if (terrain == nullptr)
        return;
    m_StartPosition = m_EndPosition = transform()->position();
    const Engine::Vector3 origin = terrain->transform()->position();
    // The area spans the terrain from its position to position plus size; SetupMove clamps x and z
    // to it, and Update uses its bottom as the base height.
    m_LimitArea.SetMinMax(origin, origin + terrain->size);
    SetupMove();
}

void RandomMoveOnTerrain::SetupMove() {
    TM_HOTFIX_SLOT(RandomMoveOnTerrain, SetupMove, this);
    m_StartPosition = transform()->position();
    const Engine::Vector3 lo = m_LimitArea.min(), hi = m_LimitArea.max();
    m_EndPosition =
        m_StartPosition + Engine::Vector3{Engine::Random::Range(-m_MoveDistance, m_MoveDistance), 0.0f,
                                          Engine::Random::Range(-m_MoveDistance, m_MoveDistance)};
    // From x = 95 a step of +10 on a terrain from 0 to 100 ends at 100. The clamp comes before the
    // distance is measured, so a shortened move also takes less time.
    m_EndPosition.x = std::clamp(m_EndPosition.x, lo.x, hi.x);
    m_EndPosition.z = std::clamp(m_EndPosition.z, lo.z, hi.z);
    m_currentSpeed = m_Speed + Engine::Random::Range(-m_SpeedSpread, m_SpeedSpread);
    // Only x and z count: offsets of 6 and 8 give 10 units, which at speed 2 take 5 seconds.
    // Slopes add no time.
    const float ground = std::hypot(m_EndPosition.x - m_StartPosition.x, m_EndPosition.z - m_StartPosition.z);
    // A speed of 0 or less would never arrive: such a move ends at once.
    m_TimeRound = m_currentSpeed > 0.0f ? ground / m_currentSpeed : 0.0f;
    m_TimeCount = 0.0f;
}

void RandomMoveOnTerrain::Update() {
    TM_HOTFIX_SLOT(RandomMoveOnTerrain, Update, this);
    if (m_Terrain.Get() == nullptr)
        return;
    // This also catches a round of 0, so the division below never has a zero divisor.
    if (m_TimeCount >= m_TimeRound) {
        SetupMove();
        return;
    }
    Engine::Vector3 position = Engine::Vector3::Lerp(m_StartPosition, m_EndPosition,
                                                     Engine::Mathf::Clamp01(m_TimeCount / m_TimeRound));
    m_TimeCount += Engine::Time::deltaTime();
    const Engine::Terrain* ground = Engine::Terrain::activeTerrain();
    // The interpolated y is replaced by the ground height under the new x and z plus the area's
    // bottom. Without an active terrain the object moves at that bottom height.
    position.y = (ground != nullptr ? ground->SampleHeight(position) : 0.0f) + m_LimitArea.min().y;
    transform()->SetPosition(position);
}

void RandomMoveOnTerrain::Deserialize(const nlohmann::json& fields) {
    m_Terrain = UiKit::Authored::Ref<Engine::Terrain>(fields, "m_Terrain");
    Engine::Authored::Read(fields, "m_Speed", m_Speed);
    Engine::Authored::Read(fields, "m_SpeedSpread", m_SpeedSpread);
    Engine::Authored::Read(fields, "m_MoveDistance", m_MoveDistance);
}

void FollowObject::Start() {
    TM_HOTFIX_SLOT(FollowObject, Start, this);
    const Engine::GameObject* target = m_Target.Get();
    if (target == nullptr)
        return;
    const Engine::Vector3 position = target->transform()->position();
    const Engine::Renderer* own = target->GetComponent<Engine::Renderer>();
    std::vector<Engine::Renderer*> below;
    // The target's own renderer is kept out of the list because it seeds the bounds separately.
    for (Engine::Renderer* renderer : target->GetComponentsInChildren<Engine::Renderer>())
        if (renderer != own)
            below.push_back(renderer);
    if (own != nullptr) {
        m_Bounds = own->bounds();
    } else if (!below.empty()) {
        // Without an own renderer the bounds start as a point at the mean of the centers, 4 for
        // centers at 2 and 6. Starting from a default box could pull the world origin into the
        // result.
        Engine::Vector3 sum;
        for (const Engine::Renderer* renderer : below) sum += renderer->bounds().center;
        m_Bounds = Engine::Bounds(sum / static_cast<float>(below.size()), Engine::Vector3::zero());
    } else {
        // Nothing drawn: the target is followed by its position.
        m_Bounds = Engine::Bounds(position, Engine::Vector3::zero());
    }
    for (const Engine::Renderer* renderer : below) m_Bounds.Encapsulate(renderer->bounds());
    // Bounds from 0 to 6 on x with the target at 1 give an offset of 2. It is measured only here,
    // so later changes to the target's shape don't alter it.
    m_DifCenter = m_Bounds.center - position;
}

void FollowObject::LateUpdate() {
    TM_HOTFIX_SLOT(FollowObject, LateUpdate, this);
    const Engine::GameObject* target = m_Target.Get();
    if (target == nullptr || !(m_TranslateXPosition || m_TranslateYPosition || m_TranslateZPosition))
        return;
    // Following in LateUpdate takes in moves the target made in this frame's Update. The offset is
    // added in world axes and does not turn with the target; an axis whose flag is off keeps this
    // object's own coordinate.
    const Engine::Vector3 followed = target->transform()->position() + m_DifCenter;
    Engine::Vector3 position = transform()->position();
    if (m_TranslateXPosition)
        position.x = followed.x;
    if (m_TranslateYPosition)
        position.y = followed.y;
    if (m_TranslateZPosition)
        position.z = followed.z;
    transform()->SetPosition(position);
}

void FollowObject::Deserialize(const nlohmann::json& fields) {
    m_Target = UiKit::Authored::Ref<Engine::GameObject>(fields, "m_Target");
    Engine::Authored::Read(fields, "m_TranslateXPosition", m_TranslateXPosition);
    Engine::Authored::Read(fields, "m_TranslateYPosition", m_TranslateYPosition);
    Engine::Authored::Read(fields, "m_TranslateZPosition", m_TranslateZPosition);
}
