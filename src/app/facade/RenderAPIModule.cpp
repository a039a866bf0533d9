/*
 * Forwards function calls and window requests to the installed module link, and reads ids from
 * config beans. The link is shared state set by SetModuleLink, and each forwarding call fetches it
 * through RunningModule, which logs when there is none. The bean getters do not use the link and
 * work without it.
 */
#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "config/BeanBase.h"
#include "platform/core/Debug.h"

namespace {

/// The module link; logs which call found none.
GameDll::IModuleLink* RunningModule(const std::shared_ptr<GameDll::IModuleLink>& link,
                                    const char* operation) {
    // Returns a bare pointer that does not own the module, so it should be used within the call
    // and not stored.
    if (link == nullptr)
        Engine::Debug::LogError(std::string(operation) + ": Main is not running");
    return link.get();
}

}  // namespace

// Replaces the link held so far and gives up this class's share in it. After a null link the
// forwarding calls log an error and do nothing more than return a default Variant or nothing.
void RenderAPI::SetModuleLink(std::shared_ptr<GameDll::IModuleLink> link) {
    s_ModuleLink = std::move(link);
}

Variant RenderAPI::CallGameDllFunction(const std::string& func, const VariantArray& data) {
    TM_HOTFIX_SLOT(RenderAPI, CallGameDllFunction, nullptr, func, data);
    GameDll::IModuleLink* module = RunningModule(s_ModuleLink, "CallGameDllFunction");
    return module != nullptr ? module->CallGameDllFunction(func, data) : Variant{};
}

Variant RenderAPI::OpenWindow(const std::string& classEnum, const Variant& parentName,
                              const VariantArray& param) {
    TM_HOTFIX_SLOT(RenderAPI, OpenWindow, nullptr, classEnum, parentName, param);
    GameDll::IModuleLink* module = RunningModule(s_ModuleLink, "OpenWindow");
    return module != nullptr ? module->OpenWindow(classEnum, parentName, param) : Variant{};
}

void RenderAPI::CloseWindow(const std::string& classEnum) {
    // CloseWindow has two overloads, so the function-pointer type is needed to say which of them
    // this slot belongs to.
    TM_HOTFIX_SLOT_OF(RenderAPI, CloseWindow, void (*)(const std::string&), nullptr, classEnum);
    if (GameDll::IModuleLink* module = RunningModule(s_ModuleLink, "CloseWindow"))
        module->CloseWindow(classEnum);
}

void RenderAPI::CloseWindow(const Variant& winClass) {
    TM_HOTFIX_SLOT_OF(RenderAPI, CloseWindow, void (*)(const Variant&), nullptr, winClass);
    if (GameDll::IModuleLink* module = RunningModule(s_ModuleLink, "CloseWindow"))
        module->CloseWindow(winClass);
}

// A missing row is an absent target: logged, with the neutral key.
int32_t RenderAPI::GetDataBeanIntId(const BeanBase* bean) {
    if (bean == nullptr) {
        Engine::Debug::LogError("GetDataBeanIntId bean is null");
        // 0 is also what a bean with that id would give, so callers that must know the difference
        // have to test the bean themselves. The long and string getters follow the same pattern
        // with 0 and an empty string.
        return 0;
    }
    return bean->GetId_int();
}

int64_t RenderAPI::GetDataBeanLongId(const BeanBase* bean) {
    if (bean == nullptr) {
        Engine::Debug::LogError("GetDataBeanLongId bean is null");
        return 0;
    }
    return bean->GetId_long();
}

std::string RenderAPI::GetDataBeanStringId(const BeanBase* bean) {
    if (bean == nullptr) {
        Engine::Debug::LogError("GetDataBeanStringId bean is null");
        return "";
    }
    return bean->GetId_string();
}
