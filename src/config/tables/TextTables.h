#pragma once
/// Row classes of the table of tables, the four language tables and the sensitive words.
#include <cstdint>
#include <string>

#include "config/RowClass.h"

// clang-format off
#define TM_COLUMNS_t_tableBean(COLUMN) COLUMN(int32_t, t_id) COLUMN(std::string, t_csv)
#define TM_LANGUAGE_COLUMNS(COLUMN) COLUMN(std::string, t_id) COLUMN(std::string, t_content)
#define TM_COLUMNS_t_languageCNBean(COLUMN) TM_LANGUAGE_COLUMNS(COLUMN)
#define TM_COLUMNS_t_languageENBean(COLUMN) TM_LANGUAGE_COLUMNS(COLUMN)
#define TM_COLUMNS_t_languageJPBean(COLUMN) TM_LANGUAGE_COLUMNS(COLUMN)
#define TM_COLUMNS_t_languageKRBean(COLUMN) TM_LANGUAGE_COLUMNS(COLUMN)
#define TM_COLUMNS_t_maskWordBean(COLUMN) COLUMN(int32_t, t_id) COLUMN(std::string, t_maskword)

/// The text tables: TABLE(class, key type, column count).
#define TM_TEXT_TABLES(TABLE) \
    TABLE(t_tableBean, int32_t, 2) \
    TABLE(t_languageCNBean, std::string, 2) \
    TABLE(t_languageENBean, std::string, 2) \
    TABLE(t_languageJPBean, std::string, 2) \
    TABLE(t_languageKRBean, std::string, 2) \
    TABLE(t_maskWordBean, int32_t, 2)
// clang-format on

TM_TEXT_TABLES(TM_DECLARE_ROW_CLASS)
