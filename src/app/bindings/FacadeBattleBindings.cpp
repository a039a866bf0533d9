#include "app/bindings/FacadeBattleBindings.h"

#include "app/facade/RenderAPI.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "battle/units/Entity.h"
#include "platform/core/GameObject.h"
#include "presentation/RenderEff.h"
#include "presentation/UResource.h"

namespace {

const Variant& Argument(const VariantArray& arguments, size_t index) {
    static const Variant null;
    return index < arguments.size() ? arguments[index] : null;
}

int32_t IntArgument(const VariantArray& arguments, size_t index) {
    return static_cast<int32_t>(Argument(arguments, index).AsInt());
}

}  // namespace

void FacadeBattleBindings::Register(lua_State* state) {
    using Script::RegisterFunction;
    RegisterFunction(state, "RenderAPI.IsNeedShowNumber", [](const VariantArray& arguments) {
        return Variant(RenderAPI::IsNeedShowNumber(
            HotFix::FromVariant<Engine::Vector3>(Argument(arguments, 0)), IntArgument(arguments, 1),
            IntArgument(arguments, 2), IntArgument(arguments, 3), Argument(arguments, 4).AsBool()));
    });
    RegisterFunction(state, "RenderAPI.PlayEntityEff", [](const VariantArray& arguments) {
        GameDll::RenderEff* eff =
            RenderAPI::PlayEntityEff(HotFix::FromVariant<GameDll::UResource*>(Argument(arguments, 0)),
                                     IntArgument(arguments, 1), Argument(arguments, 2).AsBool());
        return HotFix::ToVariant(eff);
    });
    RegisterFunction(state, "RenderAPI.GetEntityByAgent", [](const VariantArray& arguments) {
        const Variant& target = Argument(arguments, 0);
        BattleDll::Entity* entity = nullptr;
        if (auto* go = HotFix::FromVariant<Engine::GameObject*>(target))
            entity = RenderAPI::GetEntityByAgent(go);
        else
            entity = RenderAPI::GetEntityByAgent(HotFix::FromVariant<Engine::Component*>(target));
        return HotFix::ToVariant(entity);
    });
    RegisterFunction(state, "RenderAPI.PlayAnimation", [](const VariantArray& arguments) {
        RenderAPI::PlayAnimation(HotFix::FromVariant<Engine::GameObject*>(Argument(arguments, 0)),
                                 Argument(arguments, 1).AsString(),
                                 static_cast<float>(Argument(arguments, 2).AsDouble()),
                                 Argument(arguments, 3).AsString());
        return Variant{};
    });
}
