#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/shell/Main.h"
#include "config/BeanBase.h"
#include "platform/core/Debug.h"

namespace {

/// The running Main; logs which call found none.
Main* RunningMain(const char* operation) {
    if (Main::Instance == nullptr)
        Engine::Debug::LogError(std::string(operation) + ": Main is not running");
    return Main::Instance;
}

}  // namespace

Variant RenderAPI::CallGameDllFunction(const std::string& func, const VariantArray& data) {
    TM_HOTFIX_SLOT(RenderAPI, CallGameDllFunction, nullptr, func, data);
    Main* main = RunningMain("CallGameDllFunction");
    return main != nullptr ? main->CallGameDllFunction(func, data) : Variant{};
}

Variant RenderAPI::OpenWindow(const std::string& classEnum, const Variant& parentName,
                              const VariantArray& param) {
    TM_HOTFIX_SLOT(RenderAPI, OpenWindow, nullptr, classEnum, parentName, param);
    Main* main = RunningMain("OpenWindow");
    return main != nullptr ? main->OpenWindow(classEnum, parentName, param) : Variant{};
}

void RenderAPI::CloseWindow(const std::string& classEnum) {
    TM_HOTFIX_SLOT_OF(RenderAPI, CloseWindow, void (*)(const std::string&), nullptr, classEnum);
    if (Main* main = RunningMain("CloseWindow"))
        main->CloseWindow(std::optional<std::string>(classEnum));
}

void RenderAPI::CloseWindow(const Variant& winClass) {
    TM_HOTFIX_SLOT_OF(RenderAPI, CloseWindow, void (*)(const Variant&), nullptr, winClass);
    if (Main* main = RunningMain("CloseWindow"))
        main->CloseWindow(winClass);
}

// A missing row is an absent target: logged, with the neutral key.
int32_t RenderAPI::GetDataBeanIntId(const BeanBase* bean) {
    if (bean == nullptr) {
        Engine::Debug::LogError("GetDataBeanIntId bean is null");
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
