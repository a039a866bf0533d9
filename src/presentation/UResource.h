#pragma once
/// The root of every render object: a plain object that owns at most one scene object, its model, and
/// keeps what it is told until the model is there. The simulation drives it through BattleDll::IRenderObject
/// in simulation units; this class converts them once (millimetres and thousandths to floats, milliseconds
/// to seconds) and hands them to the float operations below, which the classes give their bodies.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "presentation/ShadowType.h"
#include "space/entity/EntityTypes.h"
#include "space/entity/IRenderObject.h"

namespace Engine {
class Camera;
class Collider;
}  // namespace Engine

namespace ZEL {
class EntityAgent;
struct EntitySlotConfig;
enum class EntitySlotType : int32_t;
}  // namespace ZEL

namespace GameDll {

/// How a render object moves itself between ticks.
enum class MoveType : int32_t { None = 0, Normal = 1, Dash = 2 };
/// Kinds of floating numbers.
enum class HpTextType : int32_t { Hurt = 0, Miss = 1 };

class UResource : public BattleDll::IRenderObject {
public:
    UResource();
    /// A render object freed without Destroy runs its destroy sequence here.
    ~UResource() override;
    UResource(const UResource&) = delete;
    UResource& operator=(const UResource&) = delete;

    /// Stores the owning entity's id; 0 is kept but logged as an error.
    void SetId(int32_t id) override;
    int32_t GetId() const { return m_Id; }
    /// Stores the owner's entity type (the factory sets it before Init).
    void SetEntityType(BattleDll::emEntityType type);
    BattleDll::emEntityType GetEntityType() const;

    /// Called with a success flag and the render object once a load has ended.
    using LoadedCall = std::function<void(bool, UResource*)>;

