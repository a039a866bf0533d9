#pragma once
/// Both serialised forms of the column-listed records, on any stream with `Write(value)` for the integer
/// widths and std::string_view, and `Read(value&)`, `Remaining()` and `Ok()` for reading; a list is an int32
/// count followed by its records.
///
/// Wire form: ReadRecord reads the whole record or nothing: a body cut short, a negative count or a count
/// larger than the bytes left refuses it before anything is allocated, and the target stays untouched.
/// File form: ReadRecordFileForm stops at the first field that the stream no longer holds (later fields
/// keep their values), and refuses a field cut in its middle or an impossible count.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace BattleDll {

template <class T>
concept ColumnRecord = requires(T& record) {
    T::VisitFields(record, [](const char*, auto&) {});
};

template <class Writer, class T>
void WriteValue(Writer& writer, const T& value);

template <class Writer, ColumnRecord R>
void WriteRecord(Writer& writer, const R& record) {
    R::VisitFields(record, [&](const char*, const auto& value) { WriteValue(writer, value); });
}

template <class Writer, class T>
void WriteValue(Writer& writer, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        writer.Write(std::string_view(value));
    } else if constexpr (ColumnRecord<T>) {
        WriteRecord(writer, value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.Write(value);
    } else {
        writer.Write(static_cast<int32_t>(value.size()));
        for (const auto& element : value) WriteValue(writer, element);
    }
}

template <class Reader, ColumnRecord R>
bool ReadRecordInPlace(Reader& reader, R& record, bool stopAtEnd);

/// Reads one value; false when the stream failed.
template <class Reader, class T>
bool ReadValue(Reader& reader, T& value, bool stopAtEnd) {
    if constexpr (ColumnRecord<T>) {
        return ReadRecordInPlace(reader, value, stopAtEnd);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_integral_v<T>) {
        reader.Read(value);
        return reader.Ok();
    } else {
        int32_t count = 0;
        reader.Read(count);
        if (!reader.Ok() || count < 0 || static_cast<uint64_t>(count) > reader.Remaining())
            return false;
        value.clear();
        value.resize(static_cast<std::size_t>(count));
        for (auto& element : value) {
            if (!ReadValue(reader, element, stopAtEnd))
                return false;
        }
        return true;
    }
}

template <class Reader, ColumnRecord R>
bool ReadRecordInPlace(Reader& reader, R& record, bool stopAtEnd) {
    bool ok = true;
    bool ended = false;
    R::VisitFields(record, [&](const char*, auto& value) {
        if (!ok || ended)
            return;
        if (stopAtEnd && reader.Remaining() == 0) {
            ended = true;
            return;
        }
        ok = ReadValue(reader, value, stopAtEnd);
    });
    return ok;
}

/// Wire form: the whole record or nothing.
template <class Reader, ColumnRecord R>
bool ReadRecord(Reader& reader, R& record) {
    R read{};
    if (!ReadRecordInPlace(reader, read, false))
        return false;
    record = std::move(read);
    return true;
}

/// File form: fields the stream no longer holds keep their values.
template <class Reader, ColumnRecord R>
bool ReadRecordFileForm(Reader& reader, R& record) {
    return ReadRecordInPlace(reader, record, true);
}

}  // namespace BattleDll
