/*
 * Runs three timed UI effects as coroutines: bursts of coins spread over frames, single coins
 * crossing a canvas, and tips that pop up one after another. The burst clones and destroys its
 * coins, while the other two keep finished objects in a cache and reuse them. Objects are held by
 * weak references and looked up again after a wait, since they can be destroyed between frames.
 * The templates and speeds come from Deserialize, which has to run before an effect is started.
 */
#include "presentation/CoinFlights.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "app/util/PluginsTool.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

namespace {

constexpr int32_t kMaxCoins = 20;
// Floor on the curve's value, so a coin cannot stall where the curve is 0: a flight of 2 s then
// takes at most about 20 s.
constexpr float kMinProgressFactor = 0.1f;
/// Where a finished tip waits, in its parent's space.
constexpr Engine::Vector3 kTipParking{0.0f, 10000.0f, 0.0f};

// Weak, so the reference reads null once the component is gone; Start sets it and OnDestroy clears
// it.
Engine::WeakRef<CoinsAnimation>& RunningInstance() {
    static Engine::WeakRef<CoinsAnimation> instance;
    return instance;
}

/// The point of `to`'s space at the viewport point (0..1, depth) that `from` sees `point` at.
Engine::Vector3 AcrossCameras(const Engine::Camera& from, const Engine::Camera& to, Engine::Vector3 point) {
    // The two cameras may draw at different pixel sizes, so the point goes through fractions: x
    // 960 of 1920 is 0.5, which is 640 of 1280. The depth passes unchanged.
    const Engine::Vector3 screen = from.WorldToScreenPoint(point);
    const float u = screen.x / static_cast<float>(from.pixelWidth());
    const float v = screen.y / static_cast<float>(from.pixelHeight());
    return to.ScreenToWorldPoint(
        {u * static_cast<float>(to.pixelWidth()), v * static_cast<float>(to.pixelHeight()), screen.z});
}

}  // namespace

CoinsAnimation* CoinsAnimation::Instance() {
    return RunningInstance().Get();
}

float CoinsAnimation::Play(int32_t type, Engine::Vector3 source, Engine::Vector3 target, int32_t count) {
    TM_HOTFIX_SLOT(CoinsAnimation, Play, nullptr, type, source, target, count);
    CoinsAnimation* instance = Instance();
    return instance != nullptr ? instance->BeginAnimation(type, source, target, count) : 0.0f;
}

float CoinsAnimation::BeginAnimation(int32_t type, Engine::Vector3 source, Engine::Vector3 target,
                                     int32_t count) {
    TM_HOTFIX_SLOT(CoinsAnimation, BeginAnimation, this, type, source, target, count);
    if (type < 0 || static_cast<size_t>(type) >= mCoinPrefab.size() ||
        mCoinPrefab[static_cast<size_t>(type)].Get() == nullptr) {
        Engine::Debug::LogError("CoinsAnimation: no coin template of type " + std::to_string(type));
        return 0.0f;
    }
    // Time at a steady curve value of 1: 300 units at speed 150 take 2 s. A speed of 0 or less
    // gives 0, which Burst treats as landing at once.
    const float time = mMoveSpeed > 0.0f ? (target - source).magnitude() / mMoveSpeed : 0.0f;
    StartCoroutine(Burst(type, source, target, std::clamp(count, 1, kMaxCoins), time));
    return time;
}

