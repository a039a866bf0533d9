#pragma once
/// Conversions between the values of a compiled signature and the module's Variant.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/hotfix/BattleEntityIds.h"
#include "app/hotfix/EngineObjectIds.h"
#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/HotFixTypeName.h"
#include "app/hotfix/Variant.h"

namespace HotFix {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

/// Engine objects share one handle form whatever the static type they are passed as.
template <class T>
inline constexpr bool IsEngineObject = std::is_base_of_v<Engine::Object, T>;

/// Handles made for the engine's own classes carry a type name with this prefix.
inline constexpr std::string_view EngineTypePrefix = "Engine.";

/// Names of the classes of the core that derive from an engine object, learnt as their handles are made.
inline std::set<std::string, std::less<>>& EngineDerivedTypes() {
    static std::set<std::string, std::less<>> names;
    return names;
}

/// True when a handle of that type points at an engine object's base.
inline bool IsEngineHandleType(std::string_view type) {
    return type.starts_with(EngineTypePrefix) || EngineDerivedTypes().contains(type);
}

/// A compiled value as a Variant; engine objects and battle entities become ids looked up on use (a destroyed
/// engine object crosses as null), other class pointers borrowed handles named after their class.
template <class T>
Variant ToVariant(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, Variant>) {
        return value;
    } else if constexpr (std::is_null_pointer_v<V>) {
        return Variant{};
    } else if constexpr (BoundByValue<V>) {
        return ValueBinder<V>::To(value);
    } else if constexpr (std::is_same_v<V, bool>) {
        return Variant(value);
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        return Variant(static_cast<int64_t>(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        return Variant(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<V, std::string_view>) {
        return Variant(std::string_view(value));
    } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        return value ? Variant(*value) : Variant{};
    } else if constexpr (IsVector<V>::value) {
        VariantArray array;
        array.reserve(value.size());
        for (const auto& element : value) {
            array.push_back(ToVariant(element));
        }
        return Variant(std::move(array));
    } else if constexpr (IsSharedPtr<V>::value) {
        using Pointee = std::remove_cv_t<typename V::element_type>;
        if (value == nullptr) {
            return Variant{};
        }
        return Variant(
            ObjectHandle{std::const_pointer_cast<Pointee>(value), std::string(TypeName<Pointee>::value)});
    } else if constexpr (std::is_pointer_v<V>) {
        if (value == nullptr) {
            return Variant{};
        }
        using Pointee = std::remove_cv_t<std::remove_pointer_t<V>>;
        if constexpr (HandledByBattleId<Pointee>) {
            static const bool learnt =
                BattleEntityIds::HandleTypes().emplace(TypeName<Pointee>::value).second;
            (void)learnt;
            const int32_t entity = static_cast<const typename Pointee::ModuleHandleBase*>(value)->GetId();
            // The "none" id: an entity not registered yet, or destroyed; nothing can find it.
            if (entity == std::numeric_limits<int32_t>::min()) {
                return Variant{};
            }
            return Variant(ObjectHandle{
                std::make_shared<BattleEntityId>(BattleEntityId{BattleEntityIds::CurrentBattle(), entity}),
                std::string(TypeName<Pointee>::value)});
        } else if constexpr (IsEngineObject<Pointee>) {
            static const bool learnt = EngineDerivedTypes().emplace(TypeName<Pointee>::value).second;
            (void)learnt;
            auto* object = static_cast<Engine::Object*>(const_cast<Pointee*>(value));
            auto id = EngineObjectIds::IdOf(object);
            if (id == nullptr) {
                return Variant{};
            }
            return Variant(ObjectHandle{std::const_pointer_cast<EngineObjectId>(std::move(id)),
                                        std::string(TypeName<Pointee>::value)});
        }
        return Variant(
            ObjectHandle::Borrow(const_cast<Pointee*>(value), std::string(TypeName<Pointee>::value)));
    } else {
        static_assert(sizeof(V) == 0, "type cannot cross to the module");
    }
}

/// A Variant read back as a compiled value; a value of the wrong kind reads as the type's neutral value and
/// a handle of another class as null (an engine object reads as any class it really is).
template <class T>
T FromVariant(const Variant& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, Variant>) {
        return value;
    } else if constexpr (BoundByValue<V>) {
        return ValueBinder<V>::From(value);
    } else if constexpr (std::is_same_v<V, bool>) {
        return value.AsBool();
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        return static_cast<V>(value.AsInt());
    } else if constexpr (std::is_floating_point_v<V>) {
        return static_cast<V>(value.AsDouble());
    } else if constexpr (std::is_same_v<V, std::string>) {
        return value.AsString();
    } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        return value.IsString() ? V(value.AsString()) : V{};
    } else if constexpr (IsVector<V>::value) {
        V result;
        for (const auto& element : value.AsArray()) {
            result.push_back(FromVariant<typename V::value_type>(element));
        }
        return result;
    } else if constexpr (IsSharedPtr<V>::value) {
        using Pointee = std::remove_cv_t<typename V::element_type>;
        const ObjectHandle& handle = value.AsObject();
        if (handle.type != TypeName<Pointee>::value) {
            return nullptr;
        }
        return std::static_pointer_cast<Pointee>(handle.ptr);
    } else if constexpr (std::is_pointer_v<V>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<V>>;
        const ObjectHandle& handle = value.AsObject();
        if constexpr (HandledByBattleId<Pointee>) {
            // A handle made for any class of the tree reads as any class the entity really is.
            if (handle.ptr == nullptr || !BattleEntityIds::IsHandleType(handle.type)) {
                return nullptr;
            }
            using Base = typename Pointee::ModuleHandleBase;
            auto* entity = static_cast<Base*>(
                BattleEntityIds::Find(*static_cast<const BattleEntityId*>(handle.ptr.get())));
            return dynamic_cast<Pointee*>(entity);
        } else if constexpr (IsEngineObject<Pointee>) {
            if (handle.ptr == nullptr ||
                (handle.type != TypeName<Pointee>::value && !IsEngineHandleType(handle.type))) {
                return nullptr;
            }
            return dynamic_cast<Pointee*>(
                EngineObjectIds::Find(*static_cast<const EngineObjectId*>(handle.ptr.get())));
        }
        if (handle.type != TypeName<Pointee>::value) {
            return nullptr;
        }
        return static_cast<V>(handle.ptr.get());
    } else {
        static_assert(sizeof(V) == 0, "type cannot cross from the module");
    }
}

}  // namespace HotFix
