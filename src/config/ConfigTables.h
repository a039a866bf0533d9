#pragma once
/// Every row class of the design tables.
#include "config/tables/MapTables.h"
#include "config/tables/ModuleTables.h"
#include "config/tables/SkillTables.h"
#include "config/tables/TextTables.h"
#include "config/tables/UnitTables.h"

/// Every table of the program: TABLE(class, key type, column count).
#define TM_ALL_CONFIG_TABLES(TABLE) \
    TM_UNIT_TABLES(TABLE)           \
    TM_SKILL_TABLES(TABLE)          \
    TM_MAP_TABLES(TABLE)            \
    TM_TEXT_TABLES(TABLE)           \
    TM_MODULE_TABLES(TABLE)
