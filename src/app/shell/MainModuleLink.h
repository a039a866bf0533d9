#pragma once
/// The facade's way into the module: every call goes to the one running Main, looked up at each call.
#include "app/facade/FacadeLinks.h"

class MainModuleLink : public GameDll::IModuleLink {
public:
    Variant CallGameDllFunction(const std::string& func, const VariantArray& data) override;
    Variant OpenWindow(const std::string& classEnum, const Variant& parentName,
                       const VariantArray& param) override;
    void CloseWindow(const std::string& classEnum) override;
    void CloseWindow(const Variant& winClass) override;
};
