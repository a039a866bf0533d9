/*
 * Passes the facade's module calls on to the running Main and keeps no pointer to it between
 * calls. When none is running, the call logs an error naming the operation and stops there; the
 * two calls that have an answer then return an empty Variant.
 */
#include "app/shell/MainModuleLink.h"

#include "app/shell/Main.h"
#include "platform/core/Debug.h"

namespace {

/// The running Main; logs which call found none.
Main* RunningMain(const char* operation) {
    if (Main::Instance == nullptr)
        Engine::Debug::LogError(std::string(operation) + ": Main is not running");
    return Main::Instance;
}

}  // namespace

Variant MainModuleLink::CallGameDllFunction(const std::string& func, const VariantArray& data) {
    Main* main = RunningMain("CallGameDllFunction");
    return main != nullptr ? main->CallGameDllFunction(func, data) : Variant{};
}

Variant MainModuleLink::OpenWindow(const std::string& classEnum, const Variant& parentName,
                                   const VariantArray& param) {
    Main* main = RunningMain("OpenWindow");
    return main != nullptr ? main->OpenWindow(classEnum, parentName, param) : Variant{};
}

void MainModuleLink::CloseWindow(const std::string& classEnum) {
    // The explicit optional selects Main's overload by class name, not the one taking a Variant.
    if (Main* main = RunningMain("CloseWindow"))
        main->CloseWindow(std::optional<std::string>(classEnum));
}

void MainModuleLink::CloseWindow(const Variant& winClass) {
    if (Main* main = RunningMain("CloseWindow"))
        main->CloseWindow(winClass);
}
