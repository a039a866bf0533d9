/*
 * Exposes the game's helper functions to Lua: text parsing, unit conversion, screen and world
 * picking, scene object changes and transform helpers. Functions whose signatures suit the binder
 * are bound directly; the others go through small wrappers that fill in omitted arguments, turn
 * failures into nil or flatten engine structures into lists. Where one Lua name covers several C++
 * overloads, a combinator looks at the arguments of each call and forwards them to one of the
 * bound forms. Register at the end ties it all together and must run before the module uses these
 * names.
 */
#include "app/bindings/ToolBindings.h"

#include "app/bindings/Binder.h"
#include "app/tool/GameLayer.h"
#include "app/tool/Tool.h"
#include "app/tool/TransformTool.h"
#include "app/util/PluginsTool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace {
using Binding::ArgumentAt;
using Binding::Bind;
using Binding::BindEither;
using Binding::Overload;
using GameDll::Tool;
using Script::RegisterFunction;

/// A separator: the first character of the text the module gave, or the operation's default.
char Separator(const std::optional<std::string>& text, char fallback) {
    // Absent and empty text both give the fallback. Only the first byte counts: "||" separates on
    // '|', and a character of several bytes in UTF-8 would be cut to its first.
    return text && !text->empty() ? (*text)[0] : fallback;
}

/// The integers, or nil when an item is not one.
Variant ParseInts(const std::string& str, const std::optional<std::string>& spliter) {
    // The result is tested before it is dereferenced, so the module can tell a failed parse (nil)
    // from a list.
    const auto values = Tool::ParseInts(str, Separator(spliter, ';'));
    return values ? HotFix::ToVariant(*values) : Variant{};
}
// An omitted digit count becomes 2; an explicit 0 is kept, since value_or looks at presence and
// not at the value.
std::string ConvertFloatString(float num, const std::optional<int32_t>& pointCount) {
    return Tool::ConvertFloatString(num, pointCount.value_or(2));
}
// Falls back to '+', unlike the Parse functions around it, which fall back to ';'. Text such as
// "1+2" therefore needs no second argument here but does in ParseInts.
Variant SplitStringToIntArray(const std::string& src, const std::optional<std::string>& sign) {
    const auto values = Tool::splitStringToIntArray(src, Separator(sign, '+'));
    return values ? HotFix::ToVariant(*values) : Variant{};
}
// Follows ParseInts for 64-bit items, with nil for a failed parse.
Variant ParseLongs(const std::string& str, const std::optional<std::string>& spliter) {
    const auto values = Tool::ParseLongs(str, Separator(spliter, ';'));
    return values ? HotFix::ToVariant(*values) : Variant{};
}
/// The items, or nil when one is not text.
Variant ParseStrings(const std::string& str, const std::optional<std::string>& spliter) {
    std::vector<std::string> items;
    // The items are filled through the out parameter and converted only when the call reports
    // success; after a failure whatever was collected is dropped.
    return Tool::ParseStrings(items, str, Separator(spliter, ';')) ? HotFix::ToVariant(items) : Variant{};
}
// Has no nil result, unlike the integer and string parsers: the list the tool returns is passed on
// as it is.
std::vector<float> ParseFloats(const std::string& str, const std::optional<std::string>& spliter) {
    return Tool::ParseFloats(str, Separator(spliter, ';'));
}
Engine::Vector3 ParseVector3(const std::string& str, const std::optional<std::string>& spliter) {
    return Tool::ParseVector3(str, Separator(spliter, ';'));
}
// The default factor of 0.001 is the counterpart of Convert2Int's default of 1000, so the two must
// be changed together to keep the default units matching.
float Convert2Float(int32_t num, const std::optional<float>& jindu) {
    return Tool::Convert2Float(num, jindu.value_or(0.001f));
}
int32_t Convert2Int(float value, const std::optional<int32_t>& jindu) {
    return Tool::Convert2Int(value, jindu.value_or(1000));
}
// One factor serves all three components, with the same default as Convert2Float.
Engine::Vector3 Convert2Vector3(int32_t x, int32_t y, int32_t z, const std::optional<float>& jindu) {
    return Tool::Convert2Vector3(x, y, z, jindu.value_or(0.001f));
}
/// The fixed-point components in millimetres.
std::vector<int32_t> Convert2VInt3(Engine::Vector3 vec) {
    // Gives the {x, y, z} integer list that the VInt3 parameters of the simulation bindings
    // accept, so the result can be handed straight to the geometry tests.
    const VInt3 value = Tool::Convert2VInt3(vec);
    return {value.x, value.y, value.z};
}
// An omitted mask means the UI layers. A mask of 0 counts as given and is passed on as 0.
bool IsHitUI(Engine::Vector3 screenPos, const std::optional<int32_t>& mask) {
    return Tool::IsHitUI(screenPos, mask.value_or(GameDll::kUILayerMask));
}
// An omitted message reaches the tool as an empty string.
void Check(bool bError, const std::optional<std::string>& message) {
    Tool::Check(bError, message.value_or(std::string()));
}
Variant OnCore2GameDll(const std::string& func, const Variant& data) {
    return Tool::OnCore2GameDll(func, data);
}

