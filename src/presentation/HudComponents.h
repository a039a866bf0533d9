#pragma once
/// The components of the head-bar and floating-number templates: the bar's parts, the follower that keeps a
/// bar over its unit through the world and UI cameras, and the floating number that rises for its duration.
/// Object references are authored as paths below the carrier.
#include <cstdint>
#include <functional>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "presentation/UResource.h"

namespace Engine {
class Camera;
class Collider;
class Image;
class RectTransform;
class Slider;
class SliderTween;
class Text;
class Transform;
}  // namespace Engine

namespace GameDll {
/// Kinds of head bars.
enum class HudType : int32_t { Player = 0, Monster = 1 };
}  // namespace GameDll

namespace ZEL {

/// Keeps a UI element over a world target.
class HpBar final : public Engine::Component {
public:
    /// Where a bar out of view (or without camera) sits in its parent's UI space.
    static constexpr Engine::Vector2 kOutOfView{0.0f, 3000.0f};

    Engine::WeakRef<Engine::RectTransform> rectTrans;
    Engine::WeakRef<Engine::Transform> target;
    Engine::WeakRef<Engine::Collider> target_collider;
    Engine::Vector3 offsetPos;
    Engine::WeakRef<Engine::Camera> m_WorldCamera;
    Engine::WeakRef<Engine::Camera> m_UICamera;
    Engine::WeakRef<Engine::RectTransform> parentRectTrans;

    /// Whether the bar follows its target every frame; one that does not stays out of the update pass.
    bool IsFollowing() const { return m_EnableUpdate; }
    void SetFollowing(bool following);
    /// One step of following: the anchor's viewport test, then the offset point on the canvas.
    void Follow();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// A viewport point inside the view and in front of the camera.
    static bool InView(Engine::Vector3 viewport);
    bool m_EnableUpdate = false;
    bool m_ParentLooked = false;
    /// The last point projected and what it came from: most bars and the cameras stand still from one
    /// frame to the next, and the same inputs through the same reading land on the same point.
    struct Projected {
        uint64_t readings = 0;
        Engine::Vector3 anchor;
        Engine::Vector3 offset;
        Engine::Vector2 point;
    };
    Projected m_Projected;
};

/// The parts of a head bar.
class PlayerHud final : public Engine::Component {
public:
    int32_t m_Id = 0;
    GameDll::HudType m_Type = GameDll::HudType::Player;
    Engine::WeakRef<Engine::RectTransform> m_Parent;
    Engine::WeakRef<Engine::Text> m_txtLevel;
    Engine::WeakRef<Engine::Transform> m_LevelBg;
    Engine::WeakRef<Engine::Image> m_imgExp;
    Engine::WeakRef<Engine::Text> m_HudName;
    Engine::WeakRef<Engine::SliderTween> m_HpTweenSlider;
    Engine::WeakRef<Engine::RectTransform> m_HudRender;
    Engine::WeakRef<HpBar> m_HpBar;
    Engine::WeakRef<Engine::Slider> m_Blood;
    Engine::WeakRef<Engine::Image> m_BloodImage;

    /// Reads the paths "m_txtLevel", "m_LevelBg", "m_imgExp", "m_HudName", "m_HpTweenSlider", "m_HudRender",
    /// "m_Blood" and "m_BloodImage" ("" is the carrier itself); the bar's follower is the carrier's.
    void Deserialize(const nlohmann::json& fields) override;
    void Awake() override;

    /// Bars destroyed so far in the process: a holder that saw its bar alive since the last one need not
    /// look again.
    static uint64_t Losses() { return s_Losses; }

protected:
    void DestroyNow() override;

private:
    static inline uint64_t s_Losses = 0;
    std::string m_LevelPath, m_LevelBgPath, m_ExpPath, m_NamePath, m_TweenPath, m_RenderPath, m_BloodPath,
        m_BloodImagePath;
};

/// A floating number: rises from its start to its end over its duration, popping in, then hands itself
/// back through its completion.
class HpText final : public Engine::Component {
public:
    enum class State : int32_t { Cache = 0, Playing = 1 };
    /// Local height at which a number without cameras waits out its time.
    static constexpr float kNoCameraHeight = 10000.0f;

    // What a step reads comes first, right after the component's own fields, where the update pass asks
    // for the first line ahead of the visit.
    State m_State = State::Cache;
    float m_StartTime = 0.0f;
    float m_TweenTimeTotal = 1.0f;
    float m_Size = 1.0f;
    Engine::WeakRef<Engine::RectTransform> m_Trans;
    Engine::WeakRef<Engine::Camera> m_WorldCamera;
    Engine::WeakRef<Engine::Camera> m_UICamera;
    Engine::WeakRef<Engine::RectTransform> m_Parent;
    Engine::Vector3 m_StartPosition;
    Engine::Vector3 m_EndPosition;
    int32_t m_Id = 0;
    GameDll::HpTextType m_Type = GameDll::HpTextType::Hurt;
    Engine::WeakRef<Engine::Text> m_Text;
    Engine::WeakRef<Engine::Image> m_Image;
    std::function<void(HpText*)> m_OnComplete;

    /// Starts the number with the fields as set: it is in the update pass until it ends.
    void Play();
    /// One step: position along the rise, scale, and the end once the duration has passed.
    void Step();

    /// Reads the paths "m_Text" and "m_Image".
    void Deserialize(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

private:
    std::string m_TextPath, m_ImagePath;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(GameDll::HudType, "GameDll.HudType");
TM_HOTFIX_TYPE_NAME(ZEL::HpBar, "ZEL.HpBar");
TM_HOTFIX_TYPE_NAME(ZEL::PlayerHud, "ZEL.PlayerHud");
TM_HOTFIX_TYPE_NAME(ZEL::HpText, "ZEL.HpText");
