#include "app/bindings/FacadeBindings.h"

#include <charconv>

#include "app/bindings/FacadeBattleBindings.h"
#include "app/bindings/FacadeOperationBindings.h"
#include "app/debug/DebugHelper.h"
#include "app/facade/RenderAPI.h"
#include "app/facade/VariantDictionary.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/tool/GameLayer.h"
#include "app/tool/Tool.h"
#include "app/util/EnumNames.h"
#include "app/util/NumberExtension.h"
#include "app/util/PluginsTool.h"

namespace {

using Script::RegisterFunction;

const Variant& Argument(const VariantArray& arguments, size_t index) {
    static const Variant null;
    return index < arguments.size() ? arguments[index] : null;
}

/// The text form of a parameter of a text template.
std::string ParameterText(const Variant& value) {
    switch (value.GetKind()) {
        case Variant::Kind::String:
            return value.AsString();
        case Variant::Kind::Int:
            return std::to_string(value.AsInt());
        case Variant::Kind::Double: {
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.AsDouble(),
                                              std::chars_format::general, 15);
            return std::string(buffer, result.ptr);
        }
        case Variant::Kind::Bool:
            return value.AsBool() ? "True" : "False";
        default:
            return "";
    }
}

std::vector<std::string> ParameterTexts(const Variant& value) {
    std::vector<std::string> texts;
    for (const Variant& element : value.AsArray()) texts.push_back(ParameterText(element));
    return texts;
}

char Separator(const Variant& value, char fallback) {
    return value.IsString() && !value.AsString().empty() ? value.AsString()[0] : fallback;
}

Variant ArrayOf(const std::vector<int64_t>& values) {
    VariantArray array;
    for (int64_t value : values) array.emplace_back(value);
    return array;
}

void RegisterTexts(lua_State* state) {
    RegisterFunction(state, "RenderAPI.InitLanguage", [](const VariantArray& arguments) {
        RenderAPI::InitLanguage(static_cast<int32_t>(Argument(arguments, 0).AsInt()),
                                Argument(arguments, 1).AsString());
        return Variant{};
    });
    RegisterFunction(state, "RenderAPI.VerLan",
                     [](const VariantArray&) { return Variant(RenderAPI::VerLan()); });
    RegisterFunction(state, "RenderAPI.GetLanNameShort",
                     [](const VariantArray&) { return Variant(RenderAPI::GetLanNameShort()); });
    RegisterFunction(state, "RenderAPI.GetTextByLanId", [](const VariantArray& arguments) {
        const std::string& id = Argument(arguments, 0).AsString();
        if (arguments.size() < 2 || Argument(arguments, 1).IsNull())
            return Variant(RenderAPI::GetTextByLanId(id));
        return Variant(RenderAPI::GetTextByLanId(id, ParameterTexts(Argument(arguments, 1))));
    });
    RegisterFunction(state, "RenderAPI.ConvertMultiLineText", [](const VariantArray& arguments) {
        return Variant(RenderAPI::ConvertMultiLineText(Argument(arguments, 0).AsString()));
    });
    RegisterFunction(state, "ZEL.NumberExtension.ToLargeNum", [](const VariantArray& arguments) {
        const Variant& value = Argument(arguments, 0);
        const auto dots = static_cast<int32_t>(arguments.size() > 1 ? Argument(arguments, 1).AsInt() : 1);
        return Variant(value.IsDouble() ? ZEL::NumberExtension::ToLargeNum(value.AsDouble(), dots)
                                        : ZEL::NumberExtension::ToLargeNum(value.AsInt(), dots));
    });
}

void RegisterTools(lua_State* state) {
    RegisterFunction(state, "GameDll.Tool.ParseInts", [](const VariantArray& arguments) {
        const auto values = GameDll::Tool::ParseInts(Argument(arguments, 0).AsString(),
                                                     Separator(Argument(arguments, 1), ';'));
        return values ? ArrayOf(std::vector<int64_t>(values->begin(), values->end())) : Variant{};
    });
    RegisterFunction(state, "GameDll.Tool.GetAssetName", [](const VariantArray& arguments) {
        return Variant(GameDll::Tool::GetAssetName(Argument(arguments, 0).AsString()));
    });
    RegisterFunction(state, "GameDll.Tool.ConvertFloatString", [](const VariantArray& arguments) {
        const auto points = static_cast<int32_t>(arguments.size() > 1 ? Argument(arguments, 1).AsInt() : 2);
        return Variant(
            GameDll::Tool::ConvertFloatString(static_cast<float>(Argument(arguments, 0).AsDouble()), points));
    });
    RegisterFunction(state, "GameDll.DebugHelper.LogToInspector", [](const VariantArray& arguments) {
        GameDll::DebugHelper::LogToInspector(Argument(arguments, 0).AsString());
        return Variant{};
    });
    RegisterFunction(state, "PluginsTool.GetMD5HashFromFile", [](const VariantArray& arguments) {
        return Variant(PluginsTool::GetMD5HashFromFile(Argument(arguments, 0).AsString()));
    });
}

