/*
 * Reads, writes and calls members of C++ types by name at run time, through callbacks stored
 * beforehand with Register. Each access first resolves the name to a Found, with OnInstance when
 * an object is given or OnType when a type name is given, and both rely on Lookup. Read, Write or
 * Call then runs the matching callback. The methods with Private in their name see only non-public
 * members, the other accessors only public ones. Failures detected here are thrown as
 * std::invalid_argument.
 */
#include "app/util/ClassPrivateTool.h"

#include <vector>

#include "app/hotfix/HotFixSlot.h"

namespace {

using Member = ClassPrivateTool::Member;
using MemberKind = ClassPrivateTool::MemberKind;
using Visibility = ClassPrivateTool::Visibility;

/// Members by type name, then by member name (several entries only for an ambiguous method name).
std::map<std::string, std::map<std::string, std::vector<Member>>>& Registry() {
    // A function-local static is built on first use, so Register also works from static
    // initialisers of other source files, whatever order they run in.
    static std::map<std::string, std::map<std::string, std::vector<Member>>> registry;
    return registry;
}

// Which members a lookup accepts by their static flag. The private accessors ask for exactly one
// side, the public ones for Either.
enum class Scope { Instance, Static, Either };

// A resolved member together with the object its callbacks are to work on.
struct Found {
    // Points into the registry, so it must be used before ClearRegistry runs or another entry is
    // added under the same name.
    const Member* member;
    // Null for a static member.
    void* instance;
};

// Supplies the word for Lookup's error text; the default branch covers methods.
const char* KindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::Field:
            return "field";
        case MemberKind::Property:
            return "property";
        default:
            return "method";
    }
}

// Finds the one registered member that fits the name, kind, visibility and scope, and throws when
// there is none or more than one. Only the exact type name is searched, not its base types, so an
// inherited member is found only if it was also registered under the derived name.
const Member& Lookup(const std::string& typeName, const std::string& name, MemberKind kind,
                     Visibility visibility, Scope scope) {
    std::vector<const Member*> matches;
    const auto type = Registry().find(typeName);
    // An unknown type and an unknown member both leave matches empty and end in the same error.
    if (type != Registry().end()) {
        if (const auto entry = type->second.find(name); entry != type->second.end()) {
            for (const Member& member : entry->second) {
                // Unless Either is asked for, the request and the flag must agree: Static with an
                // instance member compares true with false and is refused, while Instance with it
                // compares false with false and fits.
                const bool scopeFits = scope == Scope::Either || (scope == Scope::Static) == member.isStatic;
                // Filtering comes before counting, so a public field and a private method of the
                // same name do not clash.
                if (member.kind == kind && member.visibility == visibility && scopeFits)
                    matches.push_back(&member);
            }
        }
    }
    if (matches.empty()) {
        throw std::invalid_argument(std::string("no ") + KindName(kind) + " '" + name + "' on type '" +
                                    typeName + "'");
    }
    // Only a name is given, with no parameter types to choose an overload by, so several matches
    // are refused instead of guessed at. A field or property registered twice ends here too.
    if (matches.size() > 1)
        throw std::invalid_argument("ambiguous method name '" + name + "' on '" + typeName + "'");
    // The reference is to the entry in the registry, not to the local list, so it outlives this
    // call.
    return *matches.front();
}

// Resolves a member for an object. The type name comes from the object's handle, not from the
// caller, and the result carries the pointer the callbacks expect.
Found OnInstance(const Variant& instance, const std::string& name, MemberKind kind, Visibility visibility,
                 Scope scope) {
    const ObjectHandle& handle = instance.AsObject();
    // This comes before the lookup, so even a static member reached through an instance needs a
    // handle that is not null.
    if (!handle.ptr)
        throw std::invalid_argument("no instance for member '" + name + "'");
    const Member& member = Lookup(handle.type, name, kind, visibility, scope);
    // A static member needs no object, so the check for a destroyed instance below does not apply
    // to it.
    if (member.isStatic)
        return {&member, nullptr};
    // Engine objects cross as ids: the instance is looked up, and a destroyed one is no instance.
    if (HotFix::IsEngineHandleType(handle.type)) {
        Engine::Object* object = HotFix::FromVariant<Engine::Object*>(instance);
        // fromObject converts the base pointer to the registered type before the type is lost in
        // void*, since the two addresses can differ under multiple inheritance. Without it the
        // base pointer is used as it is, and a null object stays null.
        void* typed = object != nullptr && member.fromObject ? member.fromObject(object) : object;
        if (typed == nullptr)
            throw std::invalid_argument("the instance of member '" + name + "' has been destroyed");
        return {&member, typed};
    }
    // This pointer does not keep the object alive; the handle inside instance does, so the result
    // should be used while instance exists.
    return {&member, handle.ptr.get()};
}

