#pragma once
/// Binds a static compiled function to the module from its signature: each argument is read through the
/// hot-patch slots' Variant conversions, Lua functions become std::function called back on the domain, and
/// the result crosses back the same way. Missing arguments read as the type's neutral value.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "app/hotfix/Variant.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"

namespace FacadeBinder {

/// The argument at index, or null past the end.
inline const Variant& ArgumentAt(const VariantArray& arguments, std::size_t index) {
    static const Variant null;
    return index < arguments.size() ? arguments[index] : null;
}

/// How a parameter of type T is read from the module: the value that lives for the call.
template <class T>
struct Parameter {
    using Stored = T;
    static Stored From(Script::LuaDomain&, const Variant& value) { return HotFix::FromVariant<T>(value); }
};

/// Views need an owned text behind them for the call.
template <>
struct Parameter<std::string_view> {
    using Stored = std::string;
    static Stored From(Script::LuaDomain&, const Variant& value) { return value.AsString(); }
};

/// A Lua function becomes a callable that calls it back on the domain; nil becomes an empty callable.
template <class R, class... A>
struct Parameter<std::function<R(A...)>> {
    using Stored = std::function<R(A...)>;
    static Stored From(Script::LuaDomain& domain, const Variant& callback) {
        if (callback.IsNull())
            return {};
        return [&domain, callback](A... arguments) -> R {
            const Variant result = Script::CallFunction(domain, callback, {HotFix::ToVariant(arguments)...});
            if constexpr (!std::is_void_v<R>)
                return HotFix::FromVariant<R>(result);
        };
    }
};

template <class F>
struct Signature;

template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Parameters = std::tuple<A...>;
    static constexpr std::size_t Arity = sizeof...(A);
};

template <class T>
using ParameterOf = Parameter<std::remove_cvref_t<T>>;

template <auto F, std::size_t... I>
Variant Invoke(Script::LuaDomain& domain, const VariantArray& arguments, std::index_sequence<I...>) {
    using S = Signature<decltype(F)>;
    std::tuple<typename ParameterOf<std::tuple_element_t<I, typename S::Parameters>>::Stored...> stored{
        ParameterOf<std::tuple_element_t<I, typename S::Parameters>>::From(domain,
                                                                           ArgumentAt(arguments, I))...};
    if constexpr (std::is_void_v<typename S::Result>) {
        F(std::get<I>(stored)...);
        return Variant{};
    } else {
        return HotFix::ToVariant(F(std::get<I>(stored)...));
    }
}

/// Calls F with the module's arguments.
template <auto F>
Variant Call(Script::LuaDomain& domain, const VariantArray& arguments) {
    return Invoke<F>(domain, arguments, std::make_index_sequence<Signature<decltype(F)>::Arity>{});
}

/// F as a function the module can call.
template <auto F>
Script::NativeFunction Bind(Script::LuaDomain& domain) {
    return [&domain](const VariantArray& arguments) { return Call<F>(domain, arguments); };
}

/// Of two overloads that differ in their first parameter, the first one that the first argument converts
/// to; otherwise the second, which meets an absent target with its neutral value.
template <auto First, auto Second>
Script::NativeFunction BindEither(Script::LuaDomain& domain) {
    using Target = std::tuple_element_t<0, typename Signature<decltype(First)>::Parameters>;
    return [&domain](const VariantArray& arguments) {
        if (HotFix::FromVariant<Target>(ArgumentAt(arguments, 0)) != nullptr)
            return Call<First>(domain, arguments);
        return Call<Second>(domain, arguments);
    };
}

/// Picks the overload of a static function with these parameters, as a constant.
template <class... A>
struct Overload {
    template <class R>
    static constexpr auto Of(R (*function)(A...)) {
        return function;
    }
};

}  // namespace FacadeBinder