void RegisterServices(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "RenderAPI.GetEnumValues", [](const VariantArray& arguments) {
        return ArrayOf(RenderAPI::GetEnumValues(Argument(arguments, 0).AsString()));
    });
    RegisterFunction(state, "RenderAPI.GetEnumString", [](const VariantArray& arguments) {
        const auto name =
            RenderAPI::GetEnumString(Argument(arguments, 0).AsString(), Argument(arguments, 1).AsInt());
        return name ? Variant(*name) : Variant{};
    });
    RegisterFunction(state, "RenderAPI.ReadTxtFile", [](const VariantArray& arguments) {
        const auto lines = RenderAPI::ReadTxtFile(Argument(arguments, 0).AsString());
        if (!lines)
            return Variant{};
        VariantArray array;
        for (const auto& line : *lines) array.push_back(line ? Variant(*line) : Variant{});
        return Variant(std::move(array));
    });
    RegisterFunction(state, "RenderAPI.GetWorkSpaceName",
                     [](const VariantArray&) { return Variant(RenderAPI::GetWorkSpaceName()); });
    RegisterFunction(state, "RenderAPI.IsAndroid",
                     [](const VariantArray&) { return Variant(RenderAPI::IsAndroid()); });
    RegisterFunction(state, "RenderAPI.IsEditor",
                     [](const VariantArray&) { return Variant(RenderAPI::IsEditor()); });
    RegisterFunction(state, "RenderAPI.AddCounter", [&domain](const VariantArray& arguments) {
        const Variant callback = Argument(arguments, 2);
        return Variant(
            RenderAPI::AddCounter(static_cast<int32_t>(Argument(arguments, 0).AsInt()),
                                  static_cast<int32_t>(Argument(arguments, 1).AsInt()),
                                  [&domain, callback] { Script::CallFunction(domain, callback, {}); }));
    });
    RegisterFunction(state, "RenderAPI.RemoveCounter", [](const VariantArray& arguments) {
        RenderAPI::RemoveCounter(Argument(arguments, 0).AsInt());
        return Variant{};
    });
    RegisterFunction(state, "RenderAPI.ShowRewardedAds", [&domain](const VariantArray& arguments) {
        const Variant callback = Argument(arguments, 3);
        RenderAPI::RewardCallback report;
        if (!callback.IsNull()) {
            report = [&domain, callback](const std::string& tag, const std::string& adId, int32_t id,
                                         int32_t result) {
                Script::CallFunction(domain, callback,
                                     {Variant(tag), Variant(adId), Variant(id), Variant(result)});
            };
        }
        RenderAPI::ShowRewardedAds(Argument(arguments, 0).AsString(), Argument(arguments, 1).AsString(),
                                   static_cast<int32_t>(Argument(arguments, 2).AsInt()), std::move(report));
        return Variant{};
    });
    RegisterFunction(state, "RenderAPI.trackEvent", [](const VariantArray& arguments) {
        const Variant& data = Argument(arguments, 1);
        RenderAPI::trackEvent(Argument(arguments, 0).AsString(),
                              data.IsString() ? std::optional<std::string>(data.AsString()) : std::nullopt);
        return Variant{};
    });
}

void RegisterDictionaries(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "VariantDictionary.New",
                     [](const VariantArray&) { return VariantDictionary::NewHandle(); });
    RegisterFunction(state, "RenderAPI.DicGetCount", [](const VariantArray& arguments) {
        return Variant(RenderAPI::DicGetCount(VariantDictionary::FromHandle(Argument(arguments, 0))));
    });
    RegisterFunction(state, "RenderAPI.DicForeach", [&domain](const VariantArray& arguments) {
        const VariantDictionary* dic = VariantDictionary::FromHandle(Argument(arguments, 0));
        const Variant callback = Argument(arguments, 1);
        RenderAPI::DicForeach(dic, [&domain, &callback](const Variant& key, const Variant& value) {
            const Variant goOn = Script::CallFunction(domain, callback, {key, value});
            return !(goOn.IsBool() && !goOn.AsBool());
        });
        return Variant{};
    });
    RegisterFunction(state, "RenderAPI.DicAdd", [](const VariantArray& arguments) {
        RenderAPI::DicAdd(VariantDictionary::FromHandle(Argument(arguments, 0)), Argument(arguments, 1),
                          Argument(arguments, 2));
        return Variant{};
    });
    RegisterFunction(state, "RenderAPI.DicRemove", [](const VariantArray& arguments) {
        RenderAPI::DicRemove(VariantDictionary::FromHandle(Argument(arguments, 0)), Argument(arguments, 1));
        return Variant{};
    });
    RegisterFunction(state, "RenderAPI.DicGetValue", [](const VariantArray& arguments) {
        return RenderAPI::DicGetValue(VariantDictionary::FromHandle(Argument(arguments, 0)),
                                      Argument(arguments, 1));
    });
    RegisterFunction(state, "RenderAPI.DicContainsKey", [](const VariantArray& arguments) {
        return Variant(RenderAPI::DicContainsKey(VariantDictionary::FromHandle(Argument(arguments, 0)),
                                                 Argument(arguments, 1)));
    });
}

}  // namespace

void FacadeBindings::Register(Script::LuaDomain& domain) {
    // Enumerations the module may ask for by name.
    EnumNames::Register<GameDll::GameLayer>();
    RegisterTexts(domain.State());
    RegisterTools(domain.State());
    RegisterServices(domain);
    RegisterDictionaries(domain);
    FacadeBattleBindings::Register(domain.State());
    FacadeOperationBindings::RegisterObjects(domain);
    FacadeOperationBindings::RegisterUI(domain);
    FacadeOperationBindings::RegisterModule(domain);
}
