/*
 * Registers the module-wide operations of the facade: windows, row keys, lists, sounds, rendering
 * settings, static fields, ads and tracking. Local wrappers reshape calls whose facade form
 * changes its arguments or takes pointers and references, so that the module gets results as
 * return values. Row keys are read straight from the Lua stack through one shared helper, on which
 * three typed readers build. Static fields become pairs of get and set functions generated from a
 * pointer to the field.
 */
#include <map>

#include "app/bindings/Binder.h"
#include "app/bindings/FacadeOperationBindings.h"
#include "app/facade/RenderAPI.h"
#include "app/facade/VariantDictionary.h"
#include "app/script/LuaRef.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/RecyclingListView.h"
#include "space/path/WaypointIntNode.h"

namespace {

using Binding::Bind;

// Lists cross to the module by value: each operation that changes a list answers the changed list.

VariantArray ClearListItem(VariantArray list) {
    // Works on the local copy, so the module must take the returned, now empty, list in place of
    // its own.
    RenderAPI::ClearListItem(list);
    return list;
}

VariantArray AddListItem(VariantArray list, const Variant& item) {
    return RenderAPI::AddListItem(list, item);
}

VariantArray AddListItemRange(VariantArray destList, const Variant& srcList) {
    // Held in a local because the facade takes a pointer to it, which must stay valid for the
    // whole call.
    const VariantArray source = srcList.AsArray();
    // A source that is not an array is passed as null rather than as an empty list, so the facade
    // can tell the two apart.
    return RenderAPI::AddListItemRange(destList, srcList.IsArray() ? &source : nullptr);
}

VariantArray ListItemSort(VariantArray list,
                          const std::function<int32_t(const Variant&, const Variant&)>& compareFunc) {
    // Sorts the local copy in place, calling back into the module for each comparison; the int32
    // result gives the order of the two items.
    RenderAPI::ListItemSort(list, compareFunc);
    return list;
}

/// Windows close by class name, or by the window the module answered when it opened it.
void CloseWindow(const Variant& winClass) {
    if (winClass.IsString())
        RenderAPI::CloseWindow(winClass.AsString());
    else
        RenderAPI::CloseWindow(winClass);
}

/// The event's data come as a dictionary handle of texts; none when the module passes no dictionary.
void TrackRichEvent(const std::string& evtName, const Variant& datas) {
    // A null dictionary means that no data were passed. An empty dictionary takes the other path
    // and sends a pointer to an empty map.
    const VariantDictionary* dictionary = VariantDictionary::FromHandle(datas);
    if (dictionary == nullptr) {
        RenderAPI::trackRichEvent(evtName, nullptr);
        return;
    }
    std::map<std::string, std::string> texts;
    // Keys that give the same text share one entry, and the last one visited wins. The map lives
    // only until this function returns.
    for (const auto& [key, value] : dictionary->Entries()) texts[key.AsString()] = value.AsString();
    RenderAPI::trackRichEvent(evtName, &texts);
}

/// The fixed-point components, as integers.
std::vector<int64_t> Vec2VInt(Engine::Vector3 pos) {
    const VInt3 value = RenderAPI::Vec2VInt(pos);
    // The order x, y, z is part of the contract, since the module gets a plain list without
    // component names.
    return {value.x, value.y, value.z};
}

/// The sound id the hook keeps after playing.
int32_t PlayHookedSound(int32_t soundId, int32_t globalSoundId) {
    // The id is a local copy that the facade may rewrite, and the return value is the only way the
    // change gets back to the module.
    RenderAPI::PlayHookedSound(soundId, globalSoundId);
    return soundId;
}

/// The key column of a row the module holds (rows cross as tables of their columns), or none after the
/// facade's error line when there is no row.
std::optional<Variant> RowKey(Script::LuaDomain& domain, const Variant& bean, const char* operation) {
    // The operation name is passed in so that the line names the function the module called, not
    // this helper.
    if (bean.IsNull()) {
        Engine::Debug::LogError(std::string(operation) + " bean is null");
        return std::nullopt;
    }
    // The type tag must be tested before the cast below, because static_cast does not check what
    // the pointer really refers to.
    if (!bean.IsObject() || bean.AsObject().type != Script::LuaValueType) {
        Binding::LogInvalidArgument(1, "a table row", bean);
        return std::nullopt;
    }
    lua_State* state = domain.State();
    // Leaves one value on the Lua stack, and each path from here must pop it again or the stack
    // would grow with each call.
    static_cast<const Script::LuaRef*>(bean.AsObject().ptr.get())->Push(state);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        Binding::LogInvalidArgument(1, "a table row", bean);
        return std::nullopt;
    }
    lua_pushliteral(state, "t_id");
    // With the key on top, the table is at -2. The raw read replaces the key with the value and
    // skips metamethods, so a column supplied only through __index is not seen.
    lua_rawget(state, -2);
    // Converted while the value is still on the stack. A row without the column reads as nil,
    // which the typed readers below turn into their neutral results.
    Variant key = Script::ToVariant(state, -1);
    // Removes the value and the table, leaving the stack as it was on entry.
    lua_pop(state, 2);
    return key;
}

