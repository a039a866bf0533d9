/*
 * Opens binary message streams for scripts and lets them read, write and move within those
 * streams. A script first asks for a writer or reader by message id, then passes that handle to
 * each typed operation. Two templates, Write and Read, cover the value types: Register names a
 * stream method and a value type for each script operation. All stream operations go through
 * StreamOf, which logs a nil handle and lets the operation end with a neutral result.
 */
#include "app/bindings/DataSaverBindings.h"

#include <memory>

#include "app/bindings/Binder.h"
#include "app/data/DataSaver.h"
#include "platform/core/Debug.h"

namespace {
using Binding::Bind;
using GameDll::BinaryReader;
using GameDll::BinaryWriter;
using GameDll::DataSaver;
using Script::RegisterFunction;

// A file that cannot be opened, and a read past the end or of a malformed value, raise an error in the
// module, as the file operations do there.

std::shared_ptr<BinaryWriter> GetWriter(int32_t msgId) {
    // The shared pointer goes to the script as its handle, so the stream object stays alive while
    // the script holds it.
    return DataSaver::GetInstance().GetWriter(msgId);
}
std::shared_ptr<BinaryReader> GetReader(int32_t msgId) {
    return DataSaver::GetInstance().GetReader(msgId);
}
void SaveReader(int32_t msgId) {
    DataSaver::GetInstance().SaveReader(msgId);
}
void SaveAll() {
    DataSaver::GetInstance().SaveAll();
}

/// The writer or reader an operation was given; nil is logged.
template <class Stream>
Stream* StreamOf(const std::shared_ptr<Stream>& stream) {
    if (stream == nullptr)
        Engine::Debug::LogError(Script::CurrentOperation() + ": the stream is nil");
    return stream.get();
}

// Method is a pointer to a member function, fixed at compile time. T cannot be deduced from it and
// must be named in Register, where it also sets the type to which the script's argument is
// converted.
template <auto Method, class T>
void Write(std::shared_ptr<BinaryWriter> writer, T value) {
    if (BinaryWriter* stream = StreamOf(writer))
        (stream->*Method)(value);
}

template <auto Method, class T>
T Read(std::shared_ptr<BinaryReader> reader) {
    BinaryReader* stream = StreamOf(reader);
    // T{} is the answer for a nil stream alone: false, zero or an empty string, depending on T.
    return stream != nullptr ? (stream->*Method)() : T{};
}

void Flush(std::shared_ptr<BinaryWriter> writer) {
    if (BinaryWriter* stream = StreamOf(writer))
        stream->Flush();
}

template <class Stream>
int64_t GetPosition(std::shared_ptr<Stream> stream) {
    // StreamOf is called here for its check and log line; the position itself belongs to the
    // underlying file. Zero is returned both for a nil stream and at position zero.
    return StreamOf(stream) != nullptr ? stream->File()->Position() : 0;
}

// The position is handed to Seek as received, without a range check here.
template <class Stream>
void SetPosition(std::shared_ptr<Stream> stream, int64_t position) {
    if (StreamOf(stream) != nullptr)
        stream->File()->Seek(position);
}

}  // namespace

void DataSaverBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "GameDll.DataSaver.GetWriter", Bind<&GetWriter>(domain));
    RegisterFunction(state, "GameDll.DataSaver.GetReader", Bind<&GetReader>(domain));
    RegisterFunction(state, "GameDll.DataSaver.SaveReader", Bind<&SaveReader>(domain));
    RegisterFunction(state, "GameDll.DataSaver.SaveAll", Bind<&SaveAll>(domain));

    // A plain character pointer cannot be joined to a literal with +, so each name below first
    // turns this prefix into a std::string.
    constexpr const char* writer = "System.IO.BinaryWriter.";
    RegisterFunction(state, std::string(writer) + "WriteBoolean",
                     Bind<&Write<&BinaryWriter::WriteBoolean, bool>>(domain));
    // The value type must suit the method named beside it: 200 fits the uint8_t used here, but not
    // the int8_t of WriteSByte, which ends at 127.
    RegisterFunction(state, std::string(writer) + "WriteByte",
                     Bind<&Write<&BinaryWriter::WriteByte, uint8_t>>(domain));
    RegisterFunction(state, std::string(writer) + "WriteSByte",
                     Bind<&Write<&BinaryWriter::WriteSByte, int8_t>>(domain));
    RegisterFunction(state, std::string(writer) + "WriteInt16",
                     Bind<&Write<&BinaryWriter::WriteInt16, int16_t>>(domain));
    RegisterFunction(state, std::string(writer) + "WriteUInt16",
                     Bind<&Write<&BinaryWriter::WriteUInt16, uint16_t>>(domain));
    RegisterFunction(state, std::string(writer) + "WriteInt32",
                     Bind<&Write<&BinaryWriter::WriteInt32, int32_t>>(domain));
    RegisterFunction(state, std::string(writer) + "WriteUInt32",
                     Bind<&Write<&BinaryWriter::WriteUInt32, uint32_t>>(domain));
    RegisterFunction(state, std::string(writer) + "WriteInt64",
                     Bind<&Write<&BinaryWriter::WriteInt64, int64_t>>(domain));
    RegisterFunction(state, std::string(writer) + "WriteUInt64",
                     Bind<&Write<&BinaryWriter::WriteUInt64, uint64_t>>(domain));
    // A float keeps about seven significant digits, so 0.1 is stored as roughly 0.100000001;
    // WriteDouble keeps more of a script number's precision.
    RegisterFunction(state, std::string(writer) + "WriteSingle",
                     Bind<&Write<&BinaryWriter::WriteSingle, float>>(domain));
    RegisterFunction(state, std::string(writer) + "WriteDouble",
                     Bind<&Write<&BinaryWriter::WriteDouble, double>>(domain));
    // The string_view does not own its text, so the argument must stay alive until the write
    // returns.
    RegisterFunction(state, std::string(writer) + "WriteString",
                     Bind<&Write<&BinaryWriter::WriteString, std::string_view>>(domain));
    RegisterFunction(state, std::string(writer) + "Flush", Bind<&Flush>(domain));
    // The position templates are instantiated once per stream type, because Bind needs the address
    // of one concrete function.
    RegisterFunction(state, std::string(writer) + "get_Position", Bind<&GetPosition<BinaryWriter>>(domain));
    RegisterFunction(state, std::string(writer) + "set_Position", Bind<&SetPosition<BinaryWriter>>(domain));

    // The read operations match the write operations type for type, so a value type added to one
    // list needs its partner in the other.
    constexpr const char* reader = "System.IO.BinaryReader.";
    RegisterFunction(state, std::string(reader) + "ReadBoolean",
                     Bind<&Read<&BinaryReader::ReadBoolean, bool>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadByte",
                     Bind<&Read<&BinaryReader::ReadByte, uint8_t>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadSByte",
                     Bind<&Read<&BinaryReader::ReadSByte, int8_t>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadInt16",
                     Bind<&Read<&BinaryReader::ReadInt16, int16_t>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadUInt16",
                     Bind<&Read<&BinaryReader::ReadUInt16, uint16_t>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadInt32",
                     Bind<&Read<&BinaryReader::ReadInt32, int32_t>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadUInt32",
                     Bind<&Read<&BinaryReader::ReadUInt32, uint32_t>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadInt64",
                     Bind<&Read<&BinaryReader::ReadInt64, int64_t>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadUInt64",
                     Bind<&Read<&BinaryReader::ReadUInt64, uint64_t>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadSingle",
                     Bind<&Read<&BinaryReader::ReadSingle, float>>(domain));
    RegisterFunction(state, std::string(reader) + "ReadDouble",
                     Bind<&Read<&BinaryReader::ReadDouble, double>>(domain));
    // Returns an owning std::string, where the writer takes a view, so the text does not depend on
    // the stream after the call.
    RegisterFunction(state, std::string(reader) + "ReadString",
                     Bind<&Read<&BinaryReader::ReadString, std::string>>(domain));
    RegisterFunction(state, std::string(reader) + "get_Position", Bind<&GetPosition<BinaryReader>>(domain));
    RegisterFunction(state, std::string(reader) + "set_Position", Bind<&SetPosition<BinaryReader>>(domain));
}
