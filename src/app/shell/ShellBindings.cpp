#include "app/shell/ShellBindings.h"

#include "app/data/DataSaver.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaRoutine.h"
#include "app/shell/CallPlatform.h"
#include "app/shell/CoroutineCom.h"
#include "app/shell/GameSetting.h"
#include "app/shell/Main.h"
#include "app/shell/MessageManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace {
using Script::RegisterFunction;

const Variant& Argument(const VariantArray& arguments, size_t index) {
    static const Variant null;
    return index < arguments.size() ? arguments[index] : null;
}

std::optional<std::string> OptionalText(const Variant& value) {
    return value.IsString() ? std::optional<std::string>(value.AsString()) : std::nullopt;
}

Variant OptionalResult(const std::optional<std::string>& text) {
    return text ? Variant(*text) : Variant{};
}

/// The Main a binding was given, or the instance when the module passes none.
Main* MainOf(const VariantArray& arguments) {
    if (Argument(arguments, 0).IsNull()) {
        return Main::Instance;
    }
    return HotFix::FromVariant<Main*>(Argument(arguments, 0));
}
/// The routine component a binding was given, or the one on "GameMain" when the module passes none.
ZEL::CoroutineCom* CoroutineComOf(const VariantArray& arguments) {
    if (!Argument(arguments, 0).IsNull()) {
        return HotFix::FromVariant<ZEL::CoroutineCom*>(Argument(arguments, 0));
    }
    ZEL::CoroutineCom* com =
        Main::GameMainObject != nullptr ? Main::GameMainObject->GetComponent<ZEL::CoroutineCom>() : nullptr;
    if (com == nullptr) {
        Engine::Debug::LogError("no ZEL.CoroutineCom to run the routine on");
    }
    return com;
}

constexpr const char* RoutineType = "Engine.Routine";
constexpr const char* RoutineHandleType = "Engine.RoutineHandle";

/// A routine from a Lua function, or the compiled routine a handle holds (taken out: it runs once).
Engine::Routine RoutineOf(Script::LuaDomain& domain, const Variant& value) {
    const ObjectHandle& handle = value.AsObject();
    if (handle.type == RoutineType && handle.ptr) {
        return std::move(*static_cast<Engine::Routine*>(handle.ptr.get()));
    }
    return Script::MakeLuaRoutine(domain, value);
}
}  // namespace

void ShellBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();

    RegisterFunction(state, "Main.GetInstance",
                     [](const VariantArray&) { return HotFix::ToVariant(Main::Instance); });
    RegisterFunction(state, "Main.get_m_ClientVersion", [](const VariantArray& arguments) {
        Main* main = MainOf(arguments);
        return main ? Variant(main->m_ClientVersion) : Variant{};
    });
    RegisterFunction(state, "Main.get_m_EnableGuide", [](const VariantArray& arguments) {
        Main* main = MainOf(arguments);
        return main ? Variant(main->m_EnableGuide) : Variant{};
    });
    RegisterFunction(state, "Main.set_m_EnableGuide", [](const VariantArray& arguments) {
        if (Main* main = MainOf(arguments)) {
            main->m_EnableGuide = Argument(arguments, 1).AsBool();
        }
        return Variant{};
    });

    RegisterFunction(state, "GameDll.GameSetting.Init", [](const VariantArray&) {
        GameDll::GameSetting::Init();
        return Variant{};
    });
    RegisterFunction(state, "GameDll.GameSetting.get_m_QualityLevel",
                     [](const VariantArray&) { return Variant(GameDll::GameSetting::m_QualityLevel); });
    RegisterFunction(state, "GameDll.GameSetting.set_m_QualityLevel", [](const VariantArray& arguments) {
        GameDll::GameSetting::m_QualityLevel = static_cast<int>(Argument(arguments, 0).AsInt());
        return Variant{};
    });

    RegisterFunction(state, "ZEL.CallPlatform.callFunc", [](const VariantArray& arguments) {
        return Variant(ZEL::CallPlatform::callFunc(Argument(arguments, 0).AsString(),
                                                   OptionalText(Argument(arguments, 1))));
    });
    RegisterFunction(state, "ZEL.ZWindowsClass.CallPlatform", [](const VariantArray& arguments) {
        return OptionalResult(ZEL::ZWindowsClass::CallPlatform(Argument(arguments, 0).AsString(),
                                                               OptionalText(Argument(arguments, 1))));
    });
    RegisterFunction(state, "ZEL.ZIOSClass.CallPlatform", [](const VariantArray& arguments) {
        return OptionalResult(ZEL::ZIOSClass::CallPlatform(Argument(arguments, 0).AsString(),
                                                           OptionalText(Argument(arguments, 1))));
    });

    RegisterFunction(state, "GameDll.MessageManager.RegMessages", [](const VariantArray&) {
        GameDll::MessageManager::RegMessages();
        return Variant{};
    });
    RegisterFunction(state, "GameDll.MessageManager.UnregMessages", [](const VariantArray&) {
        GameDll::MessageManager::UnregMessages();
        return Variant{};
    });
    RegisterFunction(state, "GameDll.DataSaver.StartSaver", [](const VariantArray& arguments) {
        GameDll::DataSaver::GetInstance().StartSaver(static_cast<float>(Argument(arguments, 0).AsDouble()));
        return Variant{};
    });

    RegisterFunction(state, "Engine.Debug.Log", [](const VariantArray& arguments) {
        Engine::Debug::Log(Argument(arguments, 0).AsString());
        return Variant{};
    });
    RegisterFunction(state, "Engine.Debug.LogWarning", [](const VariantArray& arguments) {
        Engine::Debug::LogWarning(Argument(arguments, 0).AsString());
        return Variant{};
    });
    RegisterFunction(state, "Engine.Debug.LogError", [](const VariantArray& arguments) {
        Engine::Debug::LogError(Argument(arguments, 0).AsString());
        return Variant{};
    });

    Script::LuaDomain* routineDomain = &domain;
    RegisterFunction(state, "ZEL.CoroutineCom.OnStartCoroutine",
                     [routineDomain](const VariantArray& arguments) {
                         ZEL::CoroutineCom* com = CoroutineComOf(arguments);
                         if (com == nullptr) {
                             return Variant{};
                         }
                         auto handle = std::make_shared<Engine::RoutineHandle>(
                             com->OnStartCoroutine(RoutineOf(*routineDomain, Argument(arguments, 1))));
                         return Variant(ObjectHandle{handle, RoutineHandleType});
                     });
    RegisterFunction(
        state, "ZEL.CoroutineCom.OnIEnumeratorFunc", [routineDomain](const VariantArray& arguments) {
            ZEL::CoroutineCom* com = CoroutineComOf(arguments);
            if (com == nullptr) {
                return Variant{};
            }
            std::vector<Engine::Routine> routines;
            for (const Variant& function : Argument(arguments, 1).AsArray()) {
                routines.push_back(RoutineOf(*routineDomain, function));
            }
            auto routine = std::make_shared<Engine::Routine>(com->OnIEnumeratorFunc(std::move(routines)));
            return Variant(ObjectHandle{routine, RoutineType});
        });
    RegisterFunction(state, "Engine.RoutineHandle.IsDone", [](const VariantArray& arguments) {
        const ObjectHandle& handle = Argument(arguments, 0).AsObject();
        return Variant(handle.type != RoutineHandleType || !handle.ptr ||
                       static_cast<Engine::RoutineHandle*>(handle.ptr.get())->IsDone());
    });

    // A slot function receives the instance (nil for a static method) and then the method's arguments.
    Script::LuaDomain* owner = &domain;
    RegisterFunction(state, "HotFix.SetSlot", [owner](const VariantArray& arguments) {
        const Variant function = Argument(arguments, 1);
        const bool set = HotFix::SlotRegistry::Set(
            Argument(arguments, 0).AsString(),
            [owner, function](const Variant& instance, const VariantArray& values) {
                VariantArray callArguments{instance};
                callArguments.insert(callArguments.end(), values.begin(), values.end());
                return Script::CallFunction(*owner, function, callArguments);
            });
        return Variant(set);
    });
    RegisterFunction(state, "HotFix.ClearSlot", [](const VariantArray& arguments) {
        return Variant(HotFix::SlotRegistry::Clear(Argument(arguments, 0).AsString()));
    });
}
