#pragma once
/// The one way compiled operations are bound for the module. An operation is bound from its signature:
/// every argument is checked against its parameter type before the call, and a wrong type, or a nil where a
/// value is needed, is a logged error naming the operation and the argument, after which the operation
/// answers its neutral value (nil, false, 0 or "") without running. Each parameter type has one rule:
/// - bool, numbers and texts need a value of that kind (an integer parameter takes a whole float that it
///   holds); text views, the paths and names an operation lets callers leave out, take nil as empty;
/// - lists need a list whose every element passes its own rule; vectors and colours need a list of numbers;
/// - objects take a handle of that class, or nil for an absent target (the operation reports that itself);
///   the handle of a destroyed engine object, or of a battle entity its battle no longer holds, reads as nil;
/// - callbacks need a Lua function; `Variant` parameters take anything, for the few that accept several.
/// The binding also records the operation's parameter and result types for the list of module operations.
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/Variant.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"

namespace Binding {

/// The argument at index, or null past the end.
inline const Variant& ArgumentAt(const VariantArray& arguments, std::size_t index) {
    static const Variant null;
    return index < arguments.size() ? arguments[index] : null;
}

/// The kind of a value as the error line names it.
std::string KindText(const Variant& value);
/// Logs the refusal of an argument of the operation being called; `position` counts from 1.
void LogInvalidArgument(std::size_t position, std::string_view typeText, const Variant& value);

template <class T>
struct Parameter;

template <class T>
using ParameterOf = Parameter<std::remove_cvref_t<T>>;

/// The module-side name of a parameter or result type, for errors and the list of operations.
template <class T>
std::string TypeText() {
    using V = std::remove_cvref_t<T>;
    if constexpr (requires { Parameter<V>::Text(); }) {
        return Parameter<V>::Text();
    } else if constexpr (requires { HotFix::TypeName<V>::value; }) {
        return std::string(HotFix::TypeName<V>::value);
    } else {
        static_assert(sizeof(V) == 0, "no module-side name for this type");
    }
}

/// Whether a value passes the rule of a type that converts through the slots' Variant conversions.
template <class V>
bool AcceptsConverted(const Variant& value) {
    if constexpr (std::is_same_v<V, Variant>) {
        return true;
    } else if constexpr (HotFix::BoundByValue<V>) {
        if (!value.IsArray())
            return false;
        for (const Variant& component : value.AsArray())
            if (!component.IsNumber() && !component.IsArray())
                return false;
        return true;
    } else if constexpr (std::is_same_v<V, bool>) {
        return value.IsBool();
    } else if constexpr (std::is_enum_v<V>) {
        return value.IsInt();
    } else if constexpr (std::is_integral_v<V>) {
        // A whole number that V holds; a float from the module's arithmetic counts when it is whole.
        if (value.IsInt())
            return std::in_range<V>(value.AsInt());
        if (!value.IsDouble())
            return false;
        const double number = value.AsDouble();
        return number == std::trunc(number) && number >= static_cast<double>(std::numeric_limits<V>::min()) &&
               number < std::ldexp(1.0, std::numeric_limits<V>::digits);
    } else if constexpr (std::is_floating_point_v<V>) {
        return value.IsNumber();
    } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
        return value.IsString();
    } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        return value.IsNull() || value.IsString();
    } else if constexpr (HotFix::IsVector<V>::value) {
        if (!value.IsArray())
            return false;
        for (const Variant& element : value.AsArray())
            if (!AcceptsConverted<typename V::value_type>(element))
                return false;
        return true;
    } else if constexpr (std::is_pointer_v<V> || HotFix::IsSharedPtr<V>::value) {
        if (value.IsNull())
            return true;
        if (!value.IsObject())
            return false;
        if (HotFix::FromVariant<V>(value) != nullptr)
            return true;
        // A destroyed engine object's handle, or one of an entity its battle no longer holds, reads as an
        // absent target.
        const ObjectHandle& handle = value.AsObject();
        if (HotFix::BattleEntityIds::IsHandleType(handle.type))
            return HotFix::BattleEntityIds::Find(
                       *static_cast<const HotFix::BattleEntityId*>(handle.ptr.get())) == nullptr;
        return HotFix::IsEngineHandleType(handle.type) &&
               HotFix::FromVariant<Engine::Object*>(value) == nullptr;
    } else {
        static_assert(sizeof(V) == 0, "type cannot cross from the module");
    }
}

