#pragma once
/// UI animations the module drives: bursts of coin models flying to a target, single UI coins flying from a
/// world position to a point of a UI rectangle, and short text tips that rise in a stack and go.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

/// Bursts of coins from a point to a target; one instance is reachable statically.
class CoinsAnimation final : public Engine::Component {
public:
    /// Coin templates by coin type.
    std::vector<Engine::WeakRef<Engine::GameObject>> mCoinPrefab;
    /// Seconds between two coins of a burst.
    float mRate = 0.25f;
    /// World units per second.
    float mMoveSpeed = 2.0f;
    /// Factor on the progress speed over the flight's progress 0 to 1 (never below 0.1).
    Engine::AnimationCurve mMoveSpeedCurve = Engine::AnimationCurve::Constant(1.0f);
    float mRotateSpeed = 3.0f;

    /// One coin in flight.
    struct CoinInfo {
        float mMoveTime = 0.0f;
        Engine::WeakRef<Engine::Transform> mTransform;
        Engine::Vector3 mRotateSpeed;
    };

    /// The running instance, none before one starts and after it is destroyed.
    static CoinsAnimation* Instance();
    /// BeginAnimation on the instance; 0 without one.
    static float Play(int32_t type, Engine::Vector3 source, Engine::Vector3 target, int32_t count);
    /// Starts a burst of 1 to 20 coins (count clamped); returns the flight time in seconds (0 when the flight
    /// has no length or the speed is 0 or less: the coins land at once).
    float BeginAnimation(int32_t type, Engine::Vector3 source, Engine::Vector3 target, int32_t count);

    /// The coins of the bursts in flight, oldest first.
    const std::vector<CoinInfo>& Coins() const { return m_Coins; }

    void Start() override;
    void OnDestroy() override;
    /// Reads "mCoinPrefab" (references), "mRate", "mMoveSpeed", "mMoveSpeedCurve" ([[t, v], ...]) and
    /// "mRotateSpeed".
    void Deserialize(const nlohmann::json& fields) override;

private:
    Engine::Routine Burst(int32_t type, Engine::Vector3 source, Engine::Vector3 target, int32_t count,
                          float time);
    std::vector<CoinInfo> m_Coins;
};

namespace ZEL {

/// Single UI coins flying from a world position to a point of a UI rectangle, pooled.
class FlyCoinCtrl final : public Engine::Component {
public:
    Engine::WeakRef<Engine::RectTransform> m_Template;
    /// Free coins, first in first out.
    std::deque<Engine::WeakRef<Engine::RectTransform>> m_CacheCoins;
    /// UI units per second.
    float m_Speed = 0.0f;
    float m_DelayFly = 1.0f;
    float m_DelayDisappear = 1.0f;

    /// Flies a coin from the canvas point of `worldPos` in `uiParent` to the anchored point `targetPos`.
    void Play(Engine::RectTransform* uiParent, Engine::Vector3 worldPos, Engine::Camera* worldCamera,
              Engine::Camera* uiCamera, Engine::Vector2 targetPos);

    /// Reads "m_Template" (reference), "m_Speed", "m_DelayFly" and "m_DelayDisappear".
    void Deserialize(const nlohmann::json& fields) override;

private:
    Engine::Routine Fly(Engine::WeakRef<Engine::RectTransform> coin, Engine::Vector2 start,
                        Engine::Vector2 target, float time);
};

}  // namespace ZEL

/// Short text tips that appear half a second apart, rise and go after two to three seconds, pooled.
class TipCtrl final : public Engine::Component {
public:
    /// One tip in use.
    struct UsingGo {
        float m_StartTime = 0.0f;
        Engine::WeakRef<Engine::GameObject> m_TipGo;
        Engine::WeakRef<Engine::Text> m_Text;
        Engine::WeakRef<Engine::Animation> m_Animation;
    };

    /// Free tips, first in first out.
    std::deque<UsingGo> m_CacheTips;
    /// Tips shown, oldest first.
    std::vector<UsingGo> m_Tips;
    Engine::WeakRef<Engine::GameObject> m_TipTemplate;
    /// Real seconds a tip shows at least.
    float m_AnimationTime = 2.0f;
    /// Tips waiting or shown.
    int32_t m_TipCount = 0;
    /// Frame-time countdown to the next expiry walk.
    float m_UpdateInterval = 0.0f;

    /// Shows a tip with the text after the tips counted before it.
    void AddTips(std::string content);

    void Update() override;
    /// Reads "m_TipTemplate" (reference) and "m_AnimationTime".
    void Deserialize(const nlohmann::json& fields) override;

private:
    Engine::Routine ShowTip(std::string content, float delay);
};

TM_HOTFIX_TYPE_NAME(CoinsAnimation, "CoinsAnimation");
TM_HOTFIX_TYPE_NAME(ZEL::FlyCoinCtrl, "ZEL.FlyCoinCtrl");
TM_HOTFIX_TYPE_NAME(TipCtrl, "TipCtrl");
