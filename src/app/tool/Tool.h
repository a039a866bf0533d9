#pragma once
/// The presentation side's static toolbox: tolerant float and vector comparison, list parsing of table cells,
/// unit conversions, coordinate conversions between world, screen and UI, ray casts, UI hit tests, small
/// operations on scene objects, and debug aids.
#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "app/hotfix/Variant.h"
#include "app/tool/GameLayer.h"
#include "fixmath/VInt3.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Ray.h"
#include "platform/ui/EventSystem.h"

namespace Engine {
class Camera;
class Canvas;
class CanvasScaler;
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace GameDll {

class Tool {
public:
    /// Argument of bezierat: the four control values and the curve parameter.
    struct bezieratParam {
        float a = 0;
        float b = 0;
        float c = 0;
        float d = 0;
        float t = 0;
    };

    /// Held for the module; the core neither sets nor raises it.
    static std::function<void(float)> s_UpdateOnceFrame;
    /// Tolerance of every equality test.
    static constexpr float m_fToleranceValues = 0.001f;
    /// The all-zero GUID.
    static constexpr std::array<uint8_t, 16> NullGuid{};
    /// A shared text builder for the module.
    static std::string StringBuilder;
    static constexpr float FMaxValue = 10000.0f;
    /// Cache of GetEventSystem.
    static Engine::WeakRef<Engine::EventSystem> s_EventSystem;
    /// Cache of GetCanvasScaler.
    static Engine::WeakRef<Engine::CanvasScaler> s_CanvasScaler;

    /// True when |a - b| <= 0.001, allowing one unit in the last place of the larger operand.
    static bool IsEqual(float a, float b);
    /// True when |a| <= 0.001.
    static bool IsEqualZero(float a);
    /// x, y and z equal by the float form.
    static bool IsEqual(Engine::Vector3 a, Engine::Vector3 b);
    /// All three components zero by the float form.
    static bool IsEqualZero(Engine::Vector3 a);
    /// Squared length of a - b.
    static float GetDistanceSqr(Engine::Vector3 a, Engine::Vector3 b);
    /// Squared distance at most dis x dis.
    static bool NoGreaterThan(Engine::Vector3 p0, Engine::Vector3 p1, float dis);
    /// The distance minus both bounds, never below 0.
    static float DistanceWithBound(Engine::Vector3 pt1, float fBound1, Engine::Vector3 pt2, float fBound2);
    /// (10000, 10000, 10000).
    static Engine::Vector3 GetMaxVector3();

    /// One int per '+'-separated item; a bad item logs "字符串转int出错！" and leaves 0. None for "".
    static std::optional<std::vector<int32_t>> splitStringToIntArray(std::string_view src, char sign = '+');
    /// Clears iDatas and appends the items up to the first one that is not an int32; false only for "".
    static bool ParseInts(std::vector<int32_t>& iDatas, std::string_view str, char spliter = ';');
    /// New list of the valid prefix; none for "".
    static std::optional<std::vector<int32_t>> ParseInts(std::string_view str, char spliter = ';');
    /// Same as ParseInts with int64 items.
    static bool ParseLongs(std::vector<int64_t>& iDatas, std::string_view str, char spliter = ';');
    /// Same as ParseInts with int64 items.
    static std::optional<std::vector<int64_t>> ParseLongs(std::string_view str, char spliter = ';');
    /// Clears iDatas and appends every item, empty ones included; false for "".
    static bool ParseStrings(std::vector<std::string>& iDatas, std::string_view str, char spliter = ';');
    /// The valid prefix of float items; a bad item (an empty text too) logs an error.
    static std::vector<float> ParseFloats(std::string_view str, char spliter = ';');

    /// ParseFloats; exactly three values give (x, y, z), any other count the zero vector.
    static Engine::Vector3 ParseVector3(std::string_view str, char spliter = ';');

    /// x, y, z as little-endian single-precision floats.
    static Engine::Vector3 ReadVector3(std::istream& reader);
    /// x, y, z, w as little-endian single-precision floats.
    static Engine::Quaternion ReadQuaternion(std::istream& reader);

    /// cm x 0.01.
    static float ConvertCM2M(int32_t cm);
    /// Milliseconds to seconds.
    static float ConvertMM2Second(int32_t mm);
    /// num x jindu.
    static float Convert2Float(int32_t num, float jindu = 0.001f);
    /// value x jindu, truncated toward zero.
    static int32_t Convert2Int(float value, int32_t jindu = 1000);
    /// Each component by Convert2Float.
    static Engine::Vector3 Convert2Vector3(int32_t x, int32_t y, int32_t z, float jindu = 0.001f);
    /// Each component x 1000 in single precision, truncated toward zero.
    static VInt3 Convert2VInt3(Engine::Vector3 vec);
    /// num rounded to pointCount decimals (ties to even) in its general text.
    static std::string ConvertFloatString(float num, int32_t pointCount = 2);

    /// The cubic Bezier value at t.
    static float bezierat(const bezieratParam& param);
    /// point turned about pivot by Euler angles in degrees.
    static Engine::Vector3 RotatePointAroundPivot(Engine::Vector3 point, Engine::Vector3 pivot,
                                                  Engine::Vector3 euler);
    /// (h, 0, v) turned about the vertical axis by euler_y degrees.
    static Engine::Vector3 ConvertToRelatedCoord(float euler_y, float h, float v);

    /// The camera's screen position of the world point, depth dropped.
    static Engine::Vector2 WorldToScreenPoint(Engine::Vector3 worldPos, const Engine::Camera* worldCamera);
    /// Local point inside uiParent of the screen point seen through uiCamera; zero when that fails.
    static Engine::Vector2 ScreenPointToCanvas(const Engine::RectTransform* uiParent,
                                               Engine::Vector2 screenPos, const Engine::Camera* uiCamera);
    /// Screen position of the rectangle's world position seen through uiCamera.
    static Engine::Vector2 CanvasToScreenPoint(const Engine::RectTransform* ui,
                                               const Engine::Camera* uiCamera);
    /// WorldToScreenPoint with the world camera, then ScreenPointToCanvas with the UI camera.
    static Engine::Vector2 WorldToCanvasPoint(const Engine::RectTransform* uiParent, Engine::Vector3 worldPos,
                                              const Engine::Camera* worldCamera,
                                              const Engine::Camera* uiCamera);
    /// The world point distFromCamera in front of the camera under the screen point.
    static Engine::Vector3 ScreenToWorldPoint(Engine::Vector2 screenPos, float distFromCamera,
                                              const Engine::Camera* worldCamera);
    /// The camera's ray through the screen point.
    static Engine::Ray ScreenPointToRay(Engine::Vector3 screenPos, const Engine::Camera* camera);
    /// ZEL::TransformTool::ScreenPointToLocalPointInRectangle: its kept result on success, else zero.
    static Engine::Vector2 ScreenPointToUIPoint(const Engine::RectTransform* tran,
                                                Engine::Vector2 screenPoint, const Engine::Camera* cam);

    /// Every hit of the camera ray on the default layers, nearest first.
    static std::vector<Engine::RaycastHit> ScreenHitWorldObjs(Engine::Vector3 screenPos,
                                                              const Engine::Camera* worldCamera);
    /// Every hit on the layers of mask, nearest first.
    static std::vector<Engine::RaycastHit> ScreenHitWorldObjs(Engine::Vector3 screenPos,
                                                              const Engine::Camera* worldCamera,
                                                              int32_t mask);
    /// Sorts by ascending distance; hits at the same distance keep their ray-cast order.
    static void SortHits(std::vector<Engine::RaycastHit>& hits);
    /// Point of the nearest hit on mask; the zero vector on a miss.
    static Engine::Vector3 ScreenHitWorldPos(Engine::Vector3 screenPos, const Engine::Camera* worldCamera,
                                             int32_t mask);
    /// The nearest hit on mask; an empty record on a miss.
    static Engine::RaycastHit MouseHitWorldObj(Engine::Vector3 screenPos, const Engine::Camera* worldCamera,
                                               int32_t mask);

    /// IsPointerOverGameObject at (x, y); mask and z do not filter.
    static bool IsHitUI(Engine::Vector3 screenPos, int32_t mask = kUILayerMask);
    /// True when at least one UI element is under the screen point.
    static bool IsPointerOverGameObject(Engine::Vector2 screenPosition);
    /// The same at the current mouse position.
    static bool IsPointerOverGameObject();
    /// True when obj itself is among the UI elements under (screen_x, screen_y).
    static bool IsPointerOverGameObject(float screen_x, float screen_y, const Engine::GameObject* obj);
    /// Every UI ray-cast result under the point, in the event system's order.
    static std::vector<Engine::RaycastResult> GetPointerOverUIGameObjects(Engine::Vector2 screenPosition);
    /// Only the canvas's own graphic ray caster is asked.
    bool IsPointerOverGameObject(const Engine::Canvas* canvas, Engine::Vector2 screenPosition) const;
    /// The event system of "GlobalUI/EventSystem", cached once found.
    static Engine::EventSystem* GetEventSystem();
    /// The canvas scaler of "GlobalUI/GlobalCanvas", cached once found.
    static Engine::CanvasScaler* GetCanvasScaler();

    /// The layer on parent and every descendant.
    static void SetLayerWithChild(Engine::GameObject* parent, int32_t layer);
    static void SetLayerWithChild(Engine::GameObject* parent, GameLayer layer);
    /// The layer named name on the object and every descendant, depth first.
    static void ChangeLayersRecursively(Engine::Transform* transform, std::string_view name);
    /// Enables or disables every renderer on the object and below, inactive ones included.
    static void SetObjectVisible(Engine::GameObject* object, bool bVisible);
    /// Alpha max(fAlpha, 0) on the main colour of every material of those renderers.
    static void SetObjectAlpha(Engine::GameObject* object, float fAlpha);
    /// Depth-first pre-order search by exact name, parent itself first.
    static Engine::Transform* FindTransform(Engine::Transform* parent, std::string_view name);
    /// Height of the capsule collider, 0 without one.
    static float GetBoundHigh(const Engine::GameObject* object);
    /// Local position zero, rotation identity, scale one.
    static void ResetTransform(Engine::Transform* transform);
    /// A new empty object, put under parent (reset, with the parent's layer) when there is one.
    static Engine::GameObject* AddChild(Engine::GameObject* parent);
    /// A copy of prefab, put under parent like AddChild; null (and an error) without a prefab.
    static Engine::GameObject* AddChild(Engine::GameObject* parent, const Engine::GameObject* prefab);
    /// When both exist: go under parent, reset, parent's layer.
    static void AddChildImp(Engine::GameObject* parent, Engine::GameObject* go);
    /// Scene-wide look-up by name or path without a parent; else the descendant at the relative path.
    static Engine::GameObject* GetGameObject(Engine::GameObject* parent, std::string_view name);
    /// True when _parent is among the first 50 ancestors of _child.
    static bool IsParent(const Engine::GameObject* _parent, const Engine::GameObject* _child);

    /// File name without directory and without its last extension: "ui/hero_01.jpg" gives "hero_01".
    static std::string GetAssetName(std::string_view abName);

    /// Assertion: when bError is false logs "Check Error:" + message ("Check Error" for an empty message,
    /// "Check Error:" for an absent one).
    static void Check(bool bError, const std::optional<std::string>& message = std::string());
    /// The message at information level.
    static void AIDebug(std::string_view message);
    /// Debug hook: "Core2GameDllCmd" passes data (a text) to DebugHelper::Core2GameDllCmd; other names do
    /// nothing. Always null; throws std::invalid_argument when that data is not a text.
    static Variant OnCore2GameDll(const std::string& func, const Variant& data = {});
    /// Editor drawing of a horizontal circle: a wire sphere flattened by (1, 0.01, 1).
    static void DrawCircle(Engine::Vector3 position, float radius, Engine::Color color);
    /// Editor drawing of a wire cube of edge size.
    static void DrawWireCube(Engine::Vector3 position, float size, Engine::Color color);
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::Tool, "GameDll.Tool");
