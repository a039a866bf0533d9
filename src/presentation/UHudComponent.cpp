/*
 * Keeps the wanted look of a unit's head bar in its own fields and copies it to a pooled bar while
 * one is held. The bar setters store first and touch the bar second, so values given before a bar
 * exists are not lost: Bind replays them. EnableHudRender borrows the bar, Bind ties it to the
 * owner's placed model, and DisableHudRender gives it back. BindIfLost, reached from the per-frame
 * Update, repeats the binding when the bar is gone. ShowNumber stands apart and works without a
 * bar.
 */
#include "presentation/UHudComponent.h"

#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/core/ColorUtility.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SliderTween.h"
#include "presentation/GameColor.h"
#include "presentation/HudManager.h"
#include "presentation/ICamera.h"
#include "presentation/UResource.h"
#include "space/entity/IBattle.h"

namespace GameDll {

namespace {

/// The owner's world camera; an owner without one takes the running battle camera's.
Engine::Camera* WorldCamera(UResource* owner) {
    if (Engine::Camera* own = owner->GetCurrentCamera())
        return own;
    BattleDll::IBattle* battle = BattleDll::IBattle::GetRunning();
    BattleDll::ICamera* rig = battle != nullptr ? battle->GetCameraManager() : nullptr;
    Engine::Camera* camera = rig != nullptr ? rig->GetCurrentCamera() : nullptr;
    // The fallback is stored in the owner, so later calls take the first return. A null is not
    // stored, and the next call asks the battle again.
    if (camera != nullptr)
        owner->SetCurrentCamera(camera);
    return camera;
}

}  // namespace

UHudComponent::~UHudComponent() {
    HudManager::PoolHud(m_Hud.Get());
}

// A repeated call keeps a bar that is still alive and borrows only when there is none.
void UHudComponent::EnableHudRender() {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, EnableHudRender, this);
    m_Enabled = true;
    if (m_Hud.Get() == nullptr) {
        m_Hud = HudManager::GetHud(m_HudType);
        m_HudSeenAt = kNotSeen;
    }
    if (m_Resource->IsObjectLoaded()) {
        Bind();
        return;
    }
    // Without a placed model the bar has nothing to follow, so it waits at the parking height
    // until Bind gives it a target.
    if (ZEL::PlayerHud* hud = m_Hud.Get())
        hud->gameObject()->transform()->SetPosition({0.0f, HudManager::kParkHeight, 0.0f});
    // Enable, disable and enable again before placement queue one bind, not two. It acts on the
    // state at placement, since Bind checks m_Enabled itself.
    if (!m_BindQueued) {
        m_BindQueued = true;
        m_Resource->AddLoadedCall([this] {
            m_BindQueued = false;
            Bind();
        });
    }
}

// The wanted values stay stored, so a later enable shows the same name, level and HP. The bar goes
// to the pool before the reference is cleared, as the reference is how it is reached.
void UHudComponent::DisableHudRender() {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, DisableHudRender, this);
    m_Enabled = false;
    HudManager::PoolHud(m_Hud.Get());
    m_Hud = nullptr;
    m_HudSeenAt = kNotSeen;
}

// The loss count is shared by all bars, so a change need not concern this one. Seen at 4, with
// another unit's bar destroyed, the count is 5: this bar is alive, 5 is stored and nothing is
// rebound. With no bar and no placed model the count is left alone, so the next frame tries again.
void UHudComponent::BindIfLost() {
    if (m_Hud.Get() != nullptr)
        m_HudSeenAt = ZEL::PlayerHud::Losses();
    else if (m_Resource->IsObjectLoaded())
        Bind();
}

void UHudComponent::Bind() {
    if (!m_Enabled)
        return;
    if (m_Hud.Get() == nullptr) {
        m_Hud = HudManager::GetHud(m_HudType);  // the template may have arrived since the borrow
        m_HudSeenAt = kNotSeen;
    }
    ZEL::PlayerHud* hud = m_Hud.Get();
    if (hud == nullptr)
        return;
    if (ZEL::HpBar* bar = hud->m_HpBar.Get()) {
        bar->m_WorldCamera = WorldCamera(m_Resource);
        bar->m_UICamera = RenderAPI::GetUICamera();
        Engine::GameObject* model = m_Resource->GetShowObj();
        bar->target = model != nullptr ? model->transform() : nullptr;
        bar->target_collider = m_Resource->GetCollider();
        bar->offsetPos = kBarOffset;
    }
    if (Engine::Text* name = hud->m_HudName.Get())
        name->SetText(m_Name);
    // Tween time 0 makes the bar jump to the stored fraction instead of sliding from whatever a
    // pooled bar showed before.
    SetHpValue(m_BloodValue, 0.0f);
    SetCampColor(m_CampColor);
    SetShowLevel(m_ShowLevel);
    SetShowExp(m_ShowExp);
    ShowBar();
    ShowName();
}

void UHudComponent::SetShowHud(bool show) {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, SetShowHud, this, show);
    m_HudShow = show;
    ShowBar();
}

// Hiding stops the following and moves the render element far up; the bar's object stays active
// and held.
void UHudComponent::ShowBar() {
    ZEL::PlayerHud* hud = m_Hud.Get();
    if (hud == nullptr)
        return;
    if (ZEL::HpBar* bar = hud->m_HpBar.Get())
        bar->SetFollowing(m_HudShow);
    // Parked only while hidden; back at its place when shown.
    if (Engine::RectTransform* render = hud->m_HudRender.Get())
        render->transform()->SetLocalPosition({0.0f, m_HudShow ? 0.0f : kHiddenRenderHeight, 0.0f});
}

