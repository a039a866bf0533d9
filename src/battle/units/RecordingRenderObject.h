#pragma once
/// The render object of headless battles and tests: it keeps what it was last told and counts the calls; with
/// its journal switched on it also writes one line per call ("anim run", "hp 40/100").
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "space/entity/EntityTypes.h"
#include "space/entity/IRenderObject.h"

namespace BattleDll {

class RecordingRenderObject : public IRenderObject {
public:
    /// The recorder of a resource type and entity kind; loaded at once.
    RecordingRenderObject(std::int32_t resType, emEntityType type) : m_ResType(resType), m_Type(type) {}

    /// Makes every new render object a recorder (an empty journal switch keeps them silent).
    static void Install(bool journal = false);
    /// Switches render objects off again.
    static void Uninstall();

    using IRenderObject::PlayAnimation;

    void SetId(std::int32_t id) override;
    void SetResName(const std::string& abName, const std::string& assetName, bool fullPath) override;
    bool CreateObject() override;
    /// Runs the call at once: a recorder is loaded from the start (not after Destroy).
    void AddLoadedCall(std::function<void()> call) override;
    void Destroy() override;
    void Update() override { ++m_Updates; }
    bool IsObjectLoaded() const override { return !m_Destroyed; }
    void SetActive(bool active) override;
    void SetPosition(const VInt3& position) override { m_Position = position; }
    void SetForward(const VInt3& forward) override { m_Forward = forward; }
    void SetBaseForward(const VInt3& forward) override { m_BaseForward = forward; }
    void SetScale(const VInt3& scale) override { m_Scale = scale; }
    void SetHpValue(std::int64_t hp, std::int64_t maxHp) override;
    void SetExp(std::int64_t exp, std::int64_t need) override;
    void SetLevel(std::int64_t level) override;
    void SetShowHud(bool show) override;
    void PlayAnimation(std::string_view name, std::string_view endAni, std::int32_t fadeMs,
                       bool useTrigger) override;
    void SetAnimationSpeed(std::int32_t speedPerMille) override;
    void SetMoveSpeed(std::int32_t speed) override;
    void SetMoveType(std::int32_t moveType) override;
    void SetRenderSelfPosition(bool self) override;
    void SetAngularSpeed(std::int32_t speed) override;
    void SetDashTotalTime(std::int32_t ms) override;
    void SetDashStartPosition(const VInt3& position) override;
    void SetDashTargetPosition(const VInt3& position) override;
    void StartDash() override;
    void BulletEmit() override;
    void SetTargetPosition(const VInt3& position) override;
    void SetIsFollow(bool follow) override;
    void BulletBoom(IRenderObject* defender) override;
    void PlayEffect(std::int32_t effectId) override;
    void PlayEffectAt(std::int32_t effectId, const VInt3& point) override;
    void PlayHitEffect(std::int32_t effectId, IRenderObject* defender) override;
    std::int32_t AttachEffectAt(std::int32_t effectId, const VInt3& point) override;
    std::int32_t AttachEffect(std::int32_t effectId, bool atHeadPoint) override;
    void ReleaseEffect(std::int32_t handle) override;
    void SetEffectEnds(std::int32_t handle, const VInt3& start, const VInt3& end) override;
    std::string GetName() const override { return m_Name; }
    void SetShadowNone() override { m_Shadow = false; }
    void ShowNumber(NumberKind kind, std::int64_t amount, std::int32_t size) override;
    void ShowWeaponEff(bool show) override { m_WeaponEff = show; }
    // The look is kept, not journalled.
    void SetAnimationType(std::int32_t type) override { m_Look.animationType = type; }
    void SetCampColor(std::int32_t group) override { m_Look.campGroup = group; }
    void SetShadowType(std::int32_t type) override { m_Look.shadowType = type; }
    void SetShowExp(bool show) override { m_Look.showExp = show; }
    void SetShowLevel(bool show) override { m_Look.showLevel = show; }
    void SetLanguageName(const std::string& lanId) override { m_Look.languageName = lanId; }
    void SetGameObjectName(const std::string& name) override { m_Look.objectName = name; }
    void EnableHudRender() override { m_Look.hudEnabled = true; }
    void SetShowHudName(bool show) override { m_Look.showHudName = show; }

    void SetName(std::string name) { m_Name = std::move(name); }
    /// Writes one line per call from now on.
    void SetJournal(bool on) { m_JournalOn = on; }
    const std::vector<std::string>& Journal() const { return m_Journal; }
    void ClearJournal() { m_Journal.clear(); }

    std::int32_t m_ResType;
    std::int32_t m_Id = 0;
    std::string m_ABName;
    std::string m_AssetName;
    bool m_Created = false;
    std::string m_EndAnimation;
    std::int32_t m_FadeMs = 0;
    bool m_UseTrigger = false;
    std::int32_t m_AngularSpeed = 0;
    std::int32_t m_DashTotalTime = 0;
    VInt3 m_DashStart;
    VInt3 m_DashTarget;
    std::int32_t m_DashStarts = 0;
    std::int32_t m_BulletEmits = 0;
    VInt3 m_TargetPosition;
    bool m_IsFollow = false;
    /// Impacts, each with the defender's render object (null for none).
    std::vector<const IRenderObject*> m_Booms;
    /// Effects shown at points: row, point.
    std::vector<std::pair<std::int32_t, VInt3>> m_PointEffects;
    /// Hit effects: row, defender's render object.
    std::vector<std::pair<std::int32_t, const IRenderObject*>> m_HitEffects;
    emEntityType m_Type;
    bool m_Destroyed = false;
    bool m_Active = true;
    bool m_ShowHud = true;
    bool m_Shadow = true;
    bool m_SelfPosition = false;
    VInt3 m_Position;
    VInt3 m_Forward;
    VInt3 m_BaseForward;
    VInt3 m_Scale;
    std::int64_t m_Hp = 0;
    std::int64_t m_MaxHp = 0;
    std::int64_t m_Exp = 0;
    std::int64_t m_ExpNeed = 0;
    std::int64_t m_Level = 0;
    std::string m_Animation;
    std::int32_t m_AnimationSpeed = 1000;
    std::int32_t m_MoveSpeed = 0;
    std::int32_t m_MoveType = 0;
    std::int32_t m_Updates = 0;
    /// Effect rows attached and not yet released, by handle order.
    std::vector<std::pair<std::int32_t, std::int32_t>> m_AttachedEffects;
    std::vector<std::int32_t> m_PlayedEffects;
    /// The last ends given to each attached effect, by handle.
    std::map<std::int32_t, std::pair<VInt3, VInt3>> m_EffectEnds;
    bool m_WeaponEff = false;
    /// What the spawner told about the look; each field as never told until it is.
    struct LookPushes {
        std::int32_t animationType = 2;
        std::int32_t campGroup = -1;
        std::int32_t shadowType = -1;
        bool showExp = false;
        bool showLevel = false;
        std::string languageName;
        std::string objectName;
        bool hudEnabled = false;
        bool showHudName = false;
    };
    LookPushes m_Look;
    /// Floating numbers shown: kind, amount, size.
    std::vector<std::tuple<NumberKind, std::int64_t, std::int32_t>> m_Numbers;

private:
    void Write(std::string line);

    std::string m_Name;
    bool m_JournalOn = false;
    std::vector<std::string> m_Journal;
    std::int32_t m_NextHandle = 1;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::RecordingRenderObject, "BattleDll.RecordingRenderObject");
