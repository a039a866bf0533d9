#pragma once
/// The script facade: static operations through which the hot-update module (and some compiled code)
/// sets texts, moves and queries scene objects, hooks UI events, fills UI lists, reads files, runs
/// counters and reaches the platform's ad and analytics services; and the facade's static state.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/event/RenderEvent.h"
#include "app/facade/FacadeLinks.h"
#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "platform/core/Object.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

class BeanBase;
class VariantDictionary;

namespace Engine {
class Button;
class RecyclingListView;
class Camera;
class Collider;
class Component;
class Dropdown;
class GameObject;
class Graphic;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class Transform;
namespace Sdk {
class RewardedAd;
}
}  // namespace Engine

namespace BattleDll {
class Entity;
class IRenderObject;
}  // namespace BattleDll

namespace GameDll {
class RenderEff;
}  // namespace GameDll

namespace UiKit {
class UIArray;
class UIDraggableLimit;
}  // namespace UiKit

class RenderAPI {
public:
    /// Sound id that stands for "the global sound id of this widget kind".
    static constexpr int32_t kGlobalSoundId = INT32_MIN;
    /// Tag of each ad network in the reward callback.
    static constexpr const char* kRewardedNetworkTag = "adsa";
    static constexpr const char* kPlacementNetworkTag = "adsb";
    /// Reward callback: network tag, ad unit or placement id, the caller's request id, result code.
    using RewardCallback =
        std::function<void(const std::string& tag, const std::string& adId, int32_t id, int32_t result)>;

    /// Camera height below which nearby own-group numbers are shown.
    static inline float HighNoHurtNumber = 5.0f;
    /// Distance from the camera's view point within which they are shown.
    static inline float DistNoHurtNumber = 10.0f;
    /// The process's callback table (GameDll::GRenderEvent of app/event/RenderEvent.h, the same object).
    static inline std::shared_ptr<GameDll::RenderEvent>& GRenderEvent = GameDll::GRenderEvent;
    /// Language version last given to InitLanguage.
    static inline int32_t m_LanguageVer = 0;
    /// Workspace name; no core code stores one.
    static inline std::optional<std::string> m_WorkSpaceName;
    static inline int32_t m_GlobalSoundId_ButtonClick = 0;
    static inline int32_t m_GlobalSoundId_ToggleChanged = 0;
    static inline int32_t m_GlobalSoundId_DrapDownChanged = 0;
    /// The UI camera stored by SetUICamera.
    static inline Engine::WeakRef<Engine::Camera> m_UICamera;
    /// The first network's rewarded ad currently loaded or loading; replaced after every close.
    static inline std::shared_ptr<Engine::Sdk::RewardedAd> rewardedAd;

    // Texts.
    /// Stores the version, loads the language lanName and installs GetTextByLanId as the text widgets' hook.
    static void InitLanguage(int32_t languageVer, const std::string& lanName);
    static int32_t VerLan();
    /// Current language code.
    static std::string GetLanNameShort();
    /// Text of the language id in the current language (the id and "." when it has none).
    static std::string GetTextByLanId(const std::string& lanId);
    /// The text, formatted with the parameters' texts whenever param is present (even when empty).
    static std::string GetTextByLanId(const std::string& lanId,
                                      const std::optional<std::vector<std::string>>& param);
    /// SetText with the text of lanId, formatted only when param has at least one element.
    static void SetTextLan(Engine::Text* txt, const std::string& lanId,
                           const std::vector<std::string>& param);
    static void SetTextLan(Engine::InputField* txt, const std::string& lanId,
                           const std::vector<std::string>& param);
    /// Every backslash + n replaced by a line break.
    static std::string ConvertMultiLineText(std::string_view oldText);
    /// Sets the widget's text (line breaks replaced for a ZUIText that asks for it); error "SetText txt nil".
    static void SetText(Engine::Text* txt, const std::string& str);
    static void SetText(Engine::InputField* txt, const std::string& str);
    /// The widget's text; "" and the error "SetText txt nil" for an absent widget.
    static std::string GetText(const Engine::Text* txt);
    static std::string GetText(const Engine::InputField* txt);

    // Absence and activity.
    /// True for an empty or destroyed component, or one whose object is empty or destroyed.
    static bool IsNull(const Engine::Component* com);
    static bool IsNull(const Engine::GameObject* com);
    static void SetActive(Engine::GameObject* com, bool active);
    static void SetActive(Engine::Component* com, bool active);
    static void SetActiveIfNeed(Engine::GameObject* com, bool active);
    /// The object's own active flag; false when absent.
    static bool GetActive(const Engine::GameObject* com);
    static bool GetActive(const Engine::Component* com);

