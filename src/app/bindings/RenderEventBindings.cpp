#include "app/bindings/RenderEventBindings.h"

#include <lua.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bindings/BattleResultBinding.h"
#include "app/bindings/Binder.h"
#include "app/event/RenderEvent.h"
#include "app/facade/RenderAPI.h"
#include "app/script/LuaRef.h"
#include "battle/units/Entity.h"

namespace {
using GameDll::RenderEvent;

/// The signature of a field of the table, from its member pointer.
template <class T>
struct FieldOf;
template <class R, class... A>
struct FieldOf<GameDll::RenderEventCallback<R(A...)> RenderEvent::*> {
    using Callback = GameDll::RenderEventCallback<R(A...)>;
    using Function = std::function<R(A...)>;
    using Result = R;
};

/// A handler the module added, kept so that removing its Lua function finds it again.
struct ModuleHandler {
    const void* field;
    Variant function;
    std::shared_ptr<const void> handler;
};

std::vector<ModuleHandler>& ModuleHandlers() {
    static std::vector<ModuleHandler> handlers;
    return handlers;
}

/// True when both handles keep the same Lua function.
bool SameFunction(Script::LuaDomain& domain, const Variant& a, const Variant& b) {
    lua_State* state = domain.State();
    static_cast<const Script::LuaRef*>(a.AsObject().ptr.get())->Push(state);
    static_cast<const Script::LuaRef*>(b.AsObject().ptr.get())->Push(state);
    const bool same = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return same;
}

template <auto Member>
struct Field {
    using Signature = FieldOf<decltype(Member)>;
    using Function = typename Signature::Function;

    static typename Signature::Callback& Of() { return (*RenderAPI::GRenderEvent).*Member; }

    static typename Signature::Callback::Handler MakeHandler(Script::LuaDomain& domain,
                                                             const Variant& function) {
        return Signature::Callback::MakeHandler(Binding::Parameter<Function>::From(domain, function));
    }

    /// The Lua function given for the field's handler; a refused one is logged and gives false.
    static bool Accepts(const Variant& function, bool nilAllowed) {
        if ((nilAllowed && function.IsNull()) || Binding::Parameter<Function>::Accepts(function))
            return true;
        Binding::LogInvalidArgument(1, Binding::TypeText<Function>(), function);
        return false;
    }

    /// Appends the Lua function as a handler; adding it twice makes it run twice.
    static void Add(Script::LuaDomain& domain, const Variant& function) {
        if (!Accepts(function, false))
            return;
        auto handler = MakeHandler(domain, function);
        Of().Add(handler);
        ModuleHandlers().push_back({&Of(), function, handler});
    }

    /// Takes out the most recently added handler made for this Lua function; nothing when there is none.
    static void Remove(Script::LuaDomain& domain, const Variant& function) {
        if (!Accepts(function, false))
            return;
        auto& handlers = ModuleHandlers();
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
            if (it->field == &Of() && SameFunction(domain, it->function, function)) {
                Of().Remove(std::static_pointer_cast<const Function>(it->handler));
                handlers.erase(std::next(it).base());
                return;
            }
        }
    }

    /// Replaces every handler of the field, the core's included; nil leaves only the no-op.
    static void Set(Script::LuaDomain& domain, const Variant& function) {
        if (!Accepts(function, true))
            return;
        std::erase_if(ModuleHandlers(), [](const ModuleHandler& entry) { return entry.field == &Of(); });
        if (function.IsNull()) {
            Of().Set(nullptr);
            return;
        }
        auto handler = MakeHandler(domain, function);
        Of().Set(handler);
        ModuleHandlers().push_back({&Of(), function, handler});
    }
};

/// An operation that takes the field's handler, listed with the handler's type.
template <class Function>
Script::Operation TakingHandler(Script::Operation operation, bool nilAllowed) {
    operation.signature = "(" + Binding::TypeText<Function>() + (nilAllowed ? " or nil)" : ")");
    return operation;
}

