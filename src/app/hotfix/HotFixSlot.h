#pragma once
/// The preamble of a patchable method. A class opts in once with TM_HOTFIX_TYPE_NAME and each method with
/// one line at the top of its body:
///
///     int64_t GameDll::CounterManager::AddCounter(int32_t ms, int32_t count) {
///         TM_HOTFIX_SLOT(GameDll::CounterManager, AddCounter, this, ms, count);
///         ...
///
/// (`nullptr` instead of `this` for a static method; TM_HOTFIX_SLOT_OF names the signature of an overload).
/// The slot's name is generated from the signature when the program is built; when the module has set the
/// slot, the slot's function runs with the instance and the arguments and its result is returned instead.
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "app/hotfix/HotFixTypeName.h"
#include "app/hotfix/SlotName.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"

namespace HotFix {

/// A method name usable as a template argument.
template <std::size_t N>
struct MethodLiteral {
    char chars[N]{};
    constexpr MethodLiteral(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            chars[i] = text[i];
        }
    }
    constexpr std::string_view View() const { return {chars, N - 1}; }
};

/// Parameter and result types of a method pointer.
template <class Fn>
struct Signature;
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Parameters = std::tuple<A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Parameters = std::tuple<A...>;
};

template <class Owner, class Fn, MethodLiteral Method>
consteval SlotName SlotNameOf() {
    using S = Signature<Fn>;
    return []<class... A>(std::tuple<A...>*) {
        return MakeSlotName(TypeName<Owner>::value, Method.View(),
                            {TypeNameOf<A>..., TypeNameOf<typename S::Result>});
    }(static_cast<typename S::Parameters*>(nullptr));
}

/// The generated name of a method's slot, kept as a constant.
template <class Owner, class Fn, MethodLiteral Method>
inline constexpr SlotName SlotNameFor = SlotNameOf<Owner, Fn, Method>();

/// The one slot of a name; created and registered when the program starts.
template <SlotName Name>
struct SlotHolder {
    static_assert(Name.length < SlotName::Capacity, "slot name too long");
    static inline Slot slot{Name.View()};
};

template <class Owner, class Fn, MethodLiteral Method>
Slot& SlotOf() {
    return SlotHolder<SlotNameOf<Owner, Fn, Method>()>::slot;
}

/// Calls a set slot with the instance and the arguments and converts its result to the method's result.
template <class Owner, class Fn, MethodLiteral Method, class Instance, class... Args>
typename Signature<Fn>::Result CallSlot(const Slot& slot, Instance instance, const Args&... args) {
    using Result = typename Signature<Fn>::Result;
    static_assert(std::is_null_pointer_v<Instance> != std::is_member_function_pointer_v<Fn>,
                  "a static method passes nullptr as its instance, any other method passes this");
    const VariantArray arguments{ToVariant(args)...};
    const Variant self = ToVariant(instance);
    if constexpr (std::is_void_v<Result>) {
        slot.Invoke(self, arguments);
    } else if constexpr (std::is_reference_v<Result>) {
        // A method that returns a reference to a value it keeps: the replacement's value is kept per method
        // and stays valid until the method's next patched call.
        static_assert(std::is_const_v<std::remove_reference_t<Result>>, "only const references can be kept");
        static std::remove_cvref_t<Result> kept;
        kept = FromVariant<std::remove_cvref_t<Result>>(slot.Invoke(self, arguments));
        return kept;
    } else {
        return FromVariant<Result>(slot.Invoke(self, arguments));
    }
}

}  // namespace HotFix

/// The slot preamble for a method that is not overloaded.
#define TM_HOTFIX_SLOT(Owner, Method, Instance, ...) \
    TM_HOTFIX_SLOT_OF(Owner, Method, decltype(&Owner::Method), Instance __VA_OPT__(, ) __VA_ARGS__)

/// The slot preamble with the method pointer type given, for overloads, e.g. `void (Main::*)(std::string)`.
#define TM_HOTFIX_SLOT_OF(Owner, Method, FnType, Instance, ...)                          \
    if (const ::HotFix::Slot& tmHotFixSlot = ::HotFix::SlotOf<Owner, FnType, #Method>(); \
        tmHotFixSlot.IsSet())                                                            \
    return ::HotFix::CallSlot<Owner, FnType, #Method>(tmHotFixSlot, Instance __VA_OPT__(, ) __VA_ARGS__)