    // Transforms (world values unless named local).
    static void SetPosition(Engine::Component* com, Engine::Vector3 pos);
    static void SetPositionByOffset(Engine::Component* com, float dx, float dy, float dz);
    static Engine::Vector3 GetPosition(const Engine::Component* com);
    static void SetLocalPosition(Engine::Component* com, Engine::Vector3 pos);
    static Engine::Vector3 GetLocalPosition(const Engine::Component* com);
    static void SetScale(Engine::Component* com, Engine::Vector3 scale);
    /// (1, 1, 1) when absent.
    static Engine::Vector3 GetScale(const Engine::Component* com);
    static void SetEulaRotation(Engine::Component* com, Engine::Vector3 rotation);
    static Engine::Vector3 GetEulaRotation(const Engine::Component* com);
    static void SetLocalEulaRotation(Engine::Component* com, Engine::Vector3 rotation);
    static Engine::Vector3 GetLocalEulaRotation(const Engine::Component* com);
    /// Local scale one; then local or world Euler angles and position zero.
    static void ResetTransform(Engine::Component* com, bool resetLocal);
    static void SetParent(Engine::Component* child, Engine::Transform* parent, bool worldPositionStays);
    static Engine::Transform* GetParent(const Engine::Component* child);
    /// A copy of src placed under src's parent with src's local position, rotation and scale.
    static Engine::GameObject* Instantiate(const Engine::GameObject* src);
    /// A plain engine copy of src (a component copies its whole object and returns the copy's match).
    static Engine::Object* Instantiate(const Engine::Object* src);

    // Components (type descriptors are registered component type names; paths are relative child paths).
    static Engine::Component* GetComponent(const Engine::Component* com, std::string_view _type,
                                           std::string_view path = {});
    static Engine::Component* GetComponent(const Engine::GameObject* com, std::string_view _type,
                                           std::string_view path = {});
    static Engine::Transform* GetTransform(const Engine::Component* com, std::string_view path = {});
    static Engine::Transform* GetTransform(const Engine::GameObject* com, std::string_view path = {});
    static Engine::Image* GetImage(const Engine::Component* com, std::string_view path = {});
    static Engine::Text* GetText(const Engine::Component* com, std::string_view path);
    static Engine::Button* GetButton(const Engine::Component* com, std::string_view path = {});
    /// The recycling list view on the component's object, or on the object `GetTransform` finds by path.
    static Engine::RecyclingListView* GetList(const Engine::Component* com, std::string_view path = {});
    static Engine::Component* AddComponent(Engine::GameObject* addTo, const std::string& addType);
    static Engine::Component* AddComponent(Engine::Component* addTo, const std::string& addType);
    static Engine::Component* GetOrAddComponent(Engine::GameObject* addTo, const std::string& addType);
    static Engine::Component* GetOrAddComponent(Engine::Component* addTo, const std::string& addType);

    // UI layout and look.
    static void SetRect(Engine::Component* com, Engine::Vector2 center, Engine::Vector2 size);
    static void SetRect(Engine::RectTransform* com, Engine::Vector2 center, Engine::Vector2 size);
    static void SetGray(Engine::Component* com, bool gray, bool withChildren);
    static void SetGray(Engine::Graphic* graphic, bool gray);
    /// Shows count items: the container's first children are activated and listed, the rest deactivated,
    /// and template clones make up the missing ones. The list widget is required (error when absent).
    static void UIArrayCopy(UiKit::UIArray* array, int32_t count);
    /// Item index (activated), or one new template clone appended when index is past the end. Null and an
    /// error for an absent widget or a negative index.
    static Engine::Component* UIArrayGetOrAdd(UiKit::UIArray* array, int32_t index);

