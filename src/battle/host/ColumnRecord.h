#pragma once
/// Turns a column list `TM_FIELDS_<name>(FIELD)` of FIELD(type, member) entries into a record struct with
/// those members (value-initialised) and a field visitor, `VisitFields(record, visit)`, which calls
/// visit(field name, field) for every field in order; the serialised forms are generated from it.

// clang-format off
#define TM_COLUMN_RECORD_MEMBER(type, name) type name{};
#define TM_COLUMN_RECORD_VISIT(type, name) visit(#name, record.name);
#define TM_DECLARE_COLUMN_RECORD(name)                                                               \
    struct name {                                                                                    \
        TM_FIELDS_##name(TM_COLUMN_RECORD_MEMBER)                                                    \
        template <class Self, class Visit>                                                           \
        static void VisitFields([[maybe_unused]] Self& record, [[maybe_unused]] Visit&& visit) {     \
            TM_FIELDS_##name(TM_COLUMN_RECORD_VISIT)                                                 \
        }                                                                                            \
    };
// clang-format on
