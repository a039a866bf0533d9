/*
 * Exposes the shell's classes to Lua. Small adapters turn fields, statics and member calls into
 * free functions, and Register binds them to a domain under their full names. Adapters that take a
 * Main or a CoroutineCom accept null and fall back to the running instance or to the component on
 * "GameMain". Routines travel as object handles tagged with a type name, which is compared before
 * the stored pointer is cast back.
 */
#include "app/shell/ShellBindings.h"

#include "app/bindings/Binder.h"
#include "app/data/DataSaver.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaRoutine.h"
#include "app/util/CallPlatform.h"
#include "app/shell/CoroutineCom.h"
#include "app/shell/GameSetting.h"
#include "app/shell/Main.h"
#include "app/shell/MessageManager.h"
#include "presentation/SceneRoot.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace {
using Binding::Bind;
using Script::RegisterFunction;

/// The Main a binding was given, or the instance when the module passes none.
Main* MainOf(Main* given) {
    return given != nullptr ? given : Main::Instance;
}

// Without a Main the version reads as 0, unlike the int32 maximum that a running Main holds until
// the patcher hands one over.
int32_t GetClientVersion(Main* main) {
    main = MainOf(main);
    return main != nullptr ? main->m_ClientVersion : 0;
}

// Reads as false without a Main, although the field itself starts as true.
bool GetEnableGuide(Main* main) {
    main = MainOf(main);
    return main != nullptr && main->m_EnableGuide;
}

// Without a Main the value is dropped and not kept for a later one.
void SetEnableGuide(Main* main, bool value) {
    if ((main = MainOf(main)) != nullptr)
        main->m_EnableGuide = value;
}

int32_t GetQualityLevel() {
    return GameDll::GameSetting::m_QualityLevel;
}

void SetQualityLevel(int32_t level) {
    GameDll::GameSetting::m_QualityLevel = level;
}

void StartSaver(float interval) {
    GameDll::DataSaver::GetInstance().StartSaver(interval);
}

void Log(const std::string& text) {
    Engine::Debug::Log(text);
}
void LogWarning(const std::string& text) {
    Engine::Debug::LogWarning(text);
}
void LogError(const std::string& text) {
    Engine::Debug::LogError(text);
}

/// The routine component a binding was given, or the one on "GameMain" when the module passes none.
ZEL::CoroutineCom* CoroutineComOf(ZEL::CoroutineCom* given) {
    if (given != nullptr)
        return given;
    // The object may be absent or may lack the component; both cases end in the same logged error
    // and a null result.
    Engine::GameObject* gameMain = Main::GameMainObject();
    ZEL::CoroutineCom* com = gameMain != nullptr ? gameMain->GetComponent<ZEL::CoroutineCom>() : nullptr;
    if (com == nullptr) {
        Engine::Debug::LogError("no ZEL.CoroutineCom to run the routine on");
    }
    return com;
}

// These tags tell the two kinds of handle apart, since the stored pointer carries no type of its
// own. RoutineOf and IsDone compare them before casting, so each object must be stored with its
// matching tag.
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

// Judges by the type tag alone. It has to run before RoutineOf, which reads the value as an object
// without checking.
bool IsRoutine(const Variant& value) {
    return value.IsObject() &&
           (value.AsObject().type == RoutineType || value.AsObject().type == Script::LuaValueType);
}

// Starts one routine and returns a handle that the module can poll with IsDone. A wrong argument
// or a missing component is logged and gives an empty Variant.
Variant OnStartCoroutine(Script::LuaDomain& domain, ZEL::CoroutineCom* given, const Variant& func) {
    if (!IsRoutine(func)) {
        // The domain is not counted among the script's arguments, so the component is argument 1
        // and the function argument 2.
        Binding::LogInvalidArgument(2, "function or Engine.Routine", func);
        return Variant{};
    }
    // The component is looked up before RoutineOf runs, because RoutineOf moves a compiled routine
    // out of its handle; in the other order a missing component would cost the caller the routine.
    ZEL::CoroutineCom* com = CoroutineComOf(given);
    if (com == nullptr)
        return Variant{};
    auto handle = std::make_shared<Engine::RoutineHandle>(com->OnStartCoroutine(RoutineOf(domain, func)));
    return Variant(ObjectHandle{handle, RoutineHandleType});
}

// Joins a list of routines into one. The result carries the routine tag and not the handle tag, so
// it can be given to OnStartCoroutine or put into another list, but not polled with IsDone.
Variant OnIEnumeratorFunc(Script::LuaDomain& domain, ZEL::CoroutineCom* given, const VariantArray& func) {
    // The whole list is checked before anything is taken from it. If the third entry is wrong, the
    // first two compiled routines are still in their handles.
    for (const Variant& function : func) {
        if (!IsRoutine(function)) {
            Binding::LogInvalidArgument(2, "a list of functions or Engine.Routine", function);
            return Variant{};
        }
    }
    ZEL::CoroutineCom* com = CoroutineComOf(given);
    if (com == nullptr)
        return Variant{};
    std::vector<Engine::Routine> routines;
    for (const Variant& function : func) {
        routines.push_back(RoutineOf(domain, function));
    }
    auto routine = std::make_shared<Engine::Routine>(com->OnIEnumeratorFunc(std::move(routines)));
    return Variant(ObjectHandle{routine, RoutineType});
}

