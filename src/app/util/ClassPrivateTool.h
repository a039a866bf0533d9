#pragma once
/// Access by name to fields, properties and methods of core objects and types, non-public ones included,
/// through a registry each class fills with the members it opens to the module. Values cross as Variant;
/// objects are handles whose type name is the run-time type looked up.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "app/hotfix/HotFixTypeName.h"
#include "app/hotfix/Variant.h"
#include "app/hotfix/VariantConvert.h"
#include "platform/core/Object.h"

class ClassPrivateTool {
public:
    enum class MemberKind { Field, Property, Method };
    enum class Visibility { Public, NonPublic };
    /// Reads the member of the instance (null for a static member).
    using Getter = std::function<Variant(void* instance)>;
    /// Writes it; throws std::invalid_argument for a value of the wrong type.
    using Setter = std::function<void(void* instance, const Variant& value)>;
    /// Calls it with the parameters in order; its result, null for none.
    using Invoker = std::function<Variant(void* instance, const VariantArray& parameters)>;
    struct Member {
        MemberKind kind = MemberKind::Field;
        Visibility visibility = Visibility::Public;
        bool isStatic = false;
        Getter get;
        Setter set;
        Invoker call;
        /// For a member of an engine class: the instance pointer of that class from its engine object.
        std::function<void*(Engine::Object*)> fromObject;
    };

    /// Adds a member of the type named typeName. A second method of one name makes that name ambiguous.
    static void Register(const std::string& typeName, const std::string& name, Member member);
    /// An instance field of T.
    template <class T, class V>
    static void RegisterField(const std::string& typeName, const std::string& name, Visibility visibility,
                              V T::*field);
    /// Forgets every member (tests).
    static void ClearRegistry();

    static Variant GetPrivateField(const Variant& instance, const std::string& fieldname);
    static Variant GetField(const Variant& instance, const std::string& fieldname);
    static Variant GetPrivateProperty(const Variant& instance, const std::string& propertyname);
    static Variant GetProperty(const Variant& instance, const std::string& propertyname);
    static void SetPrivateField(const Variant& instance, const std::string& fieldname, const Variant& value);
    static void SetField(const Variant& instance, const std::string& fieldname, const Variant& value);
    static void SetPrivateProperty(const Variant& instance, const std::string& propertyname,
                                   const Variant& value);
    static void SetProperty(const Variant& instance, const std::string& propertyname, const Variant& value);
    static Variant CallPrivateMethod(const Variant& instance, const std::string& name,
                                     const VariantArray& param);
    static Variant CallMethod(const Variant& instance, const std::string& name, const VariantArray& param);
    static void SetStaticPrivateField(const std::string& t, const std::string& name, const Variant& value);
    static Variant GetStaticPrivateField(const std::string& t, const std::string& name);
    static Variant GetStaticPrivateProperty(const std::string& t, const std::string& propertyname);
    static void SetStaticPrivateProperty(const std::string& t, const std::string& propertyname,
                                         const Variant& value);
    static Variant CallStaticPrivateMethod(const std::string& t, const std::string& name,
                                           const VariantArray& param);

    /// The value as V; throws std::invalid_argument when its kind does not fit V.
    template <class V>
    static V CheckedValue(const Variant& value);
};

template <class V>
V ClassPrivateTool::CheckedValue(const Variant& value) {
    bool fits = false;
    if constexpr (std::is_same_v<V, bool>) {
        fits = value.IsBool();
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        fits = value.IsInt();
    } else if constexpr (std::is_floating_point_v<V>) {
        fits = value.IsNumber();
    } else if constexpr (std::is_same_v<V, std::string>) {
        fits = value.IsString();
    } else {
        fits = true;
    }
    if (!fits)
        throw std::invalid_argument("value of the wrong type for the member");
    return HotFix::FromVariant<V>(value);
}

template <class T, class V>
void ClassPrivateTool::RegisterField(const std::string& typeName, const std::string& name,
                                     Visibility visibility, V T::*field) {
    Member member;
    member.kind = MemberKind::Field;
    member.visibility = visibility;
    member.get = [field](void* instance) { return HotFix::ToVariant(static_cast<T*>(instance)->*field); };
    member.set = [field](void* instance, const Variant& value) {
        static_cast<T*>(instance)->*field = CheckedValue<V>(value);
    };
    if constexpr (std::is_base_of_v<Engine::Object, T>)
        member.fromObject = [](Engine::Object* object) -> void* { return dynamic_cast<T*>(object); };
    Register(typeName, name, std::move(member));
}

TM_HOTFIX_TYPE_NAME(ClassPrivateTool, "ClassPrivateTool");