// The domain is supplied by the binding and is not one of the module's arguments, so the row
// counts as argument 1. The answer is 0 if there is no row, or if the key is not an integer or
// does not fit 32 bits: 3000000000 gives 0 here, but is returned whole by GetDataBeanLongId.
int32_t GetDataBeanIntId(Script::LuaDomain& domain, const Variant& bean) {
    const auto key = RowKey(domain, bean, "GetDataBeanIntId");
    return key && key->IsInt() && std::in_range<int32_t>(key->AsInt()) ? static_cast<int32_t>(key->AsInt())
                                                                       : 0;
}

int64_t GetDataBeanLongId(Script::LuaDomain& domain, const Variant& bean) {
    const auto key = RowKey(domain, bean, "GetDataBeanLongId");
    // A key held as text or as a double is not converted and gives 0.
    return key && key->IsInt() ? key->AsInt() : 0;
}

std::string GetDataBeanStringId(Script::LuaDomain& domain, const Variant& bean) {
    const auto key = RowKey(domain, bean, "GetDataBeanStringId");
    // An integer key is not turned into text: the key 12 gives an empty text, just as a missing
    // row does.
    return key && key->IsString() ? key->AsString() : "";
}

/// The scene's map-configuration markers sorted by id; anything that is not a marker is refused.
std::vector<Engine::Component*> SortMapConfigId(const std::vector<Engine::Component*>& markers) {
    std::vector<ZEL::MapConfigId*> typed;
    for (Engine::Component* marker : markers) {
        // The cast gives null both for a component of another type and for a null element, so
        // either one is refused.
        auto* config = dynamic_cast<ZEL::MapConfigId*>(marker);
        if (config == nullptr) {
            Binding::LogInvalidArgument(1, "a list of ZEL.MapConfigId", HotFix::ToVariant(marker));
            // One wrong element drops the whole list, so the module never gets a partly sorted
            // one.
            return {};
        }
        typed.push_back(config);
    }
    const std::vector<ZEL::MapConfigId*> sorted = RenderAPI::SortMapConfigId(typed);
    // Converts the pointers back to the component type that can cross to the module. The markers
    // themselves are not copied; only their order changes.
    return std::vector<Engine::Component*>(sorted.begin(), sorted.end());
}

/// A static field of the facade the module reads and writes.
template <auto Field>
auto GetStatic() {
    // Returns a copy, so the module cannot change the field through what it reads.
    return *Field;
}
// The parameter type comes from the field itself, so the setter takes exactly what the field
// stores: a pointer to an int32_t field gives an int32_t parameter.
template <auto Field>
void SetStatic(std::remove_reference_t<decltype(*Field)> value) {
    *Field = std::move(value);
}

// Makes both accessors from one name: "HighNoHurtNumber" becomes "RenderAPI.get_HighNoHurtNumber"
// and "RenderAPI.set_HighNoHurtNumber".
template <auto Field>
void RegisterStatic(Script::LuaDomain& domain, const std::string& name) {
    Script::RegisterFunction(domain.State(), "RenderAPI.get_" + name, Bind<&GetStatic<Field>>(domain));
    Script::RegisterFunction(domain.State(), "RenderAPI.set_" + name, Bind<&SetStatic<Field>>(domain));
}

// The field is a holder rather than a plain pointer, so it needs its own getter that hands out the
// camera inside.
Engine::Camera* GetUICameraField() {
    return RenderAPI::m_UICamera.Get();
}

}  // namespace

