#pragma once
/// Monster groups and drop lists of a map: scene components that spawn points refer to.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "space/tool/DropConfig.h"

namespace ZEL {

/// The items a monster may drop when it dies, in authored order. Its scene type name is
/// "ZEL.DropItemConfig"; "m_MonsterDropConfigs" is a list of {"m_ItemCfgId", "m_ItemCount", "m_Probability"}.
class DropItemConfig : public Engine::Component {
public:
    void Deserialize(const nlohmann::json& fields) override;
    std::vector<DropConfig> m_MonsterDropConfigs;
};

/// One monster of a group: its small-monster row, its level and its drops (none when absent).
struct SpawMonsterConfig {
    std::int64_t m_MonsterCfgId = 0;
    std::int64_t m_MonsterLevel = 0;
    Engine::WeakRef<DropItemConfig> m_DropItemConfig;
};

/// The monsters of a wave, in spawn order. Its scene type name is "ZEL.SpawMonsterGroupConfig";
/// "m_MonsterCfgs" is a list of {"m_MonsterCfgId", "m_MonsterLevel", "m_DropItemConfig": {"ref": id}}.
class SpawMonsterGroupConfig : public Engine::Component {
public:
    void Deserialize(const nlohmann::json& fields) override;
    std::vector<SpawMonsterConfig> m_MonsterCfgs;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::DropItemConfig, "ZEL.DropItemConfig");
TM_HOTFIX_TYPE_NAME(ZEL::SpawMonsterGroupConfig, "ZEL.SpawMonsterGroupConfig");