/// One physics hit as the module reads it: {point, normal, distance, collider}.
Variant HitOf(const Engine::RaycastHit& hit) {
    // The module reads the fields by position, so their order is part of the contract: in Lua,
    // point is 1, normal 2, distance 3 and collider 4. A new field belongs at the end.
    return Variant(VariantArray{HotFix::ToVariant(hit.point), HotFix::ToVariant(hit.normal),
                                Variant(hit.distance), HotFix::ToVariant(hit.collider)});
}
// Keeps the order of the hits; no hits give an empty list, not nil.
VariantArray HitsOf(const std::vector<Engine::RaycastHit>& hits) {
    VariantArray list;
    for (const Engine::RaycastHit& hit : hits) list.push_back(HitOf(hit));
    return list;
}
VariantArray ScreenHitWorldObjs(Engine::Vector3 screenPos, const Engine::Camera* worldCamera,
                                const std::optional<int32_t>& mask) {
    // Without a mask the shorter overload is called, which leaves the choice of layers to the tool
    // instead of repeating a default here.
    return HitsOf(mask ? Tool::ScreenHitWorldObjs(screenPos, worldCamera, *mask)
                       : Tool::ScreenHitWorldObjs(screenPos, worldCamera));
}
// The mask is required here, unlike in ScreenHitWorldObjs. The record is built from whatever hit
// the tool returns, so this wrapper never gives nil.
Variant MouseHitWorldObj(Engine::Vector3 screenPos, const Engine::Camera* worldCamera, int32_t mask) {
    return HitOf(Tool::MouseHitWorldObj(screenPos, worldCamera, mask));
}
/// The UI objects under the point, in the event system's order.
std::vector<Engine::GameObject*> GetPointerOverUIGameObjects(Engine::Vector2 screenPosition) {
    // Only the object of each result is kept. The pointers do not own the objects.
    std::vector<Engine::GameObject*> objects;
    for (const Engine::RaycastResult& result : Tool::GetPointerOverUIGameObjects(screenPosition))
        objects.push_back(result.gameObject);
    return objects;
}
// Gives the form without arguments a name of its own, so that Bind can take its address without
// choosing among the overloads.
bool IsPointerOverAnyGameObject() {
    return Tool::IsPointerOverGameObject();
}
void SetLayerWithChild(Engine::GameObject* parent, int32_t layer) {
    Tool::SetLayerWithChild(parent, layer);
}

/// Of two forms, the one whose argument count the module used.
Script::Operation ByCount(std::size_t count, Script::Operation fewer, Script::Operation more) {
    // The comparison is strict, so count is the largest number of arguments that still goes to the
    // fewer form. With count 1, one argument picks fewer and two pick more. The result is itself
    // an Operation, so calls can be nested to choose among three forms.
    return {[count, fewer = fewer.call, more = more.call](const VariantArray& arguments) {
                return arguments.size() > count ? more(arguments) : fewer(arguments);
            },
            fewer.signature + " | " + more.signature};
}

/// Of two forms, the vector one when the first argument is a list.
Script::Operation ScalarOrVector(Script::Operation scalar, Script::Operation vector) {
    // Only the first argument decides: a vector crosses as a list, so {0, 0, 0} picks the vector
    // form and 0.5 the scalar one. Mixed arguments are not sorted out here but left to the chosen
    // form.
    return {[scalar = scalar.call, vector = vector.call](const VariantArray& arguments) {
                return ArgumentAt(arguments, 0).IsArray() ? vector(arguments) : scalar(arguments);
            },
            scalar.signature + " | " + vector.signature};
}

// Bind takes functions, so the value is wrapped in a getter; it is read anew on each call.
float GetToleranceValues() {
    return Tool::m_fToleranceValues;
}
float GetFMaxValue() {
    return Tool::FMaxValue;
}

