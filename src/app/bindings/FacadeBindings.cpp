/*
 * Gives Lua its native entry points: each is registered under a full dotted name on the domain's
 * state, and the last function runs the local groups and then those of the other binding classes.
 * Functions are bound either directly or through small adapters that check and convert Variants,
 * wrap callbacks or supply defaults. The adapters keep no state of their own, and an argument they
 * refuse is logged and answered with an empty text. Dictionary calls work on a handle that the
 * module gets from VariantDictionary.New and passes back on each call.
 */
#include "app/bindings/FacadeBindings.h"

#include <charconv>

#include "app/bindings/AudioBindings.h"
#include "app/bindings/BattleHudBindings.h"
#include "app/bindings/Binder.h"
#include "app/bindings/CameraBindings.h"
#include "app/bindings/CampaignBindings.h"
#include "app/bindings/DataSaverBindings.h"
#include "app/bindings/FacadeBattleBindings.h"
#include "app/bindings/FacadeOperationBindings.h"
#include "app/bindings/LevelBindings.h"
#include "app/bindings/NetworkBindings.h"
#include "app/bindings/RenderEventBindings.h"
#include "app/bindings/RenderObjectBindings.h"
#include "app/bindings/ResourceBindings.h"
#include "app/bindings/SimulationBindings.h"
#include "app/bindings/SkillAimBindings.h"
#include "app/bindings/ToolBindings.h"
#include "app/bindings/WindowBindings.h"
#include "app/debug/DebugHelper.h"
#include "app/debug/DebugRenderer.h"
#include "app/facade/RenderAPI.h"
#include "app/facade/VariantDictionary.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/tool/GameLayer.h"
#include "app/util/ClassPrivateTool.h"
#include "app/util/EnumNames.h"
#include "app/util/NumberExtension.h"
#include "app/util/PluginsTool.h"

namespace {

using Binding::Bind;
using Script::RegisterFunction;

/// The text form of a parameter of a text template.
std::string ParameterText(const Variant& value) {
    // The kind decides the text, so the integer 3 gives "3" and the text "3" passes through
    // unchanged.
    switch (value.GetKind()) {
        case Variant::Kind::String:
            return value.AsString();
        case Variant::Kind::Int:
            return std::to_string(value.AsInt());
        case Variant::Kind::Double: {
            // At 15 significant digits the longest result is about 22 characters, as in
            // -1.23456789012345e-308, so 32 bytes cannot run out and the error code needs no test.
            char buffer[32];
            // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3", not
            // "0.30000000000000004". General format drops trailing zeros and turns to an exponent
            // for large values, so 1e15 gives "1e+15". The result does not depend on the locale.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.AsDouble(),
                                              std::chars_format::general, 15);
            // to_chars writes no terminating zero, so the text must be built from the two ends of
            // the range.
            return std::string(buffer, result.ptr);
        }
        case Variant::Kind::Bool:
            // Capitalised, unlike the "true" and "false" that Lua's own tostring gives.
            return value.AsBool() ? "True" : "False";
        default:
            // Nil, arrays and objects have no text form here and count as empty text without a log
            // line.
            return "";
    }
}

// Gives one text per element in the same order. An element without a text form still adds an empty
// text, so later parameters keep their places in the template: 3, an object, true gives "3", "",
// "True".
std::vector<std::string> ParameterTexts(const Variant& value) {
    std::vector<std::string> texts;
    for (const Variant& element : value.AsArray()) texts.push_back(ParameterText(element));
    return texts;
}

// Texts.

std::string GetTextByLanId(const std::string& lanId, const Variant& param) {
    // Nil selects the lookup without parameters. An empty array is not nil, so it takes the
    // template form below with an empty parameter list.
    if (param.IsNull())
        return RenderAPI::GetTextByLanId(lanId);
    // A single value is refused rather than treated as a list of one, so the module must wrap even
    // one parameter in an array.
    if (!param.IsArray()) {
        Binding::LogInvalidArgument(2, "System.Object[] or nil", param);
        return "";
    }
    return RenderAPI::GetTextByLanId(lanId, ParameterTexts(param));
}