/// How a parameter of type T is checked and read: the value that lives for the call.
template <class T>
struct Parameter {
    using Stored = T;
    static bool Accepts(const Variant& value) { return AcceptsConverted<T>(value); }
    static Stored From(Script::LuaDomain&, const Variant& value) { return HotFix::FromVariant<T>(value); }
};

/// The module's signed byte (the slots' type names have none: no patchable method takes one).
template <>
struct Parameter<int8_t> {
    using Stored = int8_t;
    static bool Accepts(const Variant& value) { return AcceptsConverted<int8_t>(value); }
    static Stored From(Script::LuaDomain&, const Variant& value) {
        return HotFix::FromVariant<int8_t>(value);
    }
    static std::string Text() { return "System.SByte"; }
};

/// Views need an owned text behind them for the call. They are the paths and names that the compiled
/// operations let callers leave out, so nil reads as the empty text.
template <>
struct Parameter<std::string_view> {
    using Stored = std::string;
    static bool Accepts(const Variant& value) { return value.IsString() || value.IsNull(); }
    static Stored From(Script::LuaDomain&, const Variant& value) { return value.AsString(); }
    static std::string Text() { return "System.String"; }
};

/// A value of T, or nil for none.
template <class T>
struct Parameter<std::optional<T>> {
    using Stored = std::optional<T>;
    static bool Accepts(const Variant& value) { return value.IsNull() || Parameter<T>::Accepts(value); }
    static Stored From(Script::LuaDomain& domain, const Variant& value) {
        if (value.IsNull())
            return std::nullopt;
        return Stored(Parameter<T>::From(domain, value));
    }
    static std::string Text() { return TypeText<T>() + " or nil"; }
};

/// A Lua function becomes a callable that calls it back on the domain.
template <class R, class... A>
struct Parameter<std::function<R(A...)>> {
    using Stored = std::function<R(A...)>;
    static bool Accepts(const Variant& value) {
        return value.IsObject() && value.AsObject().type == Script::LuaValueType;
    }
    static Stored From(Script::LuaDomain& domain, const Variant& callback) {
        return [&domain, callback](A... arguments) -> R {
            const Variant result = Script::CallFunction(domain, callback, {HotFix::ToVariant(arguments)...});
            if constexpr (!std::is_void_v<R>)
                return HotFix::FromVariant<R>(result);
        };
    }
    static std::string Text() {
        std::string text = "function(";
        std::size_t index = 0;
        ((text += (index++ != 0 ? ", " : "") + TypeText<A>()), ...);
        text += ")";
        if constexpr (!std::is_void_v<R>)
            text += " -> " + TypeText<R>();
        return text;
    }
};

/// The same callback, or nil for none.
template <class R, class... A>
struct Parameter<std::optional<std::function<R(A...)>>> {
    using Stored = std::function<R(A...)>;
    static bool Accepts(const Variant& value) {
        return value.IsNull() || Parameter<std::function<R(A...)>>::Accepts(value);
    }
    static Stored From(Script::LuaDomain& domain, const Variant& callback) {
        return callback.IsNull() ? Stored{} : Parameter<std::function<R(A...)>>::From(domain, callback);
    }
    static std::string Text() { return Parameter<std::function<R(A...)>>::Text() + " or nil"; }
};

/// Operations that build interpreter values (tables) take the domain first; the module does not pass it.
template <>
struct Parameter<Script::LuaDomain> {};

template <class... A>
struct FirstIsDomain : std::false_type {};
template <class First, class... Rest>
struct FirstIsDomain<First, Rest...> : std::is_same<std::remove_cvref_t<First>, Script::LuaDomain> {};

template <class F>
struct Signature;

template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Parameters = std::tuple<A...>;
    static constexpr bool TakesDomain = FirstIsDomain<A...>::value;
    static constexpr std::size_t First = TakesDomain ? 1 : 0;
    static constexpr std::size_t Arity = sizeof...(A);
};