void UHudComponent::SetShowHudName(bool show) {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, SetShowHudName, this, show);
    m_HudShowName = show;
    ShowName();
}

void UHudComponent::ShowName() {
    if (ZEL::PlayerHud* hud = m_Hud.Get())
        if (Engine::Text* name = hud->m_HudName.Get())
            RenderAPI::SetActiveIfNeed(name->gameObject(), m_HudShowName);
}

void UHudComponent::SetShowLevel(bool show) {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, SetShowLevel, this, show);
    m_ShowLevel = show;
    ZEL::PlayerHud* hud = m_Hud.Get();
    Engine::Transform* badge = hud != nullptr ? hud->m_LevelBg.Get() : nullptr;
    if (badge == nullptr)
        return;
    RenderAPI::SetActiveIfNeed(badge->gameObject(), show);
    // SetLevel skips the text while the badge is hidden, so the latest level is written on
    // showing. m_ShowLevel must already be set here, or SetLevel would return early.
    if (show)
        SetLevel(m_Level);
}

void UHudComponent::SetShowExp(bool show) {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, SetShowExp, this, show);
    m_ShowExp = show;
    ZEL::PlayerHud* hud = m_Hud.Get();
    Engine::Image* exp = hud != nullptr ? hud->m_imgExp.Get() : nullptr;
    if (exp == nullptr)
        return;
    RenderAPI::SetActiveIfNeed(exp->gameObject(), show);
    // Progress stored while hidden reaches the image here, under the same order: flag first, then
    // value.
    if (show)
        SetExp(m_Exp);
}

void UHudComponent::SetLevel(int64_t level) {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, SetLevel, this, level);
    m_Level = level;
    ZEL::PlayerHud* hud = m_Hud.Get();
    if (hud == nullptr || !m_ShowLevel)
        return;
    if (Engine::Text* text = hud->m_txtLevel.Get())
        text->SetText(std::to_string(level));
}

void UHudComponent::SetExp(float exp) {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, SetExp, this, exp);
    m_Exp = exp;
    ZEL::PlayerHud* hud = m_Hud.Get();
    if (hud == nullptr || !m_ShowExp)
        return;
    if (Engine::Image* image = hud->m_imgExp.Get())
        image->fillAmount = exp;
}

void UHudComponent::SetName(const std::string& name) {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, SetName, this, name);
    m_Name = name;
    if (ZEL::PlayerHud* hud = m_Hud.Get())
        if (Engine::Text* text = hud->m_HudName.Get())
            text->SetText(name);
}

void UHudComponent::SetCampColor(const std::string& color) {
    TM_HOTFIX_SLOT_OF(GameDll::UHudComponent, SetCampColor, void(UHudComponent::*)(const std::string&), this,
                      color);
    m_CampColor = color;
    ZEL::PlayerHud* hud = m_Hud.Get();
    if (hud == nullptr)
        return;
    Engine::Color parsed;
    if (Engine::Image* fill = hud->m_BloodImage.Get();
        fill != nullptr && Engine::ColorUtility::TryParseHtmlString(color, parsed))
        fill->color = parsed;
    // The name takes one fixed colour whatever the camp; only the HP fill follows the given one.
    if (Engine::Text* name = hud->m_HudName.Get();
        name != nullptr && Engine::ColorUtility::TryParseHtmlString(GameColor::HudName, parsed))
        name->color = parsed;
}

void UHudComponent::SetHpValue(float value, float tweenTime) {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, SetHpValue, this, value, tweenTime);
    m_BloodValue = value;
    m_HpTween = tweenTime;
    ZEL::PlayerHud* hud = m_Hud.Get();
    Engine::Slider* slider = hud != nullptr ? hud->m_Blood.Get() : nullptr;
    if (slider == nullptr)
        return;
    Engine::SliderTween* tween = hud->m_HpTweenSlider.Get();
    // The tween starts from what the slider shows now, not from the last target. If it stands at
    // 0.8 on its way to 0.6 and 0.5 arrives, it runs from 0.8 to 0.5. Without a tween component a
    // positive time also sets the value at once.
    if (tweenTime > 0.0f && tween != nullptr)
        tween->PlayForward(slider->value(), value, tweenTime);
    else
        slider->SetValue(value);
}

void UHudComponent::ShowNumber(HpTextType type, const std::string& text, float size,
                               Engine::Vector3 position) {
    TM_HOTFIX_SLOT(GameDll::UHudComponent, ShowNumber, this, type, text, size, position);
    ZEL::HpText* number = HudManager::GetHpText(type);
    if (number == nullptr)
        return;
    if (type == HpTextType::Hurt)
        if (Engine::Text* label = number->m_Text.Get())
            label->SetText(text);
    number->m_StartPosition = position;
    // The number ends one world unit above its start, for example from height 2 to 3 over the one
    // second set below.
    number->m_EndPosition = position + Engine::Vector3{0.0f, 1.0f, 0.0f};
    number->m_Size = size;
    number->m_StartTime = Engine::Time::realtimeSinceStartup();
    number->m_TweenTimeTotal = 1.0f;
    number->m_WorldCamera = WorldCamera(m_Resource);
    number->m_UICamera = RenderAPI::GetUICamera();
    // Played last, once the path, timing and cameras are all set.
    number->Play();
}

}  // namespace GameDll