// Takes raw Variants so that it can refuse a wrong type by argument position and can tell an
// integer from a double. A text that looks like a number is refused too.
std::string ToLargeNum(const Variant& value, const Variant& dotRightCount) {
    if (!value.IsNumber()) {
        Binding::LogInvalidArgument(1, "System.Double", value);
        return "";
    }
    // The count may be left out, but if given it must be an integer: a double such as 2.0 is
    // refused.
    if (!dotRightCount.IsNull() && !dotRightCount.IsInt()) {
        Binding::LogInvalidArgument(2, "System.Int32 or nil", dotRightCount);
        return "";
    }
    // A missing count means 1, not 0.
    const auto dots = static_cast<int32_t>(dotRightCount.IsNull() ? 1 : dotRightCount.AsInt());
    // Integers and doubles go to separate overloads. Sending an integer through double would round
    // it beyond 2^53, for example 9007199254740993 to 9007199254740992.
    return value.IsDouble() ? ZEL::NumberExtension::ToLargeNum(value.AsDouble(), dots)
                            : ZEL::NumberExtension::ToLargeNum(value.AsInt(), dots);
}

// Services.

/// The file's lines, or nil when it cannot be read.
Variant ReadTxtFile(const std::string& fileFullName) {
    const auto lines = RenderAPI::ReadTxtFile(fileFullName);
    // Nil stands only for a failed read. An empty list of lines still crosses as a list, so the
    // module can tell the two apart.
    return lines ? HotFix::ToVariant(*lines) : Variant{};
}

// Ownership of the callback moves to the facade, because the counter goes on calling it after this
// function has returned.
int64_t AddCounter(int32_t intervalMMSec, int32_t count, std::function<void()> perCall) {
    return RenderAPI::AddCounter(intervalMMSec, count, std::move(perCall));
}

// Adapts the module's callback, which takes its texts by value, to the facade's callback type,
// which takes them by reference. The values reach the module in the order tag, ad id, request id,
// result.
void ShowRewardedAds(
    const std::string& placementId, const std::string& rewardedAdUnitId, int32_t id,
    std::optional<std::function<void(std::string, std::string, int32_t, int32_t)>> callback) {
    RenderAPI::RewardCallback report;
    // Both tests are needed: the optional may be absent, or may hold an empty function, and
    // calling an empty std::function throws. In either case the report stays empty and the ad is
    // still requested.
    if (callback && *callback) {
        // The callback is moved into the lambda, so the lambda owns it and does not refer to this
        // function's parameters once they are gone.
        report = [call = std::move(*callback)](const std::string& tag, const std::string& adId,
                                               int32_t requestId,
                                               int32_t result) { call(tag, adId, requestId, result); };
    }
    RenderAPI::ShowRewardedAds(placementId, rewardedAdUnitId, id, std::move(report));
}

// Missing data is passed on as missing, not as an empty text, so the facade can treat the two
// differently.
void TrackEvent(const std::string& evtName, const std::optional<std::string>& data) {
    RenderAPI::trackEvent(evtName, data);
}

// Dictionaries: handles made by VariantDictionary.New.

int32_t DicGetCount(const Variant& dic) {
    // The handle is resolved anew on each call, here and in the functions below, and no resolved
    // pointer is kept between calls. FromHandle can answer null, and that null is passed on for
    // the facade to deal with.
    return RenderAPI::DicGetCount(VariantDictionary::FromHandle(dic));
}

// Walks the entries and lets the module stop early through what its callback returns.
void DicForeach(const Variant& dic, std::function<Variant(Variant, Variant)> call) {
    RenderAPI::DicForeach(VariantDictionary::FromHandle(dic),
                          [&call](const Variant& key, const Variant& value) {
                              const Variant goOn = call(key, value);
                              // Only an explicit false stops the walk. A Lua callback that returns
                              // nothing yields nil and goes on, and so does one that returns 0.
                              return !(goOn.IsBool() && !goOn.AsBool());
                          });
}

void DicAdd(const Variant& dic, const Variant& key, const Variant& value) {
    RenderAPI::DicAdd(VariantDictionary::FromHandle(dic), key, value);
}

void DicRemove(const Variant& dic, const Variant& key) {
    RenderAPI::DicRemove(VariantDictionary::FromHandle(dic), key);
}

Variant DicGetValue(const Variant& dic, const Variant& key) {
    return RenderAPI::DicGetValue(VariantDictionary::FromHandle(dic), key);
}

bool DicContainsKey(const Variant& dic, const Variant& key) {
    return RenderAPI::DicContainsKey(VariantDictionary::FromHandle(dic), key);
}

