/*
 * Declares the row classes of units and buildings from macro lists. A column list applies the
 * macro it receives as COLUMN to the type and name of its columns, in the order written.
 * TM_UNIT_TABLES pairs the classes with a key type and a column count, and the last line hands
 * TM_DECLARE_ROW_CLASS to it. A new column therefore needs both its entry and a higher count, and
 * the key type must stay the type of t_id. A line comment inside a list would swallow the columns
 * after it, because continued lines are joined before comments are removed.
 */
#pragma once
/// Row classes of the simulated units and buildings: heroes, monsters, soldiers, towers, models, attribute
/// growth, level templates and buildings.
#include <cstdint>
#include <string>

#include "config/RowClass.h"

// clang-format off
#define TM_COLUMNS_t_heroBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_name) COLUMN(int32_t, t_job) COLUMN(std::string, t_desc) \
    COLUMN(int64_t, t_normal_skill_id) COLUMN(std::string, t_skill_id) COLUMN(int64_t, t_model) \
    COLUMN(int32_t, t_ai_id) COLUMN(int32_t, t_cost) COLUMN(std::string, t_active_item) \
    COLUMN(std::string, t_active_money) COLUMN(int64_t, t_property) COLUMN(int32_t, t_group) \
    COLUMN(int64_t, t_level_class)

// Ten columns, as counted in TM_UNIT_TABLES. Here t_model is an int64, while the small monsters
// hold a string under the same name, so code that reads both cannot share one type.
#define TM_COLUMNS_t_monsterBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_name) COLUMN(std::string, t_desc) COLUMN(int64_t, t_model) \
    COLUMN(int64_t, t_normal_skill_id) COLUMN(std::string, t_skill_id) COLUMN(int32_t, t_ai_id) \
    COLUMN(int32_t, t_warning_range) COLUMN(int64_t, t_property) COLUMN(int64_t, t_level_class)

// The six columns from t_fire_point_y to t_damage_time, without t_property, repeat the tail of
// t_modelBean with the same types; a change of type there has to be repeated here by hand.
#define TM_COLUMNS_t_smallMonsterBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_name) COLUMN(std::string, t_desc) \
    COLUMN(int32_t, t_ui_show_rot_y) COLUMN(std::string, t_model) COLUMN(std::string, t_head) \
    COLUMN(int64_t, t_normal_skill_id) COLUMN(int32_t, t_ac_cast_point) COLUMN(int32_t, t_ac_finish) \
    COLUMN(int32_t, t_frame_rate) COLUMN(int32_t, t_ai_id) COLUMN(int32_t, t_warning_range) \
    COLUMN(int64_t, t_property) COLUMN(int32_t, t_fire_point_y) COLUMN(int32_t, t_fire_point_z) \
    COLUMN(int32_t, t_hit_point) COLUMN(int32_t, t_radius) COLUMN(int32_t, t_move_speed) \
    COLUMN(int32_t, t_damage_time) COLUMN(int64_t, t_level_class)

// Sixteen columns. The skill columns differ in type: t_normal_skill_id is one int64, t_skill_id is
// text.
#define TM_COLUMNS_t_towerBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_name) COLUMN(std::string, t_desc) COLUMN(int32_t, t_job) \
    COLUMN(int32_t, t_warning_dist) COLUMN(int64_t, t_normal_skill_id) COLUMN(std::string, t_skill_id) \
    COLUMN(int64_t, t_model) COLUMN(int32_t, t_cost) COLUMN(int32_t, t_attack_cast) \
    COLUMN(int32_t, t_attack_interval) COLUMN(int32_t, t_bullet_or_effect) COLUMN(std::string, t_active_item) \
    COLUMN(std::string, t_active_money) COLUMN(int64_t, t_property) COLUMN(int64_t, t_level_class)

// The five columns from t_model_res to t_head_res appear again in t_buildingBean, in the same
// order and with the same types.
#define TM_COLUMNS_t_modelBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_model_res) COLUMN(std::string, t_ui_show_pos) \
    COLUMN(std::string, t_ui_show_rot) COLUMN(int32_t, t_ui_show_scale) COLUMN(std::string, t_head_res) \
    COLUMN(int32_t, t_fire_point_y) COLUMN(int32_t, t_fire_point_z) COLUMN(int32_t, t_hit_point) \
    COLUMN(int32_t, t_radius) COLUMN(int32_t, t_move_speed) COLUMN(int32_t, t_damage_time)

