#pragma once
/// Turns a column list `TM_FIELDS_<name>(FIELD)` of FIELD(type, member) entries into a record struct with
/// those members (value-initialised) and a field visitor that the serialised forms are generated from.

#define TM_COLUMN_RECORD_MEMBER(type, name) type name{};
#define TM_COLUMN_RECORD_VISIT(type, name) visit(#name, record.name);
#define TM_DECLARE_COLUMN_RECORD(name)                                                               \
    struct name {                                                                                    \
        TM_FIELDS_##name(                                                                            \
            TM_COLUMN_RECORD_MEMBER) /** Calls visit(field name, field) for every field in order. */ \
            template <class Self, class Visit>                                                       \
            static void VisitFields([[maybe_unused]] Self& record, [[maybe_unused]] Visit&& visit) { \
            TM_FIELDS_##name(TM_COLUMN_RECORD_VISIT)                                                 \
        }                                                                                            \
    };
