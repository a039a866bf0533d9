/*
 * Declares five row classes from macro lists: a column list gives the fields in order, and
 * TM_MAP_TABLES adds key type and column count before TM_DECLARE_ROW_CLASS is applied to each
 * entry. ReadCSV keeps cells in file order without their names, so a list must follow the order of
 * its CSV. A new column also needs a higher count in TM_MAP_TABLES.
 */
#pragma once
/// Row classes of where battles take place: the main match's maps, the master match's stages and maps, the
/// campaign's stages and maps.
#include <cstdint>
#include <string>

#include "config/RowClass.h"

// clang-format off
#define TM_COLUMNS_t_mapBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(std::string, t_name) COLUMN(std::string, t_res) \
    COLUMN(std::string, t_map_config) COLUMN(int32_t, t_scene_type) COLUMN(std::string, t_map_pic) \
    COLUMN(std::string, t_goal) COLUMN(int32_t, t_max_player) COLUMN(int32_t, t_boss_count) \
    COLUMN(int32_t, t_ai_spawer) COLUMN(int32_t, t_tower_count)

// t_money is 64-bit here but 32-bit in t_passLevelBean, so code shared by both must use the wider
// type.
#define TM_COLUMNS_t_masterLevelBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(int32_t, t_map) COLUMN(std::string, t_name) COLUMN(std::string, t_map_config) \
    COLUMN(int32_t, t_tower_level) COLUMN(int64_t, t_boss_hero_id) COLUMN(int32_t, t_boss_level) \
    COLUMN(std::string, t_award) COLUMN(int64_t, t_money) COLUMN(std::string, t_boss_drop) \
    COLUMN(std::string, t_boss_weapon_drop)

#define TM_COLUMNS_t_masterMapBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(int32_t, t_stage_start) COLUMN(int32_t, t_stage_end) COLUMN(std::string, t_scene)

// With twelve columns required, a row that stops before t_boss_drop has eleven cells and is
// refused.
#define TM_COLUMNS_t_passLevelBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(int32_t, t_map) COLUMN(std::string, t_block_monster_ids) \
    COLUMN(std::string, t_boss_ids) COLUMN(std::string, t_award) COLUMN(int32_t, t_money) \
    COLUMN(std::string, t_boss_award) COLUMN(int32_t, t_boss_money) COLUMN(std::string, t_offline_award) \
    COLUMN(int32_t, t_offline_money) COLUMN(std::string, t_monster_drop) COLUMN(std::string, t_boss_drop)

// t_stage_start is the third column here and the second in t_masterMapBean, so positions cannot be
// carried over.
#define TM_COLUMNS_t_passMapBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(std::string, t_name) COLUMN(int32_t, t_stage_start) \
    COLUMN(int32_t, t_stage_end) COLUMN(std::string, t_scene) COLUMN(std::string, t_map_config) \
    COLUMN(int32_t, t_block_time)

/// The map and stage tables: TABLE(class, key type, column count).
#define TM_MAP_TABLES(TABLE) \
    TABLE(t_mapBean, int32_t, 11) \
    TABLE(t_masterLevelBean, int32_t, 11) \
    TABLE(t_masterMapBean, int32_t, 4) \
    TABLE(t_passLevelBean, int32_t, 12) \
    TABLE(t_passMapBean, int32_t, 7)
// clang-format on

TM_MAP_TABLES(TM_DECLARE_ROW_CLASS)