Variant Read(const Found& found, const std::string& name) {
    // A member registered without a getter is reported by name instead of calling an empty
    // callback.
    if (!found.member->get)
        throw std::invalid_argument("member '" + name + "' cannot be read");
    return found.member->get(found.instance);
}

void Write(const Found& found, const std::string& name, const Variant& value) {
    // Read-only members have no setter and are refused here, before anything changes.
    if (!found.member->set)
        throw std::invalid_argument("member '" + name + "' cannot be written");
    found.member->set(found.instance, value);
}

Variant Call(const Found& found, const std::string& name, const VariantArray& parameters) {
    if (!found.member->call)
        throw std::invalid_argument("member '" + name + "' cannot be called");
    // The parameters are not checked here for number or type; the callback receives them as given.
    return found.member->call(found.instance, parameters);
}

// Resolves a static member from a type name alone. It looks only for non-public ones; public
// static members are reached through an instance, by the accessors that use Scope::Either.
Found OnType(const std::string& typeName, const std::string& name, MemberKind kind) {
    return {&Lookup(typeName, name, kind, Visibility::NonPublic, Scope::Static), nullptr};
}

}  // namespace

void ClassPrivateTool::Register(const std::string& typeName, const std::string& name, Member member) {
    // Both map levels are created on demand. A repeated registration is added beside the first and
    // does not replace it, so a second entry with the same kind, visibility and static flag makes
    // Lookup throw for that name.
    Registry()[typeName][name].push_back(std::move(member));
}

void ClassPrivateTool::ClearRegistry() {
    TM_HOTFIX_SLOT(ClassPrivateTool, ClearRegistry, nullptr);
    // From here on lookups throw until the members are registered again.
    Registry().clear();
}

Variant ClassPrivateTool::GetPrivateField(const Variant& instance, const std::string& fieldname) {
    TM_HOTFIX_SLOT(ClassPrivateTool, GetPrivateField, nullptr, instance, fieldname);
    // Scope::Instance leaves out private static fields; those are read with GetStaticPrivateField.
    return Read(OnInstance(instance, fieldname, MemberKind::Field, Visibility::NonPublic, Scope::Instance),
                fieldname);
}

Variant ClassPrivateTool::GetField(const Variant& instance, const std::string& fieldname) {
    TM_HOTFIX_SLOT(ClassPrivateTool, GetField, nullptr, instance, fieldname);
    // Scope::Either lets a public static field be read through any instance of its type.
    return Read(OnInstance(instance, fieldname, MemberKind::Field, Visibility::Public, Scope::Either),
                fieldname);
}

Variant ClassPrivateTool::GetPrivateProperty(const Variant& instance, const std::string& propertyname) {
    TM_HOTFIX_SLOT(ClassPrivateTool, GetPrivateProperty, nullptr, instance, propertyname);
    // Kinds are kept apart: a private field with this name is not found as a property.
    return Read(
        OnInstance(instance, propertyname, MemberKind::Property, Visibility::NonPublic, Scope::Instance),
        propertyname);
}

Variant ClassPrivateTool::GetProperty(const Variant& instance, const std::string& propertyname) {
    TM_HOTFIX_SLOT(ClassPrivateTool, GetProperty, nullptr, instance, propertyname);
    return Read(OnInstance(instance, propertyname, MemberKind::Property, Visibility::Public, Scope::Either),
                propertyname);
}