Engine::Routine CoinsAnimation::Burst(int32_t type, Engine::Vector3 source, Engine::Vector3 target,
                                      int32_t count, float time) {
    const Engine::Camera* sceneCamera = Engine::Camera::main();
    const Engine::Camera* uiCamera = PluginsTool::UICamera();
    const bool carried = uiCamera != nullptr && sceneCamera != nullptr;
    Engine::Vector3 current = source;
    // The source arrives as the UI camera sees it. It is pinned to a scene point once and carried
    // back in each frame that has both cameras, so the start follows that point when the scene
    // camera moves.
    const Engine::Vector3 sceneSource = carried ? AcrossCameras(*uiCamera, *sceneCamera, source) : source;
    std::vector<CoinInfo> coins;
    float countdown = 0.0f;
    int32_t spawned = 0;
    // A flight of no length lands at once: its progress speed has no bound.
    const bool atOnce = time <= 0.0f;
    const float progressSpeed = atOnce ? 0.0f : 1.0f / time;
    for (;;) {
        // At most one coin appears per frame, the first at once. With mRate 0.05 and frames of
        // 0.02 s the countdown runs 0.05, 0.03, 0.01, -0.01, and the next coin appears in the
        // fourth frame after the last.
        if (spawned < count && countdown <= 0.0f) {
            if (Engine::GameObject* prefab = mCoinPrefab[static_cast<size_t>(type)].Get()) {
                Engine::GameObject* coin = Engine::Object::Instantiate(prefab, transform());
                coin->transform()->SetPosition(current);
                coin->transform()->SetRotation(Engine::Random::rotationUniform());
                const Engine::Vector3 spin{Engine::Random::Range(0.0f, 360.0f),
                                           Engine::Random::Range(0.0f, 360.0f),
                                           Engine::Random::Range(0.0f, 360.0f)};
                coins.push_back({0.0f, coin->transform(), spin * mRotateSpeed});
            }
            countdown = mRate;
            // Counted even when the template is gone, otherwise the loop would not end.
            ++spawned;
        } else {
            countdown -= Engine::Time::deltaTime();
        }
        // The cameras are fetched again because they may have gone since the previous frame;
        // without both, the last start position stays.
        if (carried && Engine::Camera::main() != nullptr && PluginsTool::UICamera() != nullptr)
            current = AcrossCameras(*Engine::Camera::main(), *PluginsTool::UICamera(), sceneSource);
        const float dt = Engine::Time::deltaTime();
        // Walked backwards, so an erase shifts just the coins already visited.
        for (size_t i = coins.size(); i-- > 0;) {
            CoinInfo& coin = coins[i];
            Engine::Transform* moved = coin.mTransform.Get();
            if (moved != nullptr) {
                // mMoveTime is progress from 0 to 1, not seconds. The path is laid anew from the
                // current start, so coins in flight shift with it.
                moved->SetPosition(current + (target - current) * Engine::Mathf::Clamp01(coin.mMoveTime));
                moved->Rotate(coin.mRotateSpeed * dt);
            }
            coin.mMoveTime = atOnce ? 1.0f
                                    : coin.mMoveTime + std::max(mMoveSpeedCurve.Evaluate(coin.mMoveTime),
                                                                kMinProgressFactor) *
                                                           progressSpeed * dt;
            // A coin destroyed elsewhere is dropped too, so the burst can still finish.
            if (coin.mMoveTime >= 1.0f || moved == nullptr) {
                if (moved != nullptr)
                    Engine::Object::Destroy(moved->gameObject());
                coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // The burst works on its own list and leaves a copy in the member; of overlapping bursts,
        // the last to run is the one shown there.
        m_Coins = coins;
        if (spawned >= count && coins.empty())
            co_return;
        co_await Engine::NextFrame{};
    }
}

void CoinsAnimation::Start() {
    TM_HOTFIX_SLOT(CoinsAnimation, Start, this);
    RunningInstance() = this;
}

void CoinsAnimation::OnDestroy() {
    TM_HOTFIX_SLOT(CoinsAnimation, OnDestroy, this);
    // A newer component may have registered itself since; its entry has to stay.
    if (Instance() == this)
        RunningInstance() = nullptr;
}

void CoinsAnimation::Deserialize(const nlohmann::json& fields) {
    mCoinPrefab = UiKit::Authored::RefList<Engine::GameObject>(fields, "mCoinPrefab");
    Engine::Authored::Read(fields, "mRate", mRate);
    Engine::Authored::Read(fields, "mMoveSpeed", mMoveSpeed);
    if (const nlohmann::json* curve = Engine::Authored::Find(fields, "mMoveSpeedCurve"))
        mMoveSpeedCurve = Engine::AnimationCurve::FromJson(*curve);
    Engine::Authored::Read(fields, "mRotateSpeed", mRotateSpeed);
}

namespace ZEL {

void FlyCoinCtrl::Play(Engine::RectTransform* uiParent, Engine::Vector3 worldPos, Engine::Camera* worldCamera,
                       Engine::Camera* uiCamera, Engine::Vector2 targetPos) {
    TM_HOTFIX_SLOT(ZEL::FlyCoinCtrl, Play, this, uiParent, worldPos, worldCamera, uiCamera, targetPos);
    const Engine::Vector2 start =
        GameDll::Tool::WorldToCanvasPoint(uiParent, worldPos, worldCamera, uiCamera);
    Engine::RectTransform* coin = nullptr;
    while (coin == nullptr && !m_CacheCoins.empty()) {
        coin = m_CacheCoins.front().Get();  // a coin destroyed meanwhile is dropped
        m_CacheCoins.pop_front();
    }
    if (coin == nullptr) {
        const Engine::RectTransform* templ = m_Template.Get();
        if (templ == nullptr) {
            Engine::Debug::LogError("FlyCoinCtrl: no coin template");
            return;
        }
        Engine::GameObject* made = Engine::Object::Instantiate(templ->gameObject(), nullptr);
        made->transform()->SetParent(templ->transform()->parent(), false);
        made->transform()->SetLocalScale(Engine::Vector3::one());
        coin = made->GetComponent<Engine::RectTransform>();
    }
    // Placed before Fly shows it, so a reused coin does not appear at its old target.
    coin->SetAnchoredPosition(start);
    coin->gameObject()->SetActive(false);
    const float distance = Engine::Vector2::Distance(start, targetPos);
    StartCoroutine(Fly(coin, start, targetPos, m_Speed > 0.0f ? distance / m_Speed : 0.0f));
}

// Takes the coin weakly and looks again after each wait, as it may be destroyed meanwhile; such a
// coin does not return to the cache.
Engine::Routine FlyCoinCtrl::Fly(Engine::WeakRef<Engine::RectTransform> coin, Engine::Vector2 start,
                                 Engine::Vector2 target, float time) {
    if (coin.Get() == nullptr)
        co_return;
    coin->gameObject()->SetActive(true);
    co_await Engine::WaitForSeconds{m_DelayFly};
    const float began = Engine::Time::timeSinceLevelLoad();
    // A flight of no length (or no speed) lands at once.
    for (float elapsed = 0.0f; time > 0.0f && elapsed <= time;
         elapsed = Engine::Time::timeSinceLevelLoad() - began) {
        if (coin.Get() == nullptr)
            co_return;
        coin->SetAnchoredPosition(start + (target - start) * Engine::Mathf::Clamp01(elapsed / time));
        co_await Engine::NextFrame{};
    }
    if (coin.Get() == nullptr)
        co_return;
    // The loop's last step usually falls short of the end, so the coin is set on the target
    // itself.
    coin->SetAnchoredPosition(target);
    co_await Engine::WaitForSeconds{m_DelayDisappear};
    if (coin.Get() == nullptr)
        co_return;
    coin->gameObject()->SetActive(false);
    // Cached after it is hidden, so Play cannot take a coin still in flight.
    m_CacheCoins.push_back(coin);
}

void FlyCoinCtrl::Deserialize(const nlohmann::json& fields) {
    m_Template = UiKit::Authored::Ref<Engine::RectTransform>(fields, "m_Template");
    Engine::Authored::Read(fields, "m_Speed", m_Speed);
    Engine::Authored::Read(fields, "m_DelayFly", m_DelayFly);
    Engine::Authored::Read(fields, "m_DelayDisappear", m_DelayDisappear);
}

}  // namespace ZEL

void TipCtrl::AddTips(std::string content) {
    TM_HOTFIX_SLOT(TipCtrl, AddTips, this, content);
    // Counted at once, so that tips added together appear half a second apart.
    const float delay = static_cast<float>(m_TipCount) * 0.5f + 0.01f;
    // Counts tips waiting or on screen; Update lowers it when a tip is parked. Three tips added
    // while the count is 0 get delays of 0.01, 0.51 and 1.01 s.
    ++m_TipCount;
    StartCoroutine(ShowTip(std::move(content), delay));
}

Engine::Routine TipCtrl::ShowTip(std::string content, float delay) {
    co_await Engine::WaitForSeconds{delay};
    UsingGo tip;
    while (tip.m_TipGo.Get() == nullptr && !m_CacheTips.empty()) {
        tip = m_CacheTips.front();
        m_CacheTips.pop_front();
    }
    const Engine::GameObject* templ = m_TipTemplate.Get();
    if (tip.m_TipGo.Get() == nullptr) {
        if (templ == nullptr) {
            Engine::Debug::LogError("TipCtrl: no tip template");
            // This tip will not reach Update, so its count is given back here; later tips would
            // otherwise wait half a second longer.
            --m_TipCount;
            co_return;
        }
        Engine::GameObject* made = Engine::Object::Instantiate(templ, nullptr);
        made->transform()->SetParent(transform(), false);
        tip.m_TipGo = made;
        const Engine::Transform* text = made->transform()->Find("tip");
        tip.m_Text = text != nullptr ? text->gameObject()->GetComponent<Engine::Text>() : nullptr;
        tip.m_Animation = made->GetComponent<Engine::Animation>();
    }
    Engine::GameObject* shown = tip.m_TipGo.Get();
    // A reused tip comes back from its parking place too.
    if (templ != nullptr)
        shown->transform()->SetLocalPosition(templ->transform()->localPosition());
    shown->transform()->SetLocalScale(Engine::Vector3::one());
    if (!shown->activeSelf())
        shown->SetActive(true);
    tip.m_StartTime = Engine::Time::realtimeSinceStartup();
    if (Engine::Text* text = tip.m_Text.Get())
        text->SetText(std::move(content));
    if (Engine::Animation* animation = tip.m_Animation.Get()) {
        // Update switches the animation off on parking, so a reused tip needs it on again.
        animation->SetEnabled(true);
        animation->CrossFade("tip_up", 0.3f);
    }
    m_Tips.push_back(tip);
}

void TipCtrl::Update() {
    TM_HOTFIX_SLOT(TipCtrl, Update, this);
    if (m_Tips.empty())
        return;
    m_UpdateInterval -= Engine::Time::deltaTime();
    if (m_UpdateInterval > 0.0f)
        return;
    // Ages are checked about once a second, so a tip can outstay m_AnimationTime: at 2 s, one
    // checked at age 1.9 stays until about 2.9.
    m_UpdateInterval = 1.0f;
    const float now = Engine::Time::realtimeSinceStartup();
    for (size_t i = m_Tips.size(); i-- > 0;) {
        UsingGo tip = m_Tips[i];
        if (now - tip.m_StartTime < m_AnimationTime)
            continue;
        if (Engine::Animation* animation = tip.m_Animation.Get())
            animation->SetEnabled(false);
        // Moved out of the way and left active; ShowTip puts it back at the template's position.
        if (Engine::GameObject* object = tip.m_TipGo.Get())
            object->transform()->SetLocalPosition(kTipParking);
        m_Tips.erase(m_Tips.begin() + static_cast<std::ptrdiff_t>(i));
        --m_TipCount;
        m_CacheTips.push_back(tip);
    }
}

void TipCtrl::Deserialize(const nlohmann::json& fields) {
    m_TipTemplate = UiKit::Authored::Ref<Engine::GameObject>(fields, "m_TipTemplate");
    Engine::Authored::Read(fields, "m_AnimationTime", m_AnimationTime);
}