// A handle with another tag or a null pointer counts as done, so a loop waiting on it ends.
bool IsDone(const Variant& handle) {
    const ObjectHandle& routine = handle.AsObject();
    return routine.type != RoutineHandleType || !routine.ptr ||
           static_cast<Engine::RoutineHandle*>(routine.ptr.get())->IsDone();
}

// A slot function receives the instance (nil for a static method) and then the method's arguments.
bool SetSlot(Script::LuaDomain& domain, const std::string& name, const Variant& function) {
    if (!function.IsObject() || function.AsObject().type != Script::LuaValueType) {
        Binding::LogInvalidArgument(2, "function", function);
        return false;
    }
    // The stored closure owns a copy of the function value but only a bare pointer to the domain,
    // so the domain must outlive the slot or the slot must be cleared first.
    Script::LuaDomain* owner = &domain;
    return HotFix::SlotRegistry::Set(
        name, [owner, function](const Variant& instance, const VariantArray& values) {
            // A call with the values 5 and 7 reaches the Lua function as instance, 5, 7.
            VariantArray callArguments{instance};
            callArguments.insert(callArguments.end(), values.begin(), values.end());
            return Script::CallFunction(*owner, function, callArguments);
        });
}

bool ClearSlot(const std::string& name) {
    return HotFix::SlotRegistry::Clear(name);
}

/// The battle-scene marker's two anchors, authored with the scene.
Engine::GameObject* GetLbNode(SceneRoot* root) {
    // The reference is weak, so it is resolved again at each call and not cached.
    return root != nullptr ? root->m_lbNode.Get() : nullptr;
}
Engine::GameObject* GetRtNode(SceneRoot* root) {
    return root != nullptr ? root->m_rtNdoe.Get() : nullptr;
}
}  // namespace

// Fills one domain's Lua state. Bind also gets the domain, which adapters such as SetSlot and
// OnStartCoroutine take as their first parameter. Module scripts call these functions by the names
// given here, so renaming one breaks its callers.
void ShellBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();

    RegisterFunction(state, "Main.GetInstance", Bind<&Main::GetInstance>(domain));
    RegisterFunction(state, "Main.get_m_ClientVersion", Bind<&GetClientVersion>(domain));
    RegisterFunction(state, "Main.get_m_EnableGuide", Bind<&GetEnableGuide>(domain));
    RegisterFunction(state, "Main.set_m_EnableGuide", Bind<&SetEnableGuide>(domain));

    RegisterFunction(state, "GameDll.GameSetting.Init", Bind<&GameDll::GameSetting::Init>(domain));
    RegisterFunction(state, "GameDll.GameSetting.get_m_QualityLevel", Bind<&GetQualityLevel>(domain));
    RegisterFunction(state, "GameDll.GameSetting.set_m_QualityLevel", Bind<&SetQualityLevel>(domain));

    RegisterFunction(state, "ZEL.CallPlatform.callFunc", Bind<&ZEL::CallPlatform::callFunc>(domain));
    RegisterFunction(state, "ZEL.ZWindowsClass.CallPlatform",
                     Bind<&ZEL::ZWindowsClass::CallPlatform>(domain));
    RegisterFunction(state, "ZEL.ZIOSClass.CallPlatform", Bind<&ZEL::ZIOSClass::CallPlatform>(domain));

    RegisterFunction(state, "GameDll.MessageManager.RegMessages",
                     Bind<&GameDll::MessageManager::RegMessages>(domain));
    RegisterFunction(state, "GameDll.MessageManager.UnregMessages",
                     Bind<&GameDll::MessageManager::UnregMessages>(domain));
    RegisterFunction(state, "GameDll.DataSaver.StartSaver", Bind<&StartSaver>(domain));

    RegisterFunction(state, "Engine.Debug.Log", Bind<&Log>(domain));
    RegisterFunction(state, "Engine.Debug.LogWarning", Bind<&LogWarning>(domain));
    RegisterFunction(state, "Engine.Debug.LogError", Bind<&LogError>(domain));

    RegisterFunction(state, "ZEL.CoroutineCom.OnStartCoroutine", Bind<&OnStartCoroutine>(domain));
    RegisterFunction(state, "ZEL.CoroutineCom.OnIEnumeratorFunc", Bind<&OnIEnumeratorFunc>(domain));
    RegisterFunction(state, "Engine.RoutineHandle.IsDone", Bind<&IsDone>(domain));

    RegisterFunction(state, "SceneRoot.get_m_lbNode", Bind<&GetLbNode>(domain));
    // The name keeps the field's spelling, and scripts must use it exactly so.
    RegisterFunction(state, "SceneRoot.get_m_rtNdoe", Bind<&GetRtNode>(domain));

    RegisterFunction(state, "HotFix.SetSlot", Bind<&SetSlot>(domain));
    RegisterFunction(state, "HotFix.ClearSlot", Bind<&ClearSlot>(domain));
}