    // Operations in slot order.
    /// Set-up right after construction; nothing here.
    virtual void Init() {}
    /// Starts the model load; true.
    bool CreateObject() override;
    /// The model's bundle path of the main tree, its asset name and whether the path is a full path; read by
    /// the next load.
    void SetResName(const std::string& abName, const std::string& assetName, bool fullPath) override;
    void SetAnimationType(int32_t aniType) override;
    /// A state name, the state chained afterwards, the fade in seconds and the trigger flag.
    virtual void PlayAnimation(const std::string& ani, const std::string& endAni, float time,
                               bool useTrigger);
    /// The destroy sequence: the load handle is given back, the model dropped and the render object marked
    /// destroyed.
    void Destroy() override;
    void SetRenderSelfPosition(bool renderSelfPositon) override;
    /// The model's agent; none in the base render object.
    virtual ZEL::EntityAgent* GetEntityAgent();
    /// Drops the model: destroyed only when this render object made it.
    virtual void DestroyImp();
    /// Queues a call to run right after the model has been placed; ignored when null or destroyed.
    void AddLoadedCall(std::function<void()> call) override;
    /// Runs `call` at once when this model is placed, else once it is.
    void WhenPlaced(std::function<void()> call);
    void SetLevel(std::int64_t level) override;
    void SetShowLevel(bool showLevel) override;
    virtual void SetExp(float exp);
    void SetShowExp(bool showExp) override;
    /// Places a scene object given by its owner as the model; the object stays its giver's. Null is ignored.
    virtual void LoadShowObjFromMemory(Engine::GameObject* obj);
    virtual void SetHeadPos(Engine::Vector3 pos);
    virtual void SetForward(Engine::Vector3 value);
    virtual void SetBaseForward(Engine::Vector3 value);
    virtual void ShowNumber(HpTextType type, const std::string& num, float size);
    /// "" in the base render object.
    std::string GetName() const override;
    /// Starts loading the model through the asset loader; the handle is held until Destroy, so the model's
    /// bundle stays loaded while the render object lives. A second load lets the first go.
    virtual void LoadShowObjFromFileAsync(LoadedCall call);
    virtual Engine::Vector3 GetForward() const;
    virtual Engine::Vector3 GetPosition() const;
    virtual void SetScale(Engine::Vector3 value);
    virtual void SetPosition(Engine::Vector3 value);
    /// Runs the queued calls in order, those queued meanwhile included, then empties the queue.
    virtual void OnAfterLoadedCall();
    virtual const ZEL::EntitySlotConfig* GetEntitySlotConfig(ZEL::EntitySlotType type);
    virtual Engine::Collider* GetCollider();
    /// The model's template has arrived: instantiated, placed, the deferred calls run, the callback called.
    /// Nothing happens once the handle has been given back. A failed load or a result without template
    /// gives the handle back, leaves no model and calls the callback with false.
    virtual void OnAsyncLoaded(const ZEL::ResData& uol, const Variant& userData);
    void BulletEmit() override {}
    /// A bullet's impact at a point along a direction (world units).
    virtual void BulletBoom(Engine::Vector3 pos, Engine::Vector3 forward);
    /// Takes obj as the model; false (and the model dropped) when the render object has been destroyed.
    virtual bool LoadShowObjImp(Engine::GameObject* obj);
    /// The loaded model's scene object; none before loading or after destruction.
    virtual Engine::GameObject* GetShowObj();
    virtual void SetDashTotalTime(float seconds);
    virtual void SetDashTargetPosition(Engine::Vector3 targetPos);
    virtual void SetDashStartPosition(Engine::Vector3 startPos);
    void StartDash() override {}
    virtual void SetMoveType(MoveType type);
    virtual bool IsDestroy() const { return m_Destroy; }
    /// Stores the display name.
    virtual void SetName(const std::string& name);
    /// Stores the last part of the model's scene-object name.
    void SetGameObjectName(const std::string& name) override;
    void SetActive(bool bshow) override;
    virtual bool GetActive() const;
    /// True when the model exists and has not been destroyed.
    bool IsObjectLoaded() const override;
    /// The model is in, or its load has ended without one (a failed model never calls back).
    bool IsLoadEnded() const override { return m_LoadEnded || IsObjectLoaded(); }
    void SetShowHud(bool show) override;
    void SetShowHudName(bool show) override;
    void Update() override {}
    virtual void OnUpdateHud() {}
    virtual void SetLayer(int32_t layer);
    virtual int32_t GetLayer() const;
    /// A fraction of the bar and a tween time in seconds.
    virtual void SetHpValue(float cur, float tweenTime);
    virtual void SetCurrentCamera(Engine::Camera* camera);
    virtual Engine::Camera* GetCurrentCamera() const { return nullptr; }
    void EnableHudRender() override {}
    virtual void DisableHudRender() {}
    virtual void SetAnimationSpeed(float speed);
    virtual void SetCampColor(const std::string& color);
    virtual Engine::Vector3 GetEulerAngles() const;
    void ShowWeaponEff(bool show) override;
    /// How the model shows its shadow; the base render object ignores it.
    virtual void SetShadowType(ShadowType shadowType);
    void SetAngularSpeed(std::int32_t speed) override;
    virtual void SetMoveSpeed(float speed);
    virtual Engine::Vector3 GetHitPoint() const;
    virtual Engine::Vector3 GetHeadPoint() const;
    /// An attached pooled effect of an effect row for a duration in ms (0: the row's); nothing here.
    virtual void AddRenderEffect(int32_t effCfgId, int32_t duringTimeMM);
    virtual void SetTargetPosition(Engine::Vector3 pos);
    void SetIsFollow(bool isFollow) override;

    const std::string& GetABName() const;
    const std::string& GetAssetName() const { return m_AssetName; }
    /// The outstanding model load; none before a load and after its release.
    const ABRequestPtr& GetLoadHandle() const { return m_ABId; }
    bool GetRenderSelfPosition() const { return m_RenderSelfPositon; }

