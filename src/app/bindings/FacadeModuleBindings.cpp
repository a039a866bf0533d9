#include <map>

#include "app/bindings/Binder.h"
#include "app/bindings/FacadeOperationBindings.h"
#include "app/facade/RenderAPI.h"
#include "app/facade/VariantDictionary.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace {

using Binding::Bind;

// Lists cross to the module by value: each operation that changes a list answers the changed list.

VariantArray ClearListItem(VariantArray list) {
    RenderAPI::ClearListItem(list);
    return list;
}

VariantArray AddListItem(VariantArray list, const Variant& item) {
    return RenderAPI::AddListItem(list, item);
}

VariantArray AddListItemRange(VariantArray destList, const Variant& srcList) {
    const VariantArray source = srcList.AsArray();
    return RenderAPI::AddListItemRange(destList, srcList.IsArray() ? &source : nullptr);
}

VariantArray ListItemSort(VariantArray list,
                          const std::function<int32_t(const Variant&, const Variant&)>& compareFunc) {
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
    const VariantDictionary* dictionary = VariantDictionary::FromHandle(datas);
    if (dictionary == nullptr) {
        RenderAPI::trackRichEvent(evtName, nullptr);
        return;
    }
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : dictionary->Entries()) texts[key.AsString()] = value.AsString();
    RenderAPI::trackRichEvent(evtName, &texts);
}

/// The fixed-point components, as integers.
std::vector<int64_t> Vec2VInt(Engine::Vector3 pos) {
    const VInt3 value = RenderAPI::Vec2VInt(pos);
    return {value.x, value.y, value.z};
}

/// The sound id the hook keeps after playing.
int32_t PlayHookedSound(int32_t soundId, int32_t globalSoundId) {
    RenderAPI::PlayHookedSound(soundId, globalSoundId);
    return soundId;
}

}  // namespace

void FacadeOperationBindings::RegisterModule(Script::LuaDomain& domain) {
    using Script::RegisterFunction;
    lua_State* state = domain.State();
    RegisterFunction(state, "RenderAPI.CallGameDllFunction", Bind<&RenderAPI::CallGameDllFunction>(domain));
    RegisterFunction(state, "RenderAPI.OpenWindow", Bind<&RenderAPI::OpenWindow>(domain));
    RegisterFunction(state, "RenderAPI.CloseWindow", Bind<&CloseWindow>(domain));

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

    RegisterFunction(state, "RenderAPI.InitAds", Bind<&RenderAPI::InitAds>(domain));
    RegisterFunction(state, "RenderAPI.ShowJumpableAds", Bind<&RenderAPI::ShowJumpableAds>(domain));
    RegisterFunction(state, "RenderAPI.InitTongJiSdk", Bind<&RenderAPI::InitTongJiSdk>(domain));
    RegisterFunction(state, "RenderAPI.trackRichEvent", Bind<&TrackRichEvent>(domain));
}