void FacadeOperationBindings::RegisterModule(Script::LuaDomain& domain) {
    using Script::RegisterFunction;
    lua_State* state = domain.State();
    RegisterFunction(state, "RenderAPI.CallGameDllFunction", Bind<&RenderAPI::CallGameDllFunction>(domain));
    RegisterFunction(state, "RenderAPI.OpenWindow", Bind<&RenderAPI::OpenWindow>(domain));
    RegisterFunction(state, "RenderAPI.CloseWindow", Bind<&CloseWindow>(domain));

    RegisterFunction(state, "RenderAPI.GetDataBeanIntId", Bind<&GetDataBeanIntId>(domain));
    RegisterFunction(state, "RenderAPI.GetDataBeanLongId", Bind<&GetDataBeanLongId>(domain));
    RegisterFunction(state, "RenderAPI.GetDataBeanStringId", Bind<&GetDataBeanStringId>(domain));
    RegisterFunction(state, "RenderAPI.SortMapConfigId", Bind<&SortMapConfigId>(domain));
    RegisterFunction(state, "RenderAPI.GetList", Bind<&RenderAPI::GetList>(domain));

    RegisterFunction(state, "RenderAPI.GetListCount", Bind<&RenderAPI::GetListCount>(domain));
    RegisterFunction(state, "RenderAPI.GetListItem", Bind<&RenderAPI::GetListItem>(domain));
    RegisterFunction(state, "RenderAPI.ClearListItem", Bind<&ClearListItem>(domain));
    RegisterFunction(state, "RenderAPI.AddListItem", Bind<&AddListItem>(domain));
    RegisterFunction(state, "RenderAPI.AddListItemRange", Bind<&AddListItemRange>(domain));
    RegisterFunction(state, "RenderAPI.ListItemSort", Bind<&ListItemSort>(domain));

    RegisterFunction(state, "RenderAPI.Vec2VInt", Bind<&Vec2VInt>(domain));
    RegisterFunction(state, "RenderAPI.GetColliderHit", Bind<&RenderAPI::GetColliderHit>(domain));
    RegisterFunction(state, "RenderAPI.PlayHookedSound", Bind<&PlayHookedSound>(domain));
    RegisterFunction(state, "RenderAPI.StartBackDownload", Bind<&RenderAPI::StartBackDownload>(domain));
    RegisterFunction(state, "RenderAPI.SetURP", Bind<&RenderAPI::SetURP>(domain));
    RegisterFunction(state, "RenderAPI.SetCameraURPType", Bind<&RenderAPI::SetCameraURPType>(domain));
    RegisterFunction(state, "RenderAPI.AddCameraStack", Bind<&RenderAPI::AddCameraStack>(domain));

    RegisterStatic<&RenderAPI::HighNoHurtNumber>(domain, "HighNoHurtNumber");
    RegisterStatic<&RenderAPI::DistNoHurtNumber>(domain, "DistNoHurtNumber");
    RegisterStatic<&RenderAPI::m_LanguageVer>(domain, "m_LanguageVer");
    RegisterStatic<&RenderAPI::m_WorkSpaceName>(domain, "m_WorkSpaceName");
    RegisterStatic<&RenderAPI::m_GlobalSoundId_ButtonClick>(domain, "m_GlobalSoundId_ButtonClick");
    RegisterStatic<&RenderAPI::m_GlobalSoundId_ToggleChanged>(domain, "m_GlobalSoundId_ToggleChanged");
    RegisterStatic<&RenderAPI::m_GlobalSoundId_DrapDownChanged>(domain, "m_GlobalSoundId_DrapDownChanged");
    // Only a getter is registered, so the module can read this field but not replace it.
    RegisterFunction(state, "RenderAPI.get_m_UICamera", Bind<&GetUICameraField>(domain));

    RegisterFunction(state, "RenderAPI.InitAds", Bind<&RenderAPI::InitAds>(domain));
    RegisterFunction(state, "RenderAPI.ShowJumpableAds", Bind<&RenderAPI::ShowJumpableAds>(domain));
    RegisterFunction(state, "RenderAPI.InitTongJiSdk", Bind<&RenderAPI::InitTongJiSdk>(domain));
    RegisterFunction(state, "RenderAPI.trackRichEvent", Bind<&TrackRichEvent>(domain));
}
