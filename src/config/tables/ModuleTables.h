/*
 * Describes nine tables as column lists, which TM_MODULE_TABLES joins to a key type and a column
 * count for TM_DECLARE_ROW_CLASS. Seven have 32-bit keys; t_magicWeaponBean and t_mailBean have
 * 64-bit ones, and the third line of a CSV must name the matching type. A change to a list has to
 * be made in the CSV and in the count as well.
 */
#pragma once
/// Row classes of the tables that only the hot-update module reads.
#include <cstdint>
#include <string>

#include "config/RowClass.h"

// clang-format off
#define TM_COLUMNS_t_achievementBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(int32_t, t_type) COLUMN(int32_t, t_refresh_type) COLUMN(std::string, t_desc) \
    COLUMN(std::string, t_params) COLUMN(std::string, t_reward)

#define TM_COLUMNS_t_aiBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(std::string, t_name) COLUMN(std::string, t_abname) \
    COLUMN(std::string, t_assetname)

// Both value cells must be present, even if one is empty: a row of two cells is refused.
#define TM_COLUMNS_t_globalBean(COLUMN) COLUMN(int32_t, t_id) COLUMN(int32_t, t_int) COLUMN(std::string, t_string)

// t_desc, the seventh of thirteen columns, is the only text; a column inserted before it shifts it
// onto a number cell unless the CSV changes too.
#define TM_COLUMNS_t_guideBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(int32_t, t_shape) COLUMN(int32_t, t_arrow_x) COLUMN(int32_t, t_arrow_y) \
    COLUMN(int32_t, t_desc_x) COLUMN(int32_t, t_desc_y) COLUMN(std::string, t_desc) \
    COLUMN(int32_t, t_arrow_type) COLUMN(int32_t, t_finish_step_style) COLUMN(int32_t, t_step_state) \
    COLUMN(int32_t, t_jump) COLUMN(int32_t, t_next_group_id) COLUMN(int32_t, t_close_pop)

// t_base_cost_coin is text while t_level_cost_coin is a 64-bit number, the same split as in
// t_skillBean, so the two cannot be added without parsing the first.
#define TM_COLUMNS_t_magicWeaponBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_name) COLUMN(std::string, t_desc) COLUMN(std::string, t_icon) \
    COLUMN(std::string, t_model) COLUMN(int32_t, t_func_script) COLUMN(std::string, t_func_params) \
    COLUMN(int64_t, t_base_exp) COLUMN(int64_t, t_level_exp) COLUMN(std::string, t_base_cost_item) \
    COLUMN(std::string, t_level_cost_item) COLUMN(std::string, t_base_cost_coin) \
    COLUMN(int64_t, t_level_cost_coin) COLUMN(std::string, t_ui_show_pos) COLUMN(std::string, t_ui_show_rot) \
    COLUMN(int32_t, t_ui_show_scale)

// The key type appears twice, here for t_id and again in TM_MODULE_TABLES; the two must stay
// equal.
#define TM_COLUMNS_t_mailBean(COLUMN) \
    COLUMN(int64_t, t_id) COLUMN(std::string, t_content) COLUMN(std::string, t_award)

#define TM_COLUMNS_t_npcBean(COLUMN) COLUMN(int32_t, t_id) COLUMN(int32_t, t_actor_id) COLUMN(int32_t, t_func_id)

// The class name is also the table name, so the catalogue finds this one only as "t_serverZone",
// without the ending the other names here have.
#define TM_COLUMNS_t_serverZone(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(std::string, t_ip) COLUMN(int32_t, t_port) COLUMN(std::string, t_name)

#define TM_COLUMNS_t_worldBean(COLUMN) \
    COLUMN(int32_t, t_id) COLUMN(std::string, t_award) COLUMN(std::string, t_award_rad)

/// The module's tables: TABLE(class, key type, column count).
#define TM_MODULE_TABLES(TABLE) \
    TABLE(t_achievementBean, int32_t, 6) \
    TABLE(t_aiBean, int32_t, 4) \
    TABLE(t_globalBean, int32_t, 3) \
    TABLE(t_guideBean, int32_t, 13) \
    TABLE(t_magicWeaponBean, int64_t, 16) \
    TABLE(t_mailBean, int64_t, 3) \
    TABLE(t_npcBean, int32_t, 3) \
    TABLE(t_serverZone, int32_t, 4) \
    TABLE(t_worldBean, int32_t, 3)
// clang-format on

TM_MODULE_TABLES(TM_DECLARE_ROW_CLASS)