    // UI events: hooking replaces the widget's listeners with the facade's one.
    static void AddButtonClick(Engine::Button* com, std::function<void()> call,
                               int32_t soundId = kGlobalSoundId);
    static void AddToggleChanged(Engine::Toggle* com, std::function<void(int32_t, bool)> call, int32_t index,
                                 int32_t soundId = kGlobalSoundId);
    static void AddSliderChanged(Engine::Slider* com, std::function<void(float)> call);
    static void AddScrollbarChanged(Engine::ScrollRect* com, std::function<void(float, float)> call);
    static void AddDrapDownChanged(Engine::Dropdown* com, std::function<void(int32_t)> call,
                                   int32_t soundId = kGlobalSoundId);
    static void AddInputFieldChanged(Engine::InputField* com, std::function<void(std::string)> call);
    static void AddInputFieldSubmit(Engine::InputField* com, std::function<void(std::string)> call);
    static void AddDragEvent(UiKit::UIDraggableLimit* com, std::function<void(float, float)> beginCall,
                             std::function<void(float, float)> draggingCall,
                             std::function<void(float, float)> endCall);
    static void SetUICamera(Engine::Camera* cam);
    static Engine::Camera* GetUICamera();
    static std::string GetWorkSpaceName();

    // Module calls and windows, through the one Main.
    /// The named call into the module; null when Main is not running.
    static Variant CallGameDllFunction(const std::string& func, const VariantArray& data);
    static Variant OpenWindow(const std::string& classEnum, const Variant& parentName,
                              const VariantArray& param);
    static void CloseWindow(const std::string& classEnum);
    static void CloseWindow(const Variant& winClass);

    // Table rows.
    static int32_t GetDataBeanIntId(const BeanBase* bean);
    static int64_t GetDataBeanLongId(const BeanBase* bean);
    static std::string GetDataBeanStringId(const BeanBase* bean);

    // Lists of values the module cannot type.
    static int32_t GetListCount(const VariantArray& list);
    /// Throws std::out_of_range for an index outside the list.
    static Variant GetListItem(const VariantArray& list, int32_t index);
    static void ClearListItem(VariantArray& list);
    /// Appends item; the same list, for chaining.
    static VariantArray& AddListItem(VariantArray& list, const Variant& item);
    /// Appends every element of srcList in order; an absent srcList changes nothing.
    static VariantArray& AddListItemRange(VariantArray& destList, const VariantArray* srcList);
    /// In-place exchange sort: for each i, each later j whose comparison (element i, element j) is above 0
    /// swaps them. Fewer than two elements or no comparison: unchanged.
    static void ListItemSort(VariantArray& list,
                             const std::function<int32_t(const Variant&, const Variant&)>& compareFunc);

    // Dictionaries of values the module cannot type (insertion-ordered; keys are scalars). Each throws
    // std::invalid_argument for an absent dictionary.
    static int32_t DicGetCount(const VariantDictionary* dic);
    /// Calls call with each key and value in order; stops at the first call that returns false.
    static void DicForeach(const VariantDictionary* dic,
                           const std::function<bool(const Variant&, const Variant&)>& call);
    /// Throws std::invalid_argument for a key already present or one that is not a scalar.
    static void DicAdd(VariantDictionary* dic, const Variant& key, const Variant& value);
    static void DicRemove(VariantDictionary* dic, const Variant& key);
    /// The value, or none when the key is absent.
    static Variant DicGetValue(const VariantDictionary* dic, const Variant& key);
    static bool DicContainsKey(const VariantDictionary* dic, const Variant& key);

    // Enumerations and files.
    /// All values of the enumeration named enumType, in declaration order.
    static std::vector<int64_t> GetEnumValues(std::string_view enumType);
    /// The member name of value; none when no member has it.
    static std::optional<std::string> GetEnumString(std::string_view enumType, int64_t value);
    /// The file's lines; none after an error line when it cannot be read.
    static std::optional<std::vector<std::optional<std::string>>> ReadTxtFile(
        const std::string& fileFullName);

    // Battle presentation helpers.
    /// Each component x 1000 in single precision, truncated toward zero.
    static VInt3 Vec2VInt(Engine::Vector3 pos);
    /// A navigation-mesh point near pos within size / 1000 units (the campaign's free place around a
    /// building), converted with Vec2VInt; (0, 0, 0) when 30 draws find none or there is no mesh.
    static VInt3 GetBuildingAroundPosition(Engine::Vector3 pos, int32_t size);
    /// The point of the collider's bounding box closest to startPos; endPos without a collider.
    static Engine::Vector3 GetColliderHit(Engine::Vector3 startPos, Engine::Vector3 endPos,
                                          const Engine::Collider* collider);
    /// A new list of the markers sorted ascending by m_MapConfigId; equal ids keep their order.
    template <class Marker>
    static std::vector<Marker*> SortMapConfigId(const std::vector<Marker*>& markers);

