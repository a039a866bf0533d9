#pragma once
/// One outfit part of a player hero: the body slot it dresses and the bundle and asset of its skinned model.
#include <cstdint>
#include <string>

#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/HotFixTypeName.h"
#include "app/hotfix/Variant.h"

namespace GameDll {

struct FashionMesh {
    enum class FashionType : int32_t { Head = 0, Chest = 1, Hand = 2, Feet = 3 };

    FashionType m_Slot = FashionType::Head;
    std::string m_ABName;
    std::string m_AssetName;
};

/// Holds no state: the merge lives in OutfitMerge.h.
class CCombineMesh {};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::FashionMesh, "GameDll.FashionMesh");

namespace HotFix {

/// A part crosses as the list {m_Slot, m_ABName, m_AssetName}; what is missing or of another kind reads as
/// the field's empty value.
template <>
struct ValueBinder<GameDll::FashionMesh> {
    static Variant To(const GameDll::FashionMesh& part) {
        return Variant(VariantArray{Variant(static_cast<int64_t>(part.m_Slot)), Variant(part.m_ABName),
                                    Variant(part.m_AssetName)});
    }
    static GameDll::FashionMesh From(const Variant& value) {
        GameDll::FashionMesh part;
        if (!value.IsArray())
            return part;
        const VariantArray& fields = value.AsArray();
        if (!fields.empty() && fields[0].IsInt())
            part.m_Slot = static_cast<GameDll::FashionMesh::FashionType>(fields[0].AsInt());
        if (fields.size() > 1 && fields[1].IsString())
            part.m_ABName = fields[1].AsString();
        if (fields.size() > 2 && fields[2].IsString())
            part.m_AssetName = fields[2].AsString();
        return part;
    }
};

}  // namespace HotFix
TM_HOTFIX_TYPE_NAME(GameDll::FashionMesh::FashionType, "GameDll.FashionMesh.FashionType");