void ClassPrivateTool::SetPrivateField(const Variant& instance, const std::string& fieldname,
                                       const Variant& value) {
    TM_HOTFIX_SLOT(ClassPrivateTool, SetPrivateField, nullptr, instance, fieldname, value);
    // OnInstance is evaluated before Write starts, so a failed lookup throws with the object
    // unchanged.
    Write(OnInstance(instance, fieldname, MemberKind::Field, Visibility::NonPublic, Scope::Instance),
          fieldname, value);
}

void ClassPrivateTool::SetField(const Variant& instance, const std::string& fieldname, const Variant& value) {
    TM_HOTFIX_SLOT(ClassPrivateTool, SetField, nullptr, instance, fieldname, value);
    Write(OnInstance(instance, fieldname, MemberKind::Field, Visibility::Public, Scope::Either), fieldname,
          value);
}

void ClassPrivateTool::SetPrivateProperty(const Variant& instance, const std::string& propertyname,
                                          const Variant& value) {
    TM_HOTFIX_SLOT(ClassPrivateTool, SetPrivateProperty, nullptr, instance, propertyname, value);
    // A property that was registered with only a getter passes the lookup and is then refused by
    // Write.
    Write(OnInstance(instance, propertyname, MemberKind::Property, Visibility::NonPublic, Scope::Instance),
          propertyname, value);
}

void ClassPrivateTool::SetProperty(const Variant& instance, const std::string& propertyname,
                                   const Variant& value) {
    TM_HOTFIX_SLOT(ClassPrivateTool, SetProperty, nullptr, instance, propertyname, value);
    Write(OnInstance(instance, propertyname, MemberKind::Property, Visibility::Public, Scope::Either),
          propertyname, value);
}

Variant ClassPrivateTool::CallPrivateMethod(const Variant& instance, const std::string& name,
                                            const VariantArray& param) {
    TM_HOTFIX_SLOT(ClassPrivateTool, CallPrivateMethod, nullptr, instance, name, param);
    // Overloads registered under one name cannot be called this way, because Lookup throws on the
    // second match.
    return Call(OnInstance(instance, name, MemberKind::Method, Visibility::NonPublic, Scope::Instance), name,
                param);
}

Variant ClassPrivateTool::CallMethod(const Variant& instance, const std::string& name,
                                     const VariantArray& param) {
    TM_HOTFIX_SLOT(ClassPrivateTool, CallMethod, nullptr, instance, name, param);
    // With Either, an instance and a static public method of the same name count as two matches
    // and are refused as ambiguous.
    return Call(OnInstance(instance, name, MemberKind::Method, Visibility::Public, Scope::Either), name,
                param);
}

void ClassPrivateTool::SetStaticPrivateField(const std::string& t, const std::string& name,
                                             const Variant& value) {
    TM_HOTFIX_SLOT(ClassPrivateTool, SetStaticPrivateField, nullptr, t, name, value);
    // t must be spelled exactly as it was given to Register, since the registry is searched by
    // that string.
    Write(OnType(t, name, MemberKind::Field), name, value);
}

Variant ClassPrivateTool::GetStaticPrivateField(const std::string& t, const std::string& name) {
    TM_HOTFIX_SLOT(ClassPrivateTool, GetStaticPrivateField, nullptr, t, name);
    return Read(OnType(t, name, MemberKind::Field), name);
}

Variant ClassPrivateTool::GetStaticPrivateProperty(const std::string& t, const std::string& propertyname) {
    TM_HOTFIX_SLOT(ClassPrivateTool, GetStaticPrivateProperty, nullptr, t, propertyname);
    return Read(OnType(t, propertyname, MemberKind::Property), propertyname);
}

void ClassPrivateTool::SetStaticPrivateProperty(const std::string& t, const std::string& propertyname,
                                                const Variant& value) {
    TM_HOTFIX_SLOT(ClassPrivateTool, SetStaticPrivateProperty, nullptr, t, propertyname, value);
    Write(OnType(t, propertyname, MemberKind::Property), propertyname, value);
}

Variant ClassPrivateTool::CallStaticPrivateMethod(const std::string& t, const std::string& name,
                                                  const VariantArray& param) {
    TM_HOTFIX_SLOT(ClassPrivateTool, CallStaticPrivateMethod, nullptr, t, name, param);
    // No object is involved, so the callback receives a null instance along with the parameters.
    return Call(OnType(t, name, MemberKind::Method), name, param);
}
