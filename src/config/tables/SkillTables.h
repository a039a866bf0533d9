/*
 * Describes eight tables through column lists, which TM_SKILL_TABLES combines with key type and
 * column count and passes to TM_DECLARE_ROW_CLASS. All three kinds of key occur: text for
 * t_actionBean, 32-bit for t_bullet, t_effectBean and t_soundBean, 64-bit for the other four. The
 * count decides which rows ReadCSV accepts, so a t_skillBean row needs all 42 cells. List, count
 * and CSV have to change together.
 */
#pragma once
/// Row classes of what units do: skills, action timings, buffs, bullets, effects, items, bonuses and sounds.
#include <cstdint>
#include <string>

#include "config/RowClass.h"

// clang-format off
#define TM_COLUMNS_t_skillBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_name) COLUMN(std::string, t_short_desc) \
    COLUMN(std::string, t_desc) COLUMN(int32_t, t_class_Id) COLUMN(std::string, t_icon) \
    COLUMN(int32_t, t_need_target) COLUMN(int32_t, t_aoe_hurt) COLUMN(int32_t, t_aoe_hurt_percent) \
    COLUMN(int32_t, t_damage) COLUMN(int32_t, t_dizzy) COLUMN(int32_t, t_dizzy_time) COLUMN(int32_t, t_trap) \
    COLUMN(int32_t, t_trap_time) COLUMN(int32_t, t_trap_effect) COLUMN(int32_t, t_bullet_id) \
    COLUMN(int32_t, t_attacker_eff) COLUMN(int32_t, t_cast_dist) COLUMN(int32_t, t_dash_dist) \
    COLUMN(int32_t, t_hurt_param_type) COLUMN(int32_t, t_hurt_param0) COLUMN(int32_t, t_hurt_param1) \
    COLUMN(int32_t, t_hurt_type) COLUMN(int32_t, t_keep_time) COLUMN(int32_t, t_hurt_interval) \
    COLUMN(int32_t, t_hitEff) COLUMN(int32_t, t_attackSound) COLUMN(int32_t, t_hitSound) \
    COLUMN(int32_t, t_cooldown) COLUMN(int32_t, t_change_attack) COLUMN(int32_t, t_finish_change_idle) \
    COLUMN(int64_t, t_buff_id) COLUMN(int64_t, t_base_atk) COLUMN(int64_t, t_level_atk) \
    COLUMN(std::string, t_base_cost_coin) COLUMN(int64_t, t_level_cost_coin) \
    COLUMN(std::string, t_base_cost_item) COLUMN(std::string, t_level_cost_item) \
    COLUMN(int32_t, t_skill_op_type) COLUMN(int32_t, t_skill_op_radius) COLUMN(int32_t, t_skill_op_deg) \
    COLUMN(std::string, t_action)

// The only text key in this header. ReadCSV takes it from the cell unchanged, so "a" and "a " are
// different keys, and only an empty cell is refused.
#define TM_COLUMNS_t_actionBean(COLUMN) \
    COLUMN(std::string, t_id) COLUMN(std::string, t_ac_name) COLUMN(int32_t, t_ac_warm_up) \
    COLUMN(int32_t, t_ac_cast_point) COLUMN(int32_t, t_ac_finish) COLUMN(std::string, t_ac_comb) \
    COLUMN(int32_t, t_frame_rate)

// t_id is 64-bit, as is t_buff_id in t_skillBean, so that column can hold any key of this table.
// t_class_id is 64-bit too, unlike the 32-bit column of the same name in t_bullet.
#define TM_COLUMNS_t_buff(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_name) COLUMN(std::string, t_desc) \
    COLUMN(std::string, t_battle_icon) COLUMN(int64_t, t_class_id) COLUMN(int32_t, t_buff_owner) \
    COLUMN(int32_t, t_buff_range) COLUMN(std::string, t_range_param) COLUMN(int32_t, t_effect_type) \
    COLUMN(int32_t, t_buff_during) COLUMN(int32_t, t_buff_gap) COLUMN(int32_t, t_trigger_mode) \
    COLUMN(int32_t, t_buff_addEffect) COLUMN(std::string, t_specialbuff_pos) COLUMN(int32_t, t_buff_pos) \
    COLUMN(int32_t, t_is_follow) COLUMN(int32_t, t_buff_add_odd) COLUMN(int32_t, t_buff_replace_type) \
    COLUMN(int32_t, t_buff_priority) COLUMN(int32_t, t_buff_param_type) COLUMN(int64_t, t_buff_param_value) \
    COLUMN(int32_t, t_buff_param_percent)

// The 32-bit key has the same width as t_bullet_id in t_skillBean; widening one calls for widening
// the other.
#define TM_COLUMNS_t_bullet(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(int32_t, t_class_id) COLUMN(std::string, t_effect_abname) \
    COLUMN(int32_t, t_move_speed) COLUMN(int32_t, t_max_time) COLUMN(int32_t, t_gravity)

// t_scale and t_time are whole numbers, so a fraction can be stored only in a smaller unit.
#define TM_COLUMNS_t_effectBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(std::string, t_abname) COLUMN(int32_t, t_scale) COLUMN(int32_t, t_time)

// t_use_value is a 64-bit number but t_use_value2 is text, so despite the similar names they need
// different handling.
#define TM_COLUMNS_t_itemBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_name) COLUMN(std::string, t_desc) COLUMN(int32_t, t_quality) \
    COLUMN(int32_t, t_type) COLUMN(int32_t, t_sub_type) COLUMN(int32_t, t_stackable) COLUMN(int32_t, t_use) \
    COLUMN(int64_t, t_use_value) COLUMN(std::string, t_use_value2) COLUMN(std::string, t_render) \
    COLUMN(std::string, t_icon) COLUMN(int64_t, t_cost) COLUMN(int32_t, t_cost_money_type)

// t_icon comes before t_name here, while t_skillBean and t_itemBean have t_name second. Both are
// text, so swapping them would compile and go unnoticed when the file is read.
#define TM_COLUMNS_t_threeOneBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_icon) COLUMN(std::string, t_name) COLUMN(std::string, t_desc) \
    COLUMN(int32_t, t_effect) COLUMN(int32_t, t_effect_area) COLUMN(int32_t, t_property_id) \
    COLUMN(int32_t, t_value_type) COLUMN(int64_t, t_value) COLUMN(int64_t, t_cost)

// A row holding nothing but a key is refused here, since one cell is fewer than the two required.
#define TM_COLUMNS_t_soundBean(COLUMN) COLUMN(int32_t, t_id) COLUMN(std::string, t_res_abname)

/// The skill, buff, item and effect tables: TABLE(class, key type, column count).
#define TM_SKILL_TABLES(TABLE) \
    TABLE(t_skillBean, int64_t, 42) \
    TABLE(t_actionBean, std::string, 7) \
    TABLE(t_buff, int64_t, 22) \
    TABLE(t_bullet, int32_t, 6) \
    TABLE(t_effectBean, int32_t, 4) \
    TABLE(t_itemBean, int64_t, 14) \
    TABLE(t_threeOneBean, int64_t, 10) \
    TABLE(t_soundBean, int32_t, 2)
// clang-format on

TM_SKILL_TABLES(TM_DECLARE_ROW_CLASS)
