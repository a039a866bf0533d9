/*
 * Builds and reads framed messages with one cursor, m_Offset, which counts bytes written while
 * building and bytes consumed while reading. To send, call InitWrite, the Write overloads, Swap
 * and then SetHeadLength, since the length goes into the packet's own copy. To receive,
 * CreateReadData attaches the bytes and ReadHeader steps past the header before the payload reads.
 * The write buffer is one static array shared by all packets, so a message must be swapped out
 * before another is begun.
 */
#include "framework/net/WfPacket.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "app/pool/PooledClassManager.h"
#include "framework/net/DataBytes.h"
#include "framework/net/ZBitConverter.h"
#include "platform/core/Debug.h"

namespace {

Array<uint8_t>& WriteBuffer() {
    static Array<uint8_t> s_WriteBytes = Array<uint8_t>::New(WfPacket::WriteBufferLength);
    return s_WriteBytes;
}

}  // namespace

WfPacket* WfPacket::CreateClass() {
    return PooledClassManager<WfPacket>::CreateClass(nullptr);
}

// The state is reset before the packet goes back to the pool, so the next user does not inherit a
// cursor or a failed flag; m_Command keeps its old value until InitWrite or ReadHeader sets it.
void WfPacket::DestroyClass() {
    if (m_ReadBytes != nullptr) {
        m_ReadBytes->DestroyClass();
        m_ReadBytes = nullptr;
    }
    m_Offset = 0;
    m_bWriteFailed = false;
    PooledClassManager<WfPacket>::DeleteClass(this);
}

void WfPacket::DestroyClassKeepingArray() {
    if (m_ReadBytes != nullptr) {
        m_ReadBytes->DestroyClassKeepingArray();
        // Cleared so that DestroyClass below finds no bytes and does not release them a second
        // time.
        m_ReadBytes = nullptr;
    }
    DestroyClass();
}

const Array<uint8_t>& WfPacket::GetWriteBytes() {
    return WriteBuffer();
}

const Array<uint8_t>& WfPacket::GetReadBytes() const {
    static const Array<uint8_t> s_None;
    return m_ReadBytes != nullptr ? m_ReadBytes->GetBytes() : s_None;
}

std::span<uint8_t> WfPacket::WriteSpan() {
    Array<uint8_t>& bytes = WriteBuffer();
    return {bytes.Data(), static_cast<size_t>(bytes.Length())};
}

std::span<const uint8_t> WfPacket::ReadSpan() const {
    if (m_ReadBytes == nullptr) {
        return {};
    }
    // The span ends at the message's length, not at the array's, which may be larger, so reads
    // stop at the message's end.
    return {m_ReadBytes->GetBytes().Data(), static_cast<size_t>(m_ReadBytes->GetLength())};
}

void WfPacket::InitWrite(int32_t msgType) {
    Array<uint8_t>& bytes = WriteBuffer();
    std::fill(bytes.begin(), bytes.end(), uint8_t{0});
    m_Offset = 0;
    m_bWriteFailed = false;
    // The argument types fix the layout: 2 + 4 + 2 bytes leave the cursor at HeaderLength, 8.
    Append(int16_t{0});
    Append(msgType);
    Append(int16_t{0});
    m_Command = msgType;
}

template <class T>
void WfPacket::Append(T value) {
    try {
        ZBitConverter::GetBytes(value, WriteSpan(), m_Offset);
    } catch (const std::out_of_range&) {
        // Remembered as well as rethrown, so a caller that swallows the exception still cannot
        // Swap a message with a value absent.
        m_bWriteFailed = true;
        throw;
    }
}

void WfPacket::Write(uint32_t value) {
    Append(value);
}
void WfPacket::Write(int32_t value) {
    Append(value);
}
void WfPacket::Write(uint64_t value) {
    Append(value);
}
void WfPacket::Write(int64_t value) {
    Append(value);
}
void WfPacket::Write(uint16_t value) {
    Append(value);
}
void WfPacket::Write(int16_t value) {
    Append(value);
}
void WfPacket::Write(uint8_t value) {
    Append(value);
}
void WfPacket::Write(int8_t value) {
    Append(value);
}
void WfPacket::Write(bool value) {
    Append(value);
}
void WfPacket::Write(float value) {
    Append(value);
}
void WfPacket::Write(double value) {
    Append(value);
}
void WfPacket::Write(std::string_view value) {
    Append(value);
}

void WfPacket::Write(const char* value) {
    if (value == nullptr) {
        m_bWriteFailed = true;
        throw std::invalid_argument("WfPacket: null string");
    }
    Append(std::string_view(value));
}

void WfPacket::Swap() {
    if (m_bWriteFailed) {
        throw std::logic_error("WfPacket: a message whose building failed cannot be sent");
    }
    if (m_ReadBytes != nullptr) {
        m_ReadBytes->DestroyClass();
    }
    m_ReadBytes = DataBytes::CreateClass();
    // The null array makes SetBytes rent m_Offset bytes; only the written part of the buffer is
    // copied, and m_Offset stays at the total length for SetHeadLength.
    m_ReadBytes->SetBytes(m_Offset, Array<uint8_t>());
    std::memcpy(m_ReadBytes->GetBytes().Data(), WriteBuffer().Data(), static_cast<size_t>(m_Offset));
}

