// A natively built module that records each entry call; "Calls" answers the record.
#include <string>

#include "app/shell/NativeModuleExports.h"

namespace {
// Keeps the record in the instance, so each created object starts with an empty one.
class HotFixLoop final : public IGameHotFixInterface {
public:
    void Start() override { m_Calls += "Start,"; }
    void Update() override { m_Calls += "Update,"; }
    void OnDestroy() override { m_Calls += "OnDestroy,"; }
    void OnApplicationQuit() override { m_Calls += "OnApplicationQuit,"; }
    Variant OnCore2GameDll(const std::string& func, const VariantArray& data) override {
        // Answered before anything is appended, so reading the record leaves it unchanged.
        if (func == "Calls") {
            return Variant(m_Calls);
        }
        m_Calls += func + ":" + std::to_string(data.size()) + ",";
        return Variant{};
    }

private:
    std::string m_Calls;
};
}  // namespace

// C linkage keeps the symbol name unmangled for lookup by name. Only the exact full name yields an
// object; others give null.
extern "C" IGameHotFixInterface* tm_module_create_instance(const char* fullName) {
    return std::string(fullName) == "GameDll.HotFixLoop" ? new HotFixLoop() : nullptr;
}

// The module that ran new also runs delete, keeping both on one allocator.
extern "C" void tm_module_destroy_instance(IGameHotFixInterface* instance) {
    delete instance;
}