// Ten columns in base and add pairs, shared by the property tables. It is no table itself: it
// passes COLUMN on, so an entry added here raises the counts of the hero, monster and tower
// properties together.
#define TM_UNIT_ATTRIBUTE_COLUMNS(COLUMN) \
    COLUMN(int64_t, t_base_strength) COLUMN(int64_t, t_add_strength) \
    COLUMN(int64_t, t_base_intelligence) COLUMN(int64_t, t_add_intelligence) \
    COLUMN(int64_t, t_base_agile) COLUMN(int64_t, t_add_agile) \
    COLUMN(int64_t, t_base_armor) COLUMN(int64_t, t_add_armor) \
    COLUMN(int64_t, t_base_spellresistance) COLUMN(int64_t, t_add_spellresistance)

// The count is 2 leading columns + 10 shared ones + 4 trailing ones = 16.
#define TM_COLUMNS_t_propertyHeroBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(int32_t, t_attack_range) TM_UNIT_ATTRIBUTE_COLUMNS(COLUMN) \
    COLUMN(int32_t, t_move_speed) COLUMN(int64_t, t_base_hp) COLUMN(int64_t, t_add_hp) COLUMN(int32_t, t_dead_cd)

// Reuses the hero list whole, so a column added for heroes also reaches monsters, and both counts
// must rise.
#define TM_COLUMNS_t_propertyMonsterBean(COLUMN) TM_COLUMNS_t_propertyHeroBean(COLUMN)

// Also 2 + 10 + 4 = 16, but with t_build_cd at the end and no t_move_speed, so the equal count
// does not make it interchangeable with the hero list.
#define TM_COLUMNS_t_propertyTowerBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(int32_t, t_attack_range) TM_UNIT_ATTRIBUTE_COLUMNS(COLUMN) \
    COLUMN(int64_t, t_base_hp) COLUMN(int64_t, t_add_hp) COLUMN(int32_t, t_dead_cd) COLUMN(int32_t, t_build_cd)

// The coin costs differ in type: t_base_cost_coin is text, t_level_cost_coin an int64.
#define TM_COLUMNS_t_levelBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(int64_t, t_base_exp) COLUMN(int64_t, t_level_exp) \
    COLUMN(int64_t, t_dead_base_exp) COLUMN(int64_t, t_dead_level_exp) COLUMN(std::string, t_base_cost_item) \
    COLUMN(std::string, t_level_cost_item) COLUMN(std::string, t_base_cost_coin) \
    COLUMN(int64_t, t_level_cost_coin)

// Hit points are int32 here but int64 in the property tables, so values moved from there to here
// would be narrowed.
#define TM_COLUMNS_t_buildingBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_name) COLUMN(int32_t, t_type) COLUMN(int64_t, t_detail) \
    COLUMN(int32_t, t_battle) COLUMN(std::string, t_desc) COLUMN(std::string, t_model_res) \
    COLUMN(std::string, t_ui_show_pos) COLUMN(std::string, t_ui_show_rot) COLUMN(int32_t, t_ui_show_scale) \
    COLUMN(std::string, t_head_res) COLUMN(int32_t, t_size) COLUMN(int32_t, t_hit_point) \
    COLUMN(int32_t, t_base_hp) COLUMN(int32_t, t_add_hp) COLUMN(int64_t, t_add_exp) \
    COLUMN(int64_t, t_level_class)

// Six columns keyed by an int64 t_id, like the general building rows.
#define TM_COLUMNS_t_heroBuildingBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(int32_t, t_job) COLUMN(int32_t, t_recovery_time) \
    COLUMN(int32_t, t_level_rectime) COLUMN(int32_t, t_rec_min_time) COLUMN(int32_t, t_rec_count)

// Five columns; t_worker_model_res is the one text column among integers.
#define TM_COLUMNS_t_resBuildingBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(int32_t, t_res_type) COLUMN(int32_t, t_worker_add) \
    COLUMN(int32_t, t_add_res_interval) COLUMN(std::string, t_worker_model_res)

/// The unit and building tables: TABLE(class, key type, column count).
#define TM_UNIT_TABLES(TABLE) \
    TABLE(t_heroBean, int64_t, 14) \
    TABLE(t_monsterBean, int64_t, 10) \
    TABLE(t_smallMonsterBean, int64_t, 20) \
    TABLE(t_towerBean, int64_t, 16) \
    TABLE(t_modelBean, int64_t, 12) \
    TABLE(t_propertyHeroBean, int64_t, 16) \
    TABLE(t_propertyMonsterBean, int64_t, 16) \
    TABLE(t_propertyTowerBean, int64_t, 16) \
    TABLE(t_levelBean, int64_t, 9) \
    TABLE(t_buildingBean, int64_t, 17) \
    TABLE(t_heroBuildingBean, int64_t, 6) \
    TABLE(t_resBuildingBean, int64_t, 5)
// clang-format on

TM_UNIT_TABLES(TM_DECLARE_ROW_CLASS)