    // The simulation's operations, converted to the float forms above.
    void SetPosition(const VInt3& position) final;
    void SetForward(const VInt3& forward) final;
    void SetBaseForward(const VInt3& forward) final;
    void SetScale(const VInt3& scale) final;
    void SetHpValue(std::int64_t hp, std::int64_t maxHp) final;
    void SetExp(std::int64_t exp, std::int64_t need) final;
    void PlayAnimation(std::string_view name, std::string_view endAni, std::int32_t fadeMs,
                       bool useTrigger) final;
    void SetAnimationSpeed(std::int32_t speedPerMille) final;
    void SetMoveSpeed(std::int32_t speed) final;
    void SetMoveType(std::int32_t moveType) final;
    void SetDashTotalTime(std::int32_t ms) final;
    void SetDashStartPosition(const VInt3& position) final;
    void SetDashTargetPosition(const VInt3& position) final;
    void SetTargetPosition(const VInt3& position) final;
    /// The defender's hit point and this object's forward (world forward without a defender).
    void BulletBoom(BattleDll::IRenderObject* defender) final;
    /// The entity's attached effect with its row's duration.
    void PlayEffect(std::int32_t effectId) final;
    /// None in the base render object: it has no place to show effects.
    void PlayEffectAt(std::int32_t effectId, const VInt3& point) override;
    void PlayHitEffect(std::int32_t effectId, BattleDll::IRenderObject* defender) override;
    std::int32_t AttachEffect(std::int32_t effectId, bool atHeadPoint) override;
    std::int32_t AttachEffectAt(std::int32_t effectId, const VInt3& point) override;
    void ReleaseEffect(std::int32_t handle) override;
    /// The kind's template with the number's text made by HpNumberText.
    void ShowNumber(BattleDll::NumberKind kind, std::int64_t amount, std::int32_t size) final;
    /// SetShadowType with None.
    void SetShadowNone() override;
    /// The friend or enemy colour of GameColor for the group.
    void SetCampColor(std::int32_t group) final;
    void SetShadowType(std::int32_t type) final;
    /// SetName with the current language's text of the id.
    void SetLanguageName(const std::string& lanId) final;

    /// Millimetres to world units; per mille to a float; a direction to length 1.
    static Engine::Vector3 ToWorld(const VInt3& v);
    static Engine::Vector3 ToDirection(const VInt3& v);
    static float PerMille(std::int64_t v) { return static_cast<float>(v) / 1000.0f; }

protected:
    /// Expires with this render object: load completions hold it to tell whether they may still run.
    std::weak_ptr<int> LifeToken() const { return m_Life; }
    /// Moves `transform` under the parent's transform, or its descendant at `path` (the top level for no
    /// parent); a missing descendant leaves it where it is.
    static void Reparent(Engine::Transform* transform, Engine::GameObject* parent, const std::string& path,
                         bool worldPositionStays);
    std::string m_ABName;
    std::string m_AssetName;
    /// Honoured by the loads of the classes that move themselves; the base load ignores it.
    bool m_FullPath = false;
    ABRequestPtr m_ABId;
    /// The model was instantiated by this render object; only then is it destroyed with it.
    bool m_bABRes = false;
    bool m_Destroy = false;
    bool m_LoadEnded = false;
    std::string m_Name;
    BattleDll::emEntityType m_EntityType{};
    std::string m_GameObjectName = "UObject";
    std::string m_GameObjectPrefabName = "UObject";
    std::vector<std::function<void()>> m_LoadedCalls;
    LoadedCall m_UserLoadedCall;
    bool m_Active = true;
    Engine::WeakRef<Engine::GameObject> m_EngineObject;
    int32_t m_Id = 0;
    bool m_RenderSelfPositon = false;

private:
    /// Lets a load completion tell whether this render object still exists.
    std::shared_ptr<int> m_Life = std::make_shared<int>(0);
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UResource, "GameDll.UResource");
TM_HOTFIX_TYPE_NAME(GameDll::MoveType, "GameDll.MoveType");
TM_HOTFIX_TYPE_NAME(GameDll::HpTextType, "GameDll.HpTextType");
