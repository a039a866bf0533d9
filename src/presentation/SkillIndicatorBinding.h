#pragma once
/// How an aim request crosses to and from the hot-update module: the list {indicatorType, indcatorAngle,
/// indcatorRadius}; missing entries read as 0.
#include "app/hotfix/VariantConvert.h"
#include "presentation/SkillIndicator.h"

TM_HOTFIX_TYPE_NAME(GameDll::SkillIndicatorData, "GameDll.SkillIndicatorData");
TM_HOTFIX_TYPE_NAME(GameDll::IndicatorType, "GameDll.IndicatorType");

namespace HotFix {

template <>
struct ValueBinder<GameDll::SkillIndicatorData> {
    static Variant To(const GameDll::SkillIndicatorData& data) {
        return Variant(VariantArray{Variant(static_cast<int64_t>(data.indicatorType)),
                                    Variant(static_cast<int64_t>(data.indcatorAngle)),
                                    Variant(static_cast<double>(data.indcatorRadius))});
    }
    static GameDll::SkillIndicatorData From(const Variant& value) {
        const VariantArray& fields = value.AsArray();
        auto at = [&fields](std::size_t index) { return index < fields.size() ? fields[index] : Variant{}; };
        return {static_cast<GameDll::IndicatorType>(at(0).AsInt()), static_cast<int32_t>(at(1).AsInt()),
                static_cast<float>(at(2).AsDouble())};
    }
};

}  // namespace HotFix