    // Battle entities and effects on their models.
    /// Whether a floating number at value is shown: always for a critical hit or when the attacker or the
    /// defender is the locally controlled unit; otherwise while the battle camera is low (below
    /// HighNoHurtNumber) and near (below DistNoHurtNumber) and the group is the local player's.
    static bool IsNeedShowNumber(Engine::Vector3 value, int32_t group, int32_t entId, int32_t defenderId,
                                 bool baoji);
    /// An effect of the row shown on the render object's model in local space at its origin; with autoPool
    /// the pool takes it back once the row's duration has passed in real time. None (and no effect taken)
    /// while the model is not loaded. The simulation passes its units' render objects as they are.
    static GameDll::RenderEff* PlayEntityEff(BattleDll::IRenderObject* render, int32_t effCfgId,
                                             bool autoPool);
    /// The entity behind the agent on go or its nearest ancestor that has one; none without an agent.
    static BattleDll::Entity* GetEntityByAgent(Engine::GameObject* go);
    /// The entity whose model carries the agent: by its id when set, else the first creature whose render
    /// object's agent it is. A component that is not an agent is an error and none.
    static BattleDll::Entity* GetEntityByAgent(Engine::Component* agent);
    /// Plays a state on a model: through its mixer with the clips its animation slot lists (the end state
    /// chained when it ends), else by cross-fading its animators, else its legacy animation players.
    static void PlayAnimation(Engine::GameObject* obj, const std::string& aniName, float fadeTime,
                              const std::string& endAniName);
    /// The click sound of a hooked widget: a captured soundId of kGlobalSoundId becomes globalSoundId once
    /// and for good, then that sound plays flat in no mute group.
    static void PlayHookedSound(int32_t& soundId, int32_t globalSoundId);

    // Links to the layers above the facade (FacadeLinks.h); an empty link switches that part off.
    static void SetModuleLink(std::shared_ptr<GameDll::IModuleLink> link);
    /// Gives the widget kit the facade's listener hooks (the integer slider wires its controls with them).
    static void InstallWidgetHooks();
    static void SetBattleViewLink(std::shared_ptr<GameDll::IBattleViewLink> link);

    // Counters.
    /// Stores the persistent preference "start_back_download" = 1.
    static void StartBackDownload();
    static int64_t AddCounter(int32_t intervalMMSec, int32_t count, std::function<void()> perCall);
    static void RemoveCounter(int64_t id);

    // Platform queries and render-pipeline settings.
    static bool IsAndroid() { return true; }
    static bool IsEditor() { return false; }
    /// Accepted and ignored.
    static void SetURP(const std::string& urpName, const std::function<void()>& call);
    static void SetCameraURPType(Engine::Camera* cam, int32_t type_0_base_1_overlay);
    static void AddCameraStack(Engine::Camera* baseCamera, Engine::Camera* addCamera);

    // Ads and analytics.
    static void InitAds(const std::string& gameId, bool isTest, const std::string& rewardedAdUnitId);
    static void ShowJumpableAds(const std::string& adId);
    static void ShowRewardedAds(const std::string& placementId, const std::string& rewardedAdUnitId,
                                int32_t id, RewardCallback callback);
    static void InitTongJiSdk(const std::string& key, const std::string& channel);
    static void trackRichEvent(const std::string& evtName, const std::map<std::string, std::string>* datas);
    static void trackEvent(const std::string& evtName, const std::optional<std::string>& data);

private:
    static inline std::shared_ptr<GameDll::IModuleLink> s_ModuleLink;
    static inline std::shared_ptr<GameDll::IBattleViewLink> s_BattleViewLink;
    /// The battle view link; logs which operation found none.
    static GameDll::IBattleViewLink* BattleView(const char* operation);

    static bool ShowRewardedAdOfFirstNetwork(const std::string& adUnitId, int32_t id,
                                             RewardCallback callback);
    static std::shared_ptr<Engine::Sdk::RewardedAd> LoadRewardedAd(const std::string& adUnitId);
};

template <class Marker>
std::vector<Marker*> RenderAPI::SortMapConfigId(const std::vector<Marker*>& markers) {
    std::vector<Marker*> sorted(markers);
    // The waypoint builder of the lock-step battle reads this order: ties must come out the same everywhere.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Marker* a, const Marker* b) { return a->m_MapConfigId < b->m_MapConfigId; });
    return sorted;
}

TM_HOTFIX_TYPE_NAME(RenderAPI, "RenderAPI");