/// The local point, or nil when the screen point does not fall on the rectangle's plane.
Variant ScreenPointToLocalPointInRectangle(const Engine::RectTransform* tran, Engine::Vector2 screenPoint,
                                           const Engine::Camera* cam) {
    // The order matters: the conversion leaves its point inside TransformTool, and the getter
    // below, which takes no arguments, reads it from there. Another conversion in between would
    // replace it.
    if (!ZEL::TransformTool::ScreenPointToLocalPointInRectangle(tran, screenPoint, cam))
        return Variant{};
    return HotFix::ToVariant(ZEL::TransformTool::GetScreenPointToLocalPointInRectangleLocalPosition());
}

}  // namespace

// Runs through the operations by topic. The binder reads parameter types from the function
// signatures, so changing a signature in Tool also changes what the module must pass.
void ToolBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    const std::string tool = "GameDll.Tool.";
    // Prefixes the name with "GameDll.Tool." and moves the operation into the registry. It
    // captures locals by reference, so it must not outlive this call.
    auto bind = [&](const char* name, Script::Operation operation) {
        RegisterFunction(state, tool + name, std::move(operation));
    };
    // The name alone is ambiguous between the float and the vector version, so Overload picks each
    // address by its parameter types.
    bind("IsEqual",
         ScalarOrVector(Bind<Overload<float, float>::Of(&Tool::IsEqual)>(domain),
                        Bind<Overload<Engine::Vector3, Engine::Vector3>::Of(&Tool::IsEqual)>(domain)));
    bind("IsEqualZero", ScalarOrVector(Bind<Overload<float>::Of(&Tool::IsEqualZero)>(domain),
                                       Bind<Overload<Engine::Vector3>::Of(&Tool::IsEqualZero)>(domain)));
    bind("GetDistanceSqr", Bind<&Tool::GetDistanceSqr>(domain));
    bind("NoGreaterThan", Bind<&Tool::NoGreaterThan>(domain));
    bind("DistanceWithBound", Bind<&Tool::DistanceWithBound>(domain));
    bind("GetMaxVector3", Bind<&Tool::GetMaxVector3>(domain));

    bind("ParseInts", Bind<&ParseInts>(domain));
    bind("splitStringToIntArray", Bind<&SplitStringToIntArray>(domain));
    bind("ParseLongs", Bind<&ParseLongs>(domain));
    bind("ParseStrings", Bind<&ParseStrings>(domain));
    bind("ParseFloats", Bind<&ParseFloats>(domain));
    bind("ParseVector3", Bind<&ParseVector3>(domain));

    bind("ConvertFloatString", Bind<&ConvertFloatString>(domain));
    bind("GetAssetName", Bind<&Tool::GetAssetName>(domain));
    bind("ConvertCM2M", Bind<&Tool::ConvertCM2M>(domain));
    bind("ConvertMM2Second", Bind<&Tool::ConvertMM2Second>(domain));
    bind("Convert2Float", Bind<&Convert2Float>(domain));
    bind("Convert2Int", Bind<&Convert2Int>(domain));
    bind("Convert2Vector3", Bind<&Convert2Vector3>(domain));
    bind("Convert2VInt3", Bind<&Convert2VInt3>(domain));
    bind("RotatePointAroundPivot", Bind<&Tool::RotatePointAroundPivot>(domain));
    bind("ConvertToRelatedCoord", Bind<&Tool::ConvertToRelatedCoord>(domain));

    bind("WorldToScreenPoint", Bind<&Tool::WorldToScreenPoint>(domain));
    bind("ScreenPointToCanvas", Bind<&Tool::ScreenPointToCanvas>(domain));
    bind("CanvasToScreenPoint", Bind<&Tool::CanvasToScreenPoint>(domain));
    bind("WorldToCanvasPoint", Bind<&Tool::WorldToCanvasPoint>(domain));
    bind("ScreenToWorldPoint", Bind<&Tool::ScreenToWorldPoint>(domain));
    bind("ScreenPointToRay", Bind<&Tool::ScreenPointToRay>(domain));
    bind("ScreenPointToUIPoint", Bind<&Tool::ScreenPointToUIPoint>(domain));
    bind("ScreenHitWorldObjs", Bind<&ScreenHitWorldObjs>(domain));
    bind("ScreenHitWorldPos", Bind<&Tool::ScreenHitWorldPos>(domain));
    bind("MouseHitWorldObj", Bind<&MouseHitWorldObj>(domain));
    bind("IsHitUI", Bind<&IsHitUI>(domain));
    // Nested to cover three forms: no arguments asks about any object, one is taken as a screen
    // point, and two or more go to the form with x, y and an object.
    bind("IsPointerOverGameObject",
         ByCount(
             0, Bind<&IsPointerOverAnyGameObject>(domain),
             ByCount(
                 1, Bind<Overload<Engine::Vector2>::Of(&Tool::IsPointerOverGameObject)>(domain),
                 Bind<Overload<float, float, const Engine::GameObject*>::Of(&Tool::IsPointerOverGameObject)>(
                     domain))));
    bind("GetPointerOverUIGameObjects", Bind<&GetPointerOverUIGameObjects>(domain));
    bind("GetEventSystem", Bind<&Tool::GetEventSystem>(domain));
    bind("GetCanvasScaler", Bind<&Tool::GetCanvasScaler>(domain));

    bind("SetLayerWithChild", Bind<&SetLayerWithChild>(domain));
    bind("ChangeLayersRecursively", Bind<&Tool::ChangeLayersRecursively>(domain));
    bind("SetObjectVisible", Bind<&Tool::SetObjectVisible>(domain));
    bind("SetObjectAlpha", Bind<&Tool::SetObjectAlpha>(domain));
    bind("FindTransform", Bind<&Tool::FindTransform>(domain));
    bind("GetBoundHigh", Bind<&Tool::GetBoundHigh>(domain));
    bind("ResetTransform", Bind<&Tool::ResetTransform>(domain));
    // One argument picks the form with just the parent; a second one picks the form that also
    // takes an object to read from.
    bind(
        "AddChild",
        ByCount(1, Bind<Overload<Engine::GameObject*>::Of(&Tool::AddChild)>(domain),
                Bind<Overload<Engine::GameObject*, const Engine::GameObject*>::Of(&Tool::AddChild)>(domain)));
    bind("AddChildImp", Bind<&Tool::AddChildImp>(domain));
    bind("GetGameObject", Bind<&Tool::GetGameObject>(domain));
    bind("IsParent", Bind<&Tool::IsParent>(domain));

    bind("get_m_fToleranceValues", Bind<&GetToleranceValues>(domain));
    bind("get_FMaxValue", Bind<&GetFMaxValue>(domain));

    // These names lie outside "GameDll.Tool.", so they are registered directly and not through the
    // bind helper.
    const std::string transformTool = "ZEL.TransformTool.";
    RegisterFunction(state, transformTool + "ScreenPointToLocalPointInRectangle",
                     Bind<&ScreenPointToLocalPointInRectangle>(domain));
    // Returns the point left by the latest conversion, including one made through
    // ScreenPointToLocalPointInRectangle above, which already returns it to the module on success.
    RegisterFunction(state, transformTool + "GetScreenPointToLocalPointInRectangleLocalPosition",
                     Bind<&ZEL::TransformTool::GetScreenPointToLocalPointInRectangleLocalPosition>(domain));
    RegisterFunction(state, transformTool + "WorldToScreenPoint",
                     Bind<&ZEL::TransformTool::WorldToScreenPoint>(domain));
    RegisterFunction(state, transformTool + "ScreenToWorldPoint",
                     Bind<&ZEL::TransformTool::ScreenToWorldPoint>(domain));
    RegisterFunction(state, transformTool + "ScreenPointToRay",
                     Bind<&ZEL::TransformTool::ScreenPointToRay>(domain));
    // Both forms take two object handles, so neither the argument count nor a list test could tell
    // them apart; the choice is left to BindEither, which is given the RectTransform form first.
    RegisterFunction(state, transformTool + "CopyTransform",
                     BindEither<Overload<Engine::RectTransform*, const Engine::RectTransform*>::Of(
                                    &ZEL::TransformTool::CopyTransform),
                                Overload<Engine::Transform*, const Engine::Transform*>::Of(
                                    &ZEL::TransformTool::CopyTransform)>(domain));
    RegisterFunction(state, "PluginsTool.get_UICamera", Bind<&PluginsTool::UICamera>(domain));

    bind("Check", Bind<&Check>(domain));
    bind("AIDebug", Bind<&Tool::AIDebug>(domain));
    bind("OnCore2GameDll", Bind<&OnCore2GameDll>(domain));
    bind("DrawCircle", Bind<&Tool::DrawCircle>(domain));
    bind("DrawWireCube", Bind<&Tool::DrawWireCube>(domain));
}
