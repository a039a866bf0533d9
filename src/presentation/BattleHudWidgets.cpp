/*
 * Remaining times, a hero's money and touch input are polled in Update and turned into texts,
 * fills and calls, with the last shown value kept so that unchanged texts are not rewritten. The
 * two cooldown widgets are state machines that make their finish call one Update after the time
 * has run out. References to texts and images are fetched with Get at the point of use, and a null
 * one is skipped. Where a method has a TM_HOTFIX_SLOT, it stands before any other work, so a
 * module patch meets unchanged state.
 */
#include "presentation/BattleHudWidgets.h"

#include <cmath>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "app/util/TextTemplate.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleModes.h"
#include "battle/units/Hero.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

namespace {

// Marks "no value". As a last shown number it differs from any positive remaining time, so the
// next cooldown writes its text at once; as a hero id it means that none is set.
constexpr int32_t kNone = std::numeric_limits<int32_t>::min();

/// remaining / total as a float; 0 when the total is 0 or less.
float FillOf(int32_t remaining, int32_t total) {
    // The casts avoid integer division: 1500 of 6000 gives 0.25, not 0. The result is not clamped,
    // so more remaining than total gives a fill above 1.
    return total > 0 ? static_cast<float>(remaining) / static_cast<float>(total) : 0.0f;
}

/// The shortest text that reads back as the float, as the module's number texts are written.
std::string PlainNumber(float value) {
    // Whole values below 1e15 fit int64_t and are written without a decimal point, so 250.0f
    // becomes "250".
    if (std::fabs(value) < 1e15f && value == std::floor(value))
        return std::to_string(static_cast<int64_t>(value));
    // std::to_string writes six decimals, so 2.5f arrives as "2.500000" and is cut to "2.5". The
    // loop stops at the point, which protects the zeros of the whole part.
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

}  // namespace

namespace ZEL {

std::string SkillCDCtrl::CooldownText(int32_t remainingMs) {
    TM_HOTFIX_SLOT(ZEL::SkillCDCtrl, CooldownText, nullptr, remainingMs);
    if (remainingMs > 999)
        return std::to_string(remainingMs / 1000);
    // Tenths, rounded half away from zero as a one-decimal number text is.
    const long tenths = std::lround(static_cast<double>(remainingMs) / 100.0);
    // The sign is split off because a whole part of 0 would lose it: -250 ms rounds to -3 tenths
    // and gives "-0.3". On the positive side 950 ms rounds to 10 tenths and gives "1.0".
    const long whole = std::labs(tenths);
    return std::string(tenths < 0 ? "-" : "") + std::to_string(whole / 10) + "." + std::to_string(whole % 10);
}

void SkillCDCtrl::SetFill(int32_t remainingMs) {
    if (Engine::Image* image = m_Image.Get())
        image->fillAmount = FillOf(remainingMs, m_TotalTime);
}

void SkillCDCtrl::SetText(std::string text) {
    if (Engine::Text* number = m_NumberTxt.Get())
        number->SetText(std::move(text));
}

void SkillCDCtrl::ShowImage(bool show) {
    if (Engine::Image* image = m_Image.Get(); image != nullptr && image->gameObject()->activeSelf() != show)
        image->gameObject()->SetActive(show);
}

// Handles one state per call: Init settles the first display, CheckCd waits for a cooldown,
// InCooling draws it, and Cooleddown reports its end and goes back to CheckCd. With 1500 ms left
// of 6000 it shows "1" at a fill of 0.25; at 400 ms it shows "0.4".
void SkillCDCtrl::Update() {
    TM_HOTFIX_SLOT(ZEL::SkillCDCtrl, Update, this);
    // Without its call the skill counts as ready: no cooldown is shown.
    const int32_t remaining = OnUpdateCDCall ? OnUpdateCDCall() : 0;
    switch (m_State) {
        case CDState::Init:
            // A skill that is ready at the start goes straight to CheckCd, so no finish call is
            // made for a cooldown that was never shown.
            if (remaining <= 0) {
                m_LastCDNumber = 0;
                SetFill(0);
                ShowImage(false);
                SetText("");
                m_State = CDState::CheckCd;
            } else {
                m_State = CDState::InCooling;
                ShowImage(true);
                SetText(CooldownText(remaining));
                m_LastCDNumber = remaining;
                SetFill(remaining);
            }
            break;
        case CDState::CheckCd:
            // Only the image is switched on here. Number and fill follow in the next Update, where
            // a positive time differs from the 0 or kNone this class has left in m_LastCDNumber.
            if (remaining > 0) {
                m_State = CDState::InCooling;
                ShowImage(true);
            }
            break;
        case CDState::InCooling:
            if (remaining > 0) {
                if (remaining != m_LastCDNumber) {
                    SetText(CooldownText(remaining));
                    m_LastCDNumber = remaining;
                }
                SetFill(remaining);
            } else {
                SetText("");
                m_LastCDNumber = kNone;
                m_State = CDState::Cooleddown;
                SetFill(0);
            }
            break;
        // Number and fill were already cleared one Update earlier. The state moves on right after
        // the callback, so it fires once per cooldown.
        case CDState::Cooleddown:
            if (OnCDFinishCall)
                OnCDFinishCall(m_Slot);
            ShowImage(false);
            m_State = CDState::CheckCd;
            break;
    }
}

void SkillCDCtrl::Deserialize(const nlohmann::json& fields) {
    m_NumberTxt = UiKit::Authored::Ref<Engine::Text>(fields, "m_NumberTxt");
    m_Image = UiKit::Authored::Ref<Engine::Image>(fields, "m_Image");
    Engine::Authored::Read(fields, "m_TotalTime", m_TotalTime);
    Engine::Authored::Read(fields, "m_Slot", m_Slot);
}

// Only arms the state; the time is first read in the next Update. If that is already 0 or less,
// the widget still passes through Cooleddown and makes its finish call.
void CooldownCtrl::StartPlay() {
    TM_HOTFIX_SLOT(ZEL::CooldownCtrl, StartPlay, this);
    m_State = CDState::InCooling;
}

// Unlike the skill widget, this one idles until StartPlay and returns to None after one cooldown.
// While InCooling without an OnUpdateCDCall it neither draws nor finishes.
void CooldownCtrl::Update() {
    TM_HOTFIX_SLOT(ZEL::CooldownCtrl, Update, this);
    if (m_State == CDState::InCooling && OnUpdateCDCall) {
        const int32_t remaining = OnUpdateCDCall();
        if (remaining <= 0) {
            if (Engine::Text* text = m_NumberTxt.Get())
                text->SetText("");
            if (Engine::Image* image = m_CDImage.Get())
                image->fillAmount = 0.0f;
            m_LastCDNumber = kNone;
            m_State = CDState::Cooleddown;
        } else if (remaining != m_LastCDNumber) {
            // Seconds are cut, not rounded: 1999 ms shows "1" and 999 ms shows "0".
            if (Engine::Text* text = m_NumberTxt.Get())
                text->SetText(std::to_string(remaining / 1000));
            m_LastCDNumber = remaining;
            // A total of 0 leaves the fill as it is, where FillOf alone would empty it.
            if (Engine::Image* image = m_CDImage.Get(); image != nullptr && m_TotalCDMs != 0)
                image->fillAmount = FillOf(remaining, m_TotalCDMs);
        }
    } else if (m_State == CDState::Cooleddown) {
        if (OnCDFinishCall)
            OnCDFinishCall();
        m_State = CDState::None;
    }
}

void CooldownCtrl::Deserialize(const nlohmann::json& fields) {
    m_NumberTxt = UiKit::Authored::Ref<Engine::Text>(fields, "m_NumberTxt");
    m_CDImage = UiKit::Authored::Ref<Engine::Image>(fields, "m_CDImage");
    Engine::Authored::Read(fields, "m_TotalCDMs", m_TotalCDMs);
}

// The target only feeds the rating in StopRotate and does not limit the turning. The circles start
// from whatever angles they already have.
void UIWellCircle::StartRotation(float targetDegree, float speedBigDegree, float speedSmallDegree) {
    TM_HOTFIX_SLOT(ZEL::UIWellCircle, StartRotation, this, targetDegree, speedBigDegree, speedSmallDegree);
    m_TargetDegree = targetDegree;
    m_BigRotateSpeed = speedBigDegree;
    m_SmallRotateSpeed = speedSmallDegree;
    m_StartRotate = true;
}

float UIWellCircle::StopRotate() {
    TM_HOTFIX_SLOT(ZEL::UIWellCircle, StopRotate, this);
    m_StartRotate = false;
    const Engine::Transform* big = m_BigCircle.Get();
    const Engine::Transform* small = m_SmallCircle.Get();
    if (m_TargetDegree <= 0.0f || big == nullptr || small == nullptr)
        return 0.0f;
    // The dot product of two unit axes is the cosine of the angle between them. Rounding can push
    // it just past 1, where acos would return NaN, hence the clamp.
    const float cosine = std::clamp(Engine::Vector3::Dot(big->right(), small->right()), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 180.0f / 3.14159265358979f;
    // The angle runs from 0 to 180 degrees without a sign, so leading and lagging rate alike. With
    // a target of 30, 6 degrees apart gives 1 - 6 / 15 = 0.6, and 30 degrees gives -1.
    return 1.0f - std::fabs(angle) / (0.5f * m_TargetDegree);
}

// Turns by a fixed step per call and ignores frame time, so the pace follows the frame rate.
void UIWellCircle::Update() {
    TM_HOTFIX_SLOT(ZEL::UIWellCircle, Update, this);
    if (!m_StartRotate)
        return;
    if (Engine::Transform* big = m_BigCircle.Get())
        big->Rotate({0.0f, 0.0f, m_BigRotateSpeed});
    if (Engine::Transform* small = m_SmallCircle.Get())
        small->Rotate({0.0f, 0.0f, m_SmallRotateSpeed});
}

void UIWellCircle::Deserialize(const nlohmann::json& fields) {
    m_BigCircle = UiKit::Authored::Ref<Engine::Transform>(fields, "m_BigCircle");
    m_SmallCircle = UiKit::Authored::Ref<Engine::Transform>(fields, "m_SmallCircle");
    Engine::Authored::Read(fields, "m_TargetDegree", m_TargetDegree);
}

void SetUIRawImageCamera::OnSetRawImageCamera() {
    TM_HOTFIX_SLOT(ZEL::SetUIRawImageCamera, OnSetRawImageCamera, this);
    const PrefabHolder* holder = m_Prefab.Get();
    if (m_Image.Get() == nullptr || holder == nullptr)
        return;
    // The instance is read so that a module patch of this method finds it loaded; nothing is done with it.
    (void)holder->GetPrefab();
}

void SetUIRawImageCamera::Deserialize(const nlohmann::json& fields) {
    m_Image = UiKit::Authored::Ref<Engine::RawImage>(fields, "m_Image");
    m_Prefab = UiKit::Authored::Ref<ZEL::PrefabHolder>(fields, "m_Prefab");
}

}  // namespace ZEL

// Setting m_LastMoney to -1 makes the new hero's money count as changed, but it is still written
// only when the interval is next due.
void ChessMoneyCtrl::SetHeroId(int32_t heroId) {
    TM_HOTFIX_SLOT(ChessMoneyCtrl, SetHeroId, this, heroId);
    m_HeroId = heroId;
    m_LastMoney = -1.0f;
}

// Starts the interval now, so the first text comes after one m_UpdateInterval and not at once.
void ChessMoneyCtrl::Start() {
    TM_HOTFIX_SLOT(ChessMoneyCtrl, Start, this);
    m_LastUpdateTime = Engine::Time::realtimeSinceStartup();
}

void ChessMoneyCtrl::Update() {
    TM_HOTFIX_SLOT(ChessMoneyCtrl, Update, this);
    Engine::Text* text = m_Text.Get();
    if (text == nullptr || m_HeroId == kNone)
        return;
    // Looked up on use: the widget outlives battles and keeps nothing of one that has ended.
    auto* battle = dynamic_cast<BattleDll::ChessBattle*>(BattleDll::BattleManager::GetBattle());
    // The cast gives null for a battle of another type. Null then passes down this chain to the
    // return below, which leaves the last text standing.
    BattleDll::IBattleSpawer* spawner = battle != nullptr ? battle->GetBattleSpawer() : nullptr;
    const BattleDll::Hero* hero = spawner != nullptr ? spawner->GetHero(m_HeroId) : nullptr;
    if (hero == nullptr)
        return;
    // m_Battle is only compared, never dereferenced, so it may hold the address of a battle that
    // is gone.
    if (battle != m_Battle) {
        m_Battle = battle;
        m_LastMoney = -1.0f;  // a new battle's hero is shown afresh
    }
    const float now = Engine::Time::realtimeSinceStartup();
    if (now - m_LastUpdateTime < m_UpdateInterval)
        return;
    // Taken before the money is compared, so an unchanged amount also waits a full interval for
    // its next read.
    m_LastUpdateTime = now;
    const auto money = static_cast<float>(hero->GetMoney());
    if (money == m_LastMoney)
        return;
    m_LastMoney = money;
    const std::string number = PlainNumber(money);
    text->SetText(m_TextFormat.empty() ? number : GameDll::FormatTextTemplate(m_TextFormat, {number}));
}

void ChessMoneyCtrl::Deserialize(const nlohmann::json& fields) {
    m_Text = UiKit::Authored::Ref<Engine::Text>(fields, "m_Text");
    Engine::Authored::Read(fields, "m_UpdateInterval", m_UpdateInterval);
    Engine::Authored::Read(fields, "m_TextFormat", m_TextFormat);
}

void BloodCtrl::Refresh() {
    TM_HOTFIX_SLOT(BloodCtrl, Refresh, this);
    const Engine::Slider* slider = BloodSlider.Get();
    auto* image = GetComponent<Engine::RawImage>();
    if (slider == nullptr || image == nullptr)
        return;
    const float value = slider->value();
    image->uvRect = {0.0f, 0.0f, value, 1.0f};
    // Zero is tested first, since with a threshold of 0 it would otherwise reach the last branch
    // and pick green. A negative value matches no branch and keeps the current texture.
    if (value == 0.0f)
        image->texture = nullptr;
    else if (value > 0.0f && value < slider->maxValue * ShowRedThreshold)
        image->texture = RedTexture;
    else if (value >= slider->maxValue * ShowRedThreshold)
        image->texture = GreenTextre;
}

// A size change is the only trigger in this class; after the slider's value changes, Refresh has
// to be called.
void BloodCtrl::OnRectTransformDimensionsChange() {
    TM_HOTFIX_SLOT(BloodCtrl, OnRectTransformDimensionsChange, this);
    Refresh();
}

// The two textures are not read here and have to be assigned separately.
void BloodCtrl::Deserialize(const nlohmann::json& fields) {
    BloodSlider = UiKit::Authored::Ref<Engine::Slider>(fields, "BloodSlider");
    Engine::Authored::Read(fields, "ShowRedThreshold", ShowRedThreshold);
}

namespace GameDll {

// The flag keeps a repeated call from adding a second handler, which would report each release
// twice. After Destroy, Init can hook up again.
void ModelPlace3DCtrl::Init() {
    TM_HOTFIX_SLOT(GameDll::ModelPlace3DCtrl, Init, this);
    if (m_Initialised)
        return;
    m_Initialised = true;
    m_InputCtrl.Init();
    // Held weakly, so a release that arrives after the widget is gone does nothing.
    const Engine::WeakRef<ModelPlace3DCtrl> self = this;
    m_InputCtrl.InputMouseUpCall.Add([self](Engine::Vector2 pos) {
        if (ModelPlace3DCtrl* ctrl = self.Get())
            ctrl->OnMouseUp(pos);
    });
}

void ModelPlace3DCtrl::OnMouseUp(Engine::Vector2 pos) {
    TM_HOTFIX_SLOT(GameDll::ModelPlace3DCtrl, OnMouseUp, this, pos);
    if (!OnClickCall)
        return;
    const Engine::Vector3 hit = Tool::ScreenHitWorldPos({pos.x, pos.y, 0.0f}, m_WorldCamera.Get(), m_Mask);
    OnClickCall(hit.x, hit.y, hit.z);
}

// Clearing the handlers undoes the Add in Init, so a later Init starts with a single one. The flag
// makes a second call do nothing, as when OnDestroy follows an explicit Destroy.
void ModelPlace3DCtrl::Destroy() {
    TM_HOTFIX_SLOT(GameDll::ModelPlace3DCtrl, Destroy, this);
    if (!m_Initialised)
        return;
    m_Initialised = false;
    m_InputCtrl.InputMouseUpCall.Clear();
    m_InputCtrl.Destroy();
}

// Input is polled only between Init and Destroy. Nothing in this class calls Init, so the owner
// has to.
void ModelPlace3DCtrl::Update() {
    TM_HOTFIX_SLOT(GameDll::ModelPlace3DCtrl, Update, this);
    if (m_Initialised)
        m_InputCtrl.Update();
}

void ModelPlace3DCtrl::OnDestroy() {
    TM_HOTFIX_SLOT(GameDll::ModelPlace3DCtrl, OnDestroy, this);
    Destroy();  // the input hook goes with the widget
}

void ModelPlace3DCtrl::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "m_Mask", m_Mask);
    m_WorldCamera = UiKit::Authored::Ref<Engine::Camera>(fields, "m_WorldCamera");
}

}  // namespace GameDll
