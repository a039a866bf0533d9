/*
 * Lets bound operations take outfit parts as arguments, by specialising Parameter for one
 * FashionMesh and for a vector of them. Accepts judges the value, From builds the C++ object and
 * Text names the type in signatures. From repeats none of the checks, so it relies on Accepts
 * having passed.
 */
#pragma once
/// The module's outfit parts: each the list {m_Slot, m_ABName, m_AssetName} (slot head 0, chest 1, hand 2,
/// feet 3), an outfit a list of them.
#include <cstddef>
#include <string>
#include <vector>

#include "app/bindings/Binder.h"
#include "presentation/FashionMesh.h"

namespace Binding {

template <>
struct Parameter<GameDll::FashionMesh> {
    using Stored = GameDll::FashionMesh;
    static bool Accepts(const Variant& value) {
        // The size is settled first because the fields are indexed below.
        if (!value.IsArray() || value.AsArray().size() != 3)
            return false;
        const VariantArray& fields = value.AsArray();
        // The range keeps the enum cast in From within the known slots: {3, "a", "b"} passes and
        // {4, "a", "b"} is refused.
        return AcceptsConverted<int32_t>(fields[0]) && fields[0].AsInt() >= 0 && fields[0].AsInt() <= 3 &&
               fields[1].IsString() && fields[2].IsString();
    }
    static Stored From(Script::LuaDomain&, const Variant& value) {
        GameDll::FashionMesh part;
        const VariantArray& fields = value.AsArray();
        part.m_Slot = static_cast<GameDll::FashionMesh::FashionType>(HotFix::FromVariant<int32_t>(fields[0]));
        part.m_ABName = fields[1].AsString();
        part.m_AssetName = fields[2].AsString();
        return part;
    }
    static std::string Text() { return "GameDll.FashionMesh {m_Slot, m_ABName, m_AssetName}"; }
};

template <>
struct Parameter<std::vector<GameDll::FashionMesh>> {
    using Stored = std::vector<GameDll::FashionMesh>;
    static bool Accepts(const Variant& value) {
        if (!value.IsArray())
            return false;
        // One bad part refuses the whole list; an empty list passes as an outfit without parts.
        for (const Variant& part : value.AsArray())
            if (!Parameter<GameDll::FashionMesh>::Accepts(part))
                return false;
        return true;
    }
    static Stored From(Script::LuaDomain& domain, const Variant& value) {
        Stored parts;
        // Order is kept, and two parts for the same slot both go through.
        for (const Variant& part : value.AsArray())
            parts.push_back(Parameter<GameDll::FashionMesh>::From(domain, part));
        return parts;
    }
    static std::string Text() { return Parameter<GameDll::FashionMesh>::Text() + "[]"; }
};

}  // namespace Binding