// Registers the language and text operations and the number format. The two names with local
// adapters keep the facade's full names, so the module sees no difference between an adapter and a
// direct binding.
void RegisterTexts(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "RenderAPI.InitLanguage", Bind<&RenderAPI::InitLanguage>(domain));
    RegisterFunction(state, "RenderAPI.VerLan", Bind<&RenderAPI::VerLan>(domain));
    RegisterFunction(state, "RenderAPI.GetLanNameShort", Bind<&RenderAPI::GetLanNameShort>(domain));
    RegisterFunction(state, "RenderAPI.GetTextByLanId", Bind<&GetTextByLanId>(domain));
    RegisterFunction(state, "RenderAPI.ConvertMultiLineText", Bind<&RenderAPI::ConvertMultiLineText>(domain));
    RegisterFunction(state, "ZEL.NumberExtension.ToLargeNum", Bind<&ToLargeNum>(domain));
}

void RegisterPlugins(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "PluginsTool.GetMD5HashFromFile", Bind<&PluginsTool::GetMD5HashFromFile>(domain));
}

// The message may be left out by the module; the check then gets an empty text.
void DebugCheck(bool b, const std::optional<std::string>& message) {
    GameDll::DebugHelper::Check(b, message.value_or(std::string()));
}

/// The debug aids the module drives: the frame-rate label, checks, debug commands, the inspector text, a
/// stopwatch, the debug log file and the debug lines.
void RegisterDebugAids(Script::LuaDomain& domain) {
    using GameDll::DebugHelper;
    using GameDll::DebugRenderer;
    lua_State* state = domain.State();
    RegisterFunction(state, "GameDll.DebugHelper.show", Bind<&DebugHelper::show>(domain));
    RegisterFunction(state, "GameDll.DebugHelper.hide", Bind<&DebugHelper::hide>(domain));
    RegisterFunction(state, "GameDll.DebugHelper.frame", Bind<&DebugHelper::frame>(domain));
    RegisterFunction(state, "GameDll.DebugHelper.GetFps", Bind<&DebugHelper::GetFps>(domain));
    RegisterFunction(state, "GameDll.DebugHelper.Check", Bind<&DebugCheck>(domain));
    RegisterFunction(state, "GameDll.DebugHelper.Core2GameDllCmd",
                     Bind<&DebugHelper::Core2GameDllCmd>(domain));
    RegisterFunction(state, "GameDll.DebugHelper.LogToInspector", Bind<&DebugHelper::LogToInspector>(domain));
    RegisterFunction(state, "GameDll.DebugHelper.StartStopwatch", Bind<&DebugHelper::StartStopwatch>(domain));
    RegisterFunction(state, "GameDll.DebugHelper.StopStopwatch", Bind<&DebugHelper::StopStopwatch>(domain));
    RegisterFunction(state, "GameDll.DebugRenderer.LogError", Bind<&DebugRenderer::LogError>(domain));
    RegisterFunction(state, "GameDll.DebugRenderer.OnGUI", Bind<&DebugRenderer::OnGUI>(domain));
    RegisterFunction(state, "GameDll.DebugRenderer.AddLineObject",
                     Bind<&DebugRenderer::AddLineObject>(domain));
    RegisterFunction(state, "GameDll.DebugRenderer.AddLinesObject",
                     Bind<&DebugRenderer::AddLinesObject>(domain));
    RegisterFunction(state, "GameDll.DebugRenderer.ClearLinesObject",
                     Bind<&DebugRenderer::ClearLinesObject>(domain));
}

/// Access by name to the members that core classes open to the module; a missing or refused member raises
/// an error in the module.
void RegisterReflection(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    const std::string tool = "ClassPrivateTool.";
    // Puts the shared prefix before each name, so "GetField" is registered as
    // "ClassPrivateTool.GetField". The operation is taken by value so that it can be moved into
    // the registration.
    auto bind = [&](const char* name, Script::Operation operation) {
        RegisterFunction(state, tool + name, std::move(operation));
    };
    bind("GetPrivateField", Bind<&ClassPrivateTool::GetPrivateField>(domain));
    bind("GetField", Bind<&ClassPrivateTool::GetField>(domain));
    bind("GetPrivateProperty", Bind<&ClassPrivateTool::GetPrivateProperty>(domain));
    bind("GetProperty", Bind<&ClassPrivateTool::GetProperty>(domain));
    bind("SetPrivateField", Bind<&ClassPrivateTool::SetPrivateField>(domain));
    bind("SetField", Bind<&ClassPrivateTool::SetField>(domain));
    bind("SetPrivateProperty", Bind<&ClassPrivateTool::SetPrivateProperty>(domain));
    bind("SetProperty", Bind<&ClassPrivateTool::SetProperty>(domain));
    bind("CallPrivateMethod", Bind<&ClassPrivateTool::CallPrivateMethod>(domain));
    bind("CallMethod", Bind<&ClassPrivateTool::CallMethod>(domain));
    bind("SetStaticPrivateField", Bind<&ClassPrivateTool::SetStaticPrivateField>(domain));
    bind("GetStaticPrivateField", Bind<&ClassPrivateTool::GetStaticPrivateField>(domain));
    bind("GetStaticPrivateProperty", Bind<&ClassPrivateTool::GetStaticPrivateProperty>(domain));
    bind("SetStaticPrivateProperty", Bind<&ClassPrivateTool::SetStaticPrivateProperty>(domain));
    bind("CallStaticPrivateMethod", Bind<&ClassPrivateTool::CallStaticPrivateMethod>(domain));
}

