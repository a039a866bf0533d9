#pragma once
/// The match result record crosses to the module by value, as the list {m_FightId, m_IsLocal, m_Stage,
/// m_GiveUp, m_WinGroup}, and a list of that form is read back when the module raises the result itself.
/// Include it before anything that converts the record.
#include <string>

#include "app/bindings/Binder.h"
#include "battle/host/BattleData.h"

namespace HotFix {

template <>
struct ValueBinder<BattleDll::BattleResultData> {
    static Variant To(const BattleDll::BattleResultData& result) {
        return Variant(VariantArray{Variant(result.m_FightId), Variant(result.m_IsLocal),
                                    Variant(result.m_Stage), Variant(result.m_GiveUp),
                                    Variant(result.m_WinGroup)});
    }
    static BattleDll::BattleResultData From(const Variant& value) {
        const VariantArray& fields = value.AsArray();
        BattleDll::BattleResultData result;
        if (fields.size() < 5)
            return result;
        result.m_FightId = fields[0].AsInt();
        result.m_IsLocal = fields[1].AsBool();
        result.m_Stage = static_cast<int32_t>(fields[2].AsInt());
        result.m_GiveUp = fields[3].AsBool();
        result.m_WinGroup = static_cast<int32_t>(fields[4].AsInt());
        return result;
    }
};

}  // namespace HotFix

namespace Binding {

/// The module's list must hold the five fields with their kinds.
template <>
struct Parameter<BattleDll::BattleResultData> {
    using Stored = BattleDll::BattleResultData;
    static bool Accepts(const Variant& value) {
        const VariantArray& fields = value.AsArray();
        return value.IsArray() && fields.size() == 5 && AcceptsConverted<int64_t>(fields[0]) &&
               fields[1].IsBool() && AcceptsConverted<int32_t>(fields[2]) && fields[3].IsBool() &&
               AcceptsConverted<int32_t>(fields[4]);
    }
    static Stored From(Script::LuaDomain&, const Variant& value) {
        return HotFix::ValueBinder<BattleDll::BattleResultData>::From(value);
    }
    static std::string Text() {
        return "BattleDll.BattleResultData {m_FightId, m_IsLocal, m_Stage, m_GiveUp, m_WinGroup}";
    }
};

}  // namespace Binding
