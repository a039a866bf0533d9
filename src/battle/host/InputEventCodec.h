#pragma once
/// Writes and reads a command's fields through any stream with `Write(value)` and `Read(value&)` overloads
/// for uint8_t, int32_t and int64_t: the file form uses the file-form streams, the wire form the packet.
#include "battle/host/InputEvents.h"

namespace BattleDll {

template <class Writer>
class FieldWriter final : public InputFieldVisitor {
public:
    explicit FieldWriter(Writer& writer) : m_Writer(writer) {}
    void Field(uint8_t& value) override { m_Writer.Write(value); }
    void Field(int32_t& value) override { m_Writer.Write(value); }
    void Field(int64_t& value) override { m_Writer.Write(value); }

private:
    Writer& m_Writer;
};

template <class Reader>
class FieldReader final : public InputFieldVisitor {
public:
    explicit FieldReader(Reader& reader) : m_Reader(reader) {}
    void Field(uint8_t& value) override { m_Reader.Read(value); }
    void Field(int32_t& value) override { m_Reader.Read(value); }
    void Field(int64_t& value) override { m_Reader.Read(value); }

private:
    Reader& m_Reader;
};

/// Appends the command's body.
template <class Writer>
void WriteInputEventBody(IInputEvent& event, Writer& writer) {
    FieldWriter<Writer> visitor(writer);
    event.VisitFields(visitor);
}

/// Reads the command's body; the caller has checked that the stream holds BodySize() bytes.
template <class Reader>
void ReadInputEventBody(IInputEvent& event, Reader& reader) {
    FieldReader<Reader> visitor(reader);
    event.VisitFields(visitor);
}

}  // namespace BattleDll
