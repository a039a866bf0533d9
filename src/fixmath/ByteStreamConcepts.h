#pragma once
/// What the binary forms of the number types need of a stream: little-endian int32 writes and reads.
#include <concepts>
#include <cstdint>

/// A writer of little-endian int32.
template <class Writer>
concept Int32Writer = requires(Writer& writer, std::int32_t value) {
    writer.WriteInt32(value);
};

/// A reader of little-endian int32.
template <class Reader>
concept Int32Reader = requires(Reader& reader) {
    { reader.ReadInt32() } -> std::convertible_to<std::int32_t>;
};