// Registers enumeration lookups, file and platform queries, counters, ads and event tracking.
// AddCounter answers a 64-bit id, which its adapter returns without narrowing.
void RegisterServices(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "RenderAPI.GetEnumValues", Bind<&RenderAPI::GetEnumValues>(domain));
    RegisterFunction(state, "RenderAPI.GetEnumString", Bind<&RenderAPI::GetEnumString>(domain));
    RegisterFunction(state, "RenderAPI.ReadTxtFile", Bind<&ReadTxtFile>(domain));
    RegisterFunction(state, "RenderAPI.GetWorkSpaceName", Bind<&RenderAPI::GetWorkSpaceName>(domain));
    RegisterFunction(state, "RenderAPI.IsAndroid", Bind<&RenderAPI::IsAndroid>(domain));
    RegisterFunction(state, "RenderAPI.IsEditor", Bind<&RenderAPI::IsEditor>(domain));
    RegisterFunction(state, "RenderAPI.AddCounter", Bind<&AddCounter>(domain));
    RegisterFunction(state, "RenderAPI.RemoveCounter", Bind<&RenderAPI::RemoveCounter>(domain));
    RegisterFunction(state, "RenderAPI.ShowRewardedAds", Bind<&ShowRewardedAds>(domain));
    RegisterFunction(state, "RenderAPI.trackEvent", Bind<&TrackEvent>(domain));
}

void RegisterDictionaries(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    // This is where the module gets the handles that the six Dic operations below take as their
    // first argument.
    RegisterFunction(state, "VariantDictionary.New", Bind<&VariantDictionary::NewHandle>(domain));
    RegisterFunction(state, "RenderAPI.DicGetCount", Bind<&DicGetCount>(domain));
    RegisterFunction(state, "RenderAPI.DicForeach", Bind<&DicForeach>(domain));
    RegisterFunction(state, "RenderAPI.DicAdd", Bind<&DicAdd>(domain));
    RegisterFunction(state, "RenderAPI.DicRemove", Bind<&DicRemove>(domain));
    RegisterFunction(state, "RenderAPI.DicGetValue", Bind<&DicGetValue>(domain));
    RegisterFunction(state, "RenderAPI.DicContainsKey", Bind<&DicContainsKey>(domain));
}

}  // namespace

// The local groups read the domain's Lua state at once, so that state must exist before this call.
void FacadeBindings::Register(Script::LuaDomain& domain) {
    // Enumerations the module may ask for by name.
    EnumNames::Register<GameDll::GameLayer>();
    RegisterTexts(domain);
    RegisterPlugins(domain);
    RegisterServices(domain);
    RegisterReflection(domain);
    RegisterDebugAids(domain);
    RegisterDictionaries(domain);
    FacadeBattleBindings::Register(domain);
    RenderEventBindings::Register(domain);
    RenderObjectBindings::Register(domain);
    BattleHudBindings::Register(domain);
    DataSaverBindings::Register(domain);
    NetworkBindings::Register(domain);
    LevelBindings::Register(domain);
    CampaignBindings::Register(domain);
    AudioBindings::Register(domain);
    CameraBindings::Register(domain);
    SkillAimBindings::Register(domain);
    WindowBindings::Register(domain);
    ResourceBindings::Register(domain);
    SimulationBindings::Register(domain);
    ToolBindings::Register(domain);
    // One class registers its operations in four parts, and all four calls are needed for the full
    // set.
    FacadeOperationBindings::RegisterObjects(domain);
    FacadeOperationBindings::RegisterUI(domain);
    FacadeOperationBindings::RegisterWidgets(domain);
    FacadeOperationBindings::RegisterModule(domain);
}