/// The neutral value an operation answers when an argument is refused: nil for objects and lists.
template <class R>
Variant NeutralResult() {
    using V = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<R> || std::is_reference_v<R> || std::is_same_v<V, Variant> ||
                  HotFix::IsVector<V>::value || !std::is_default_constructible_v<V>) {
        return Variant{};
    } else {
        return HotFix::ToVariant(V{});
    }
}

template <auto F, std::size_t... I>
bool ArgumentsPass(const VariantArray& arguments, std::index_sequence<I...>) {
    using S = Signature<decltype(F)>;
    bool pass = true;
    (
        [&] {
            using P = ParameterOf<std::tuple_element_t<S::First + I, typename S::Parameters>>;
            const Variant& value = ArgumentAt(arguments, I);
            if (pass && !P::Accepts(value)) {
                LogInvalidArgument(
                    I + 1, TypeText<std::tuple_element_t<S::First + I, typename S::Parameters>>(), value);
                pass = false;
            }
        }(),
        ...);
    return pass;
}

template <auto F, std::size_t... I>
Variant Invoke(Script::LuaDomain& domain, const VariantArray& arguments, std::index_sequence<I...>) {
    using S = Signature<decltype(F)>;
    std::tuple<typename ParameterOf<std::tuple_element_t<S::First + I, typename S::Parameters>>::Stored...>
        stored{ParameterOf<std::tuple_element_t<S::First + I, typename S::Parameters>>::From(
            domain, ArgumentAt(arguments, I))...};
    auto call = [&]() -> decltype(auto) {
        if constexpr (S::TakesDomain)
            return F(domain, std::get<I>(stored)...);
        else
            return F(std::get<I>(stored)...);
    };
    if constexpr (std::is_void_v<typename S::Result>) {
        call();
        return Variant{};
    } else {
        return HotFix::ToVariant(call());
    }
}

template <auto F>
using ModuleArguments =
    std::make_index_sequence<Signature<decltype(F)>::Arity - Signature<decltype(F)>::First>;

/// Checks the module's arguments and calls F with them, or logs the refused one and answers neutrally.
template <auto F>
Variant Call(Script::LuaDomain& domain, const VariantArray& arguments) {
    if (!ArgumentsPass<F>(arguments, ModuleArguments<F>{}))
        return NeutralResult<typename Signature<decltype(F)>::Result>();
    return Invoke<F>(domain, arguments, ModuleArguments<F>{});
}

/// "(parameter types) -> result type" of F as the module sees it.
template <auto F>
std::string SignatureText() {
    using S = Signature<decltype(F)>;
    std::string text = "(";
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::size_t index = 0;
        ((text += (index++ != 0 ? ", " : "") +
                  TypeText<std::tuple_element_t<S::First + I, typename S::Parameters>>()),
         ...);
    }
    (ModuleArguments<F>{});
    text += ")";
    if constexpr (!std::is_void_v<typename S::Result>)
        text += " -> " + TypeText<typename S::Result>();
    return text;
}

/// F as an operation the module can call.
template <auto F>
Script::Operation Bind(Script::LuaDomain& domain) {
    return {[&domain](const VariantArray& arguments) { return Call<F>(domain, arguments); },
            SignatureText<F>()};
}

/// Of two overloads that differ in their first parameter, the first one that the first argument converts
/// to; otherwise the second, which meets an absent target with its neutral value.
template <auto First, auto Second>
Script::Operation BindEither(Script::LuaDomain& domain) {
    using Target = std::tuple_element_t<0, typename Signature<decltype(First)>::Parameters>;
    return {[&domain](const VariantArray& arguments) {
                if (HotFix::FromVariant<Target>(ArgumentAt(arguments, 0)) != nullptr)
                    return Call<First>(domain, arguments);
                return Call<Second>(domain, arguments);
            },
            SignatureText<First>() + " | " + SignatureText<Second>()};
}

/// Picks the overload of a static function with these parameters, as a constant.
template <class... A>
struct Overload {
    template <class R>
    static constexpr auto Of(R (*function)(A...)) {
        return function;
    }
};

}  // namespace Binding
