#pragma once
/// Battle start records cross to and from the module by value, as lists of their fields in record order:
/// a player {m_Name, m_ID, m_Group, m_RoleCfgId, m_IsAI, m_Level}; the fight server's battle data
/// {m_Seed, players, m_Stage, m_RoomSizeType, m_ClientVersion, m_FightId, m_KcpConv, m_BattleType}; a level's
/// start record {m_BattleType, m_IsReplay, m_OpenSnapshot, m_OpenRecord, m_IsLocalServer, battle data}, whose
/// battle data for the campaign (type 0) is {m_Stage, m_Seed, m_FightId}.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "app/bindings/Binder.h"
#include "battle/host/BattleData.h"
#include "battle/host/BattleMessages.h"
#include "platform/core/Debug.h"
#include "space/entity/EntityTypes.h"

namespace BattleRecord {

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

template <class Record>
Variant ToList(const Record& record);

template <class Field>
Variant FieldToVariant(const Field& field) {
    if constexpr (IsList<Field>::value) {
        VariantArray items;
        for (const auto& item : field) {
            if constexpr (std::is_integral_v<typename Field::value_type>)
                items.push_back(Variant(static_cast<int64_t>(item)));
            else
                items.push_back(ToList(item));
        }
        return Variant(std::move(items));
    } else if constexpr (std::is_same_v<Field, std::string>) {
        return Variant(field);
    } else {
        return Variant(static_cast<int64_t>(field));
    }
}

template <class Record>
Variant ToList(const Record& record) {
    VariantArray fields;
    Record::VisitFields(record,
                        [&](const char*, const auto& field) { fields.push_back(FieldToVariant(field)); });
    return Variant(std::move(fields));
}

template <class Record>
bool FromList(const Variant& value, Record& record);

template <class Field>
bool FieldFromVariant(const Variant& value, Field& field) {
    if constexpr (IsList<Field>::value) {
        if (!value.IsArray())
            return false;
        field.clear();
        for (const Variant& item : value.AsArray()) {
            typename Field::value_type read{};
            if constexpr (std::is_integral_v<typename Field::value_type>) {
                if (!FieldFromVariant(item, read))
                    return false;
            } else if (!FromList(item, read)) {
                return false;
            }
            field.push_back(std::move(read));
        }
        return true;
    } else if constexpr (std::is_same_v<Field, std::string>) {
        if (!value.IsString())
            return false;
        field = value.AsString();
        return true;
    } else {
        if (!Binding::AcceptsConverted<Field>(value))
            return false;
        field = HotFix::FromVariant<Field>(value);
        return true;
    }
}

/// Reads a record from its list; false when the list has another length or a field of another kind.
template <class Record>
bool FromList(const Variant& value, Record& record) {
    if (!value.IsArray())
        return false;
    const VariantArray& items = value.AsArray();
    std::size_t index = 0;
    bool ok = true;
    Record::VisitFields(record, [&](const char*, auto& field) {
        ok = ok && index < items.size() && FieldFromVariant(items[index], field);
        ++index;
    });
    return ok && index == items.size();
}

/// A level's start record from its list.
/// The campaign start record {m_Stage, m_Seed, m_FightId}.
struct CampaignStart {
    int32_t m_Stage = 0;
    uint32_t m_Seed = 0;
    int64_t m_FightId = 0;
    template <class Self, class Visit>
    static void VisitFields(Self& record, Visit&& visit) {
        visit("m_Stage", record.m_Stage);
        visit("m_Seed", record.m_Seed);
        visit("m_FightId", record.m_FightId);
    }
};

/// A level's start record; for battle type 0 its last item is the campaign start record.
inline std::optional<GameDll::LevelInputData> LevelInputFromList(const Variant& value) {
    if (!value.IsArray() || value.AsArray().size() != 6)
        return std::nullopt;
    const VariantArray& items = value.AsArray();
    GameDll::LevelInputData data;
    for (std::size_t i = 1; i < 5; ++i)
        if (!items[i].IsBool())
            return std::nullopt;
    if (!Binding::AcceptsConverted<int32_t>(items[0]))
        return std::nullopt;
    data.m_BattleType = HotFix::FromVariant<int32_t>(items[0]);
    data.m_IsReplay = items[1].AsBool();
    data.m_OpenSnapshot = items[2].AsBool();
    data.m_OpenRecord = items[3].AsBool();
    data.m_IsLocalServer = items[4].AsBool();
    if (data.m_BattleType == static_cast<int32_t>(BattleDll::BattleType::PassLevel)) {
        CampaignStart read;
        if (!FromList(items[5], read)) {
            Engine::Debug::LogError(
                "LevelInputData: the campaign start record is {m_Stage, m_Seed, m_FightId}");
            return std::nullopt;
        }
        auto start = std::make_shared<BattleDll::PassBattleData>();
        start->m_Stage = read.m_Stage;
        start->m_Seed = read.m_Seed;
        start->m_FightId = read.m_FightId;
        data.m_BattleData.m_PassBattleData = std::move(start);
        return data;
    }
    auto start = std::make_shared<BattleDll::FC_BattleData>();
    if (!FromList(items[5], *start))
        return std::nullopt;
    data.m_BattleData.m_FC_BattleData = std::move(start);
    return data;
}

}  // namespace BattleRecord

namespace Binding {

template <>
struct Parameter<GameDll::LevelInputData> {
    using Stored = GameDll::LevelInputData;
    static bool Accepts(const Variant& value) { return BattleRecord::LevelInputFromList(value).has_value(); }
    static Stored From(Script::LuaDomain&, const Variant& value) {
        return BattleRecord::LevelInputFromList(value).value_or(Stored{});
    }
    static std::string Text() {
        return "GameDll.LevelInputData {m_BattleType, m_IsReplay, m_OpenSnapshot, m_OpenRecord, "
               "m_IsLocalServer, "
               "BattleDll.FC_BattleData {m_Seed, m_Players {m_Name, m_ID, m_Group, m_RoleCfgId, m_IsAI, "
               "m_Level}[], "
               "m_Stage, m_RoomSizeType, m_ClientVersion, m_FightId, m_KcpConv, m_BattleType} "
               "or, for battle type 0, {m_Stage, m_Seed, m_FightId}}";
    }
};

}  // namespace Binding
