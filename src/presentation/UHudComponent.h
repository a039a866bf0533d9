#pragma once
/// The head-bar companion of a unit render object: remembers what the bar should show, borrows a bar from
/// the HUD pools while the HUD is enabled, binds it once the owner's model is placed and returns it after.
#include <cstdint>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "presentation/HudComponents.h"

namespace GameDll {

class UResource;

class UHudComponent {
public:
    /// Offset of the bar's point above the top of the owner's collider.
    static constexpr Engine::Vector3 kBarOffset{0.0f, 0.89f, 0.0f};
    /// Local height of the bar's render element while the bar is hidden.
    static constexpr float kHiddenRenderHeight = 100000.0f;

    explicit UHudComponent(UResource* owner) : m_Resource(owner) {}
    /// A bar still held goes back to its pool.
    ~UHudComponent();
    UHudComponent(const UHudComponent&) = delete;
    UHudComponent& operator=(const UHudComponent&) = delete;

    void SetHudType(HudType type) { m_HudType = type; }
    /// Borrows a bar and binds it at once when the model is placed, else right after placement.
    void EnableHudRender();
    void DisableHudRender();
    void Destroy() { DisableHudRender(); }
    void SetShowHud(bool show);
    void SetShowHudName(bool show);
    void SetShowLevel(bool show);
    void SetShowExp(bool show);
    void SetLevel(int64_t level);
    /// A fraction 0 to 1.
    void SetExp(float exp);
    void SetName(const std::string& name);
    /// An HTML colour for the HP fill; an unparsable one leaves the colour.
    void SetCampColor(const std::string& color);
    /// An HP fraction and a tween time in seconds (0: at once).
    void SetHpValue(float value, float tweenTime);
    /// A floating number of the kind at a world position, rising for a second; `text` is shown by Hurt
    /// numbers only. Skipped while the kind's template has not arrived.
    void ShowNumber(HpTextType type, const std::string& text, float size, Engine::Vector3 position);
    /// Binds a bar that could not be had before (its template had not arrived, or it was destroyed);
    /// otherwise nothing. Called every frame: a bar seen alive costs a compare until a bar is destroyed.
    void Update() {
        if (m_Enabled && m_HudSeenAt != ZEL::PlayerHud::Losses())
            BindIfLost();
    }
    void SetMoveSpeed(float) {}

    ZEL::PlayerHud* GetHud() const { return m_Hud.Get(); }
    HudType GetHudType() const { return m_HudType; }
    bool IsHudEnabled() const { return m_Enabled; }

    float m_HpTween = 0.0f;
    std::string m_Name;
    float m_Exp = 0.0f;
    int64_t m_Level = 0;
    bool m_ShowLevel = false;
    bool m_ShowExp = false;
    bool m_HudShow = true;
    bool m_HudShowName = false;
    std::string m_CampColor;
    float m_BloodValue = 0.0f;
    Engine::Vector3 m_HeadPos;

private:
    /// No bar count matches this one.
    static constexpr uint64_t kNotSeen = ~uint64_t{0};

    void BindIfLost();
    void Bind();
    void ShowBar();
    void ShowName();

    UResource* m_Resource;
    Engine::WeakRef<ZEL::PlayerHud> m_Hud;
    /// The bar losses counted when m_Hud was last seen alive; kNotSeen after every change of m_Hud.
    uint64_t m_HudSeenAt = kNotSeen;
    HudType m_HudType = HudType::Monster;
    /// Between EnableHudRender and DisableHudRender.
    bool m_Enabled = false;
    /// A bind is queued on the owner's placement.
    bool m_BindQueued = false;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UHudComponent, "GameDll.UHudComponent");