bool WfPacket::SetHeadLength() {
    if (m_ReadBytes == nullptr || m_Offset < HeaderLength || m_Offset > MaxMessageLength) {
        Engine::Debug::LogError("消息长度不合法，无法发送, id:" + std::to_string(m_Command) +
                                " length:" + std::to_string(m_Offset));
        return false;
    }
    // A local offset puts the length at bytes 0 and 1 without moving the cursor: a 12-byte message
    // gets 00 0C.
    int32_t offset = 0;
    ZBitConverter::GetBytes(static_cast<int16_t>(m_Offset),
                            std::span<uint8_t>(m_ReadBytes->GetBytes().Data(), HeaderLength), offset);
    return true;
}

void WfPacket::CreateReadData(int32_t length, const Array<uint8_t>& data) {
    m_Offset = 0;
    m_bWriteFailed = false;
    if (m_ReadBytes == nullptr) {
        m_ReadBytes = DataBytes::CreateClass();
    }
    m_ReadBytes->SetBytes(length, data);
}

void WfPacket::ReadHeader(int32_t& msgType, int16_t& msgLength) {
    const std::span<const uint8_t> bytes = ReadSpan();
    if (!ParseHeader(bytes, msgType, msgLength)) {
        throw std::out_of_range("WfPacket: message of " + std::to_string(bytes.size()) +
                                " bytes is shorter than its header");
    }
    m_Offset = HeaderLength;
    m_Command = msgType;
}

bool WfPacket::ParseHeader(std::span<const uint8_t> header, int32_t& msgType, int16_t& msgLength) {
    if (header.size() < static_cast<size_t>(HeaderLength)) {
        return false;
    }
    // Six bytes are decoded here; the reserved two are only required to be present.
    int32_t offset = 0;
    msgLength = ZBitConverter::ToInt16(header, offset);
    msgType = ZBitConverter::ToInt32(header, offset);
    return true;
}

uint8_t WfPacket::ReadByte() {
    return ZBitConverter::ToByte(ReadSpan(), m_Offset);
}
int8_t WfPacket::ReadSByte() {
    return ZBitConverter::ToSByte(ReadSpan(), m_Offset);
}
bool WfPacket::ReadBool() {
    return ZBitConverter::ToBoolean(ReadSpan(), m_Offset);
}
int16_t WfPacket::ReadShort() {
    return ZBitConverter::ToInt16(ReadSpan(), m_Offset);
}
uint16_t WfPacket::ReadUShort() {
    return ZBitConverter::ToUInt16(ReadSpan(), m_Offset);
}
int32_t WfPacket::ReadInt() {
    return ZBitConverter::ToInt32(ReadSpan(), m_Offset);
}
uint32_t WfPacket::ReadUInt() {
    return ZBitConverter::ToUInt32(ReadSpan(), m_Offset);
}
int64_t WfPacket::ReadInt64() {
    return ZBitConverter::ToInt64(ReadSpan(), m_Offset);
}
uint64_t WfPacket::ReadUInt64() {
    return ZBitConverter::ToUInt64(ReadSpan(), m_Offset);
}
float WfPacket::ReadFloat() {
    return ZBitConverter::ToSingle(ReadSpan(), m_Offset);
}
double WfPacket::ReadDouble() {
    return ZBitConverter::ToDouble(ReadSpan(), m_Offset);
}

std::string WfPacket::ReadString() {
    // The count is checked against the message before the cursor moves, so a refused string reads nothing.
    int32_t offset = m_Offset;
    const int32_t length = ZBitConverter::ToInt32(ReadSpan(), offset);
    std::string text = ZBitConverter::ToString(ReadSpan(), offset, length);
    m_Offset = offset;
    return text;
}

std::string WfPacket::ReadString(int32_t strLength) {
    return ZBitConverter::ToString(ReadSpan(), m_Offset, strLength);
}

int32_t WfPacket::ReadCount(int32_t minElementBytes) {
    int32_t offset = m_Offset;
    const int32_t count = ZBitConverter::ToInt32(ReadSpan(), offset);
    // room counts the bytes after the count field. With 10 left and minElementBytes 4, a count of
    // 2 passes (8) and 3 is refused (12). The product is 64-bit because a count of 0x40000000
    // times 4 would wrap to 0 in 32 bits, and a minimum below 1 counts as 1 so that a huge count
    // cannot pass.
    const int64_t room = static_cast<int64_t>(ReadSpan().size()) - offset;
    if (count < 0 || static_cast<int64_t>(count) * std::max(minElementBytes, 1) > room) {
        throw std::out_of_range("WfPacket: list count " + std::to_string(count) + " does not fit in the " +
                                std::to_string(room) + " bytes left");
    }
    m_Offset = offset;
    return count;
}

int32_t WfPacket::GetRemaining() const {
    // Clamped because the cursor can lie past the readable bytes, for example at 8 after InitWrite
    // on a packet that has no bytes yet.
    return std::max(static_cast<int32_t>(ReadSpan().size()) - m_Offset, 0);
}