/// Raising from the module: the arguments in the field's order; the result of OnCallFunction comes back.
template <auto Member, class R, class... A>
struct Raiser {
    static R Raise(A... arguments) { return Field<Member>::Of().Raise(arguments...); }
};
template <auto Member, class F>
struct RaiserOf;
template <auto Member, class R, class... A>
struct RaiserOf<Member, std::function<R(A...)>> : Raiser<Member, R, A...> {};

template <auto Member>
void RegisterField(Script::LuaDomain& domain, const std::string& name) {
    using F = Field<Member>;
    lua_State* state = domain.State();
    const std::string prefix = "RenderAPI.GRenderEvent." + name;
    using Function = typename F::Function;
    Script::RegisterFunction(state, prefix + ".Add",
                             TakingHandler<Function>(Binding::Bind<&F::Add>(domain), false));
    Script::RegisterFunction(state, prefix + ".Remove",
                             TakingHandler<Function>(Binding::Bind<&F::Remove>(domain), false));
    Script::RegisterFunction(state, prefix + ".Set",
                             TakingHandler<Function>(Binding::Bind<&F::Set>(domain), true));
    Script::RegisterFunction(state, prefix + ".Raise",
                             Binding::Bind<&RaiserOf<Member, typename F::Function>::Raise>(domain));
}

}  // namespace

void RenderEventBindings::Register(Script::LuaDomain& domain) {
#define TM_BIND_FIELD(Name) RegisterField<&RenderEvent::Name>(domain, #Name);
    TM_BIND_FIELD(OnNetStateChanged)
    TM_BIND_FIELD(OnFightNetStateChanged)
    TM_BIND_FIELD(OnCallFunction)
    TM_BIND_FIELD(OnCameraDirty)
    TM_BIND_FIELD(OnWellDead)
    TM_BIND_FIELD(OnChangeSceneResult)
    TM_BIND_FIELD(OnShowTip)
    TM_BIND_FIELD(OnGameResult)
    TM_BIND_FIELD(OnBattleResult)
    TM_BIND_FIELD(OnPassStageFail)
    TM_BIND_FIELD(OnBattlePrepareTimeChanged)
    TM_BIND_FIELD(OnPassStageSuccess)
    TM_BIND_FIELD(OnPassKillMonster)
    TM_BIND_FIELD(OnLoadingProChanged)
    TM_BIND_FIELD(OnBuildingAddResChanged)
    TM_BIND_FIELD(PickMoney)
    TM_BIND_FIELD(OnAddItem)
    TM_BIND_FIELD(OnChangeBuff)
    TM_BIND_FIELD(OnHeroBagAddItem)
    TM_BIND_FIELD(OnHeroBagRemoveItem)
    TM_BIND_FIELD(OnSkillIndicatorRed)
    TM_BIND_FIELD(OnSkillCastFinish)
    TM_BIND_FIELD(OnLoadedHero)
    TM_BIND_FIELD(AddMiniMap)
    TM_BIND_FIELD(RemoveMiniMap)
    TM_BIND_FIELD(OnHeroDead)
    TM_BIND_FIELD(OnShowSeatWell)
    TM_BIND_FIELD(OnStopSeatWell)
    TM_BIND_FIELD(OnStartSeatWell)
    TM_BIND_FIELD(OnShowActiveCamp)
    TM_BIND_FIELD(OnShowActiveWell)
    TM_BIND_FIELD(OnBuildStateChangeed)
    TM_BIND_FIELD(OnClickMiniMapNode)
    TM_BIND_FIELD(OnPickItem)
    TM_BIND_FIELD(OnShowTipLanId)
    TM_BIND_FIELD(OnSkillLevelUp)
    TM_BIND_FIELD(OnUseEquip)
    TM_BIND_FIELD(OnLevelUp)
    TM_BIND_FIELD(OnThreeOneTimeout)
    TM_BIND_FIELD(OnThreeOneChange)
#undef TM_BIND_FIELD
}
