/*
 * Small vector helpers: comparison, distances, reading from text and binary streams, conversion to
 * and from integer coordinates, and rotation. The vector forms mostly apply a scalar helper to
 * each axis, and text goes through ParseFloats. No state is kept between calls; the stream readers
 * do move the caller's stream forward.
 */
#include <cmath>
#include <cstring>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"

namespace GameDll {

bool Tool::IsEqual(Engine::Vector3 a, Engine::Vector3 b) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, IsEqual, bool (*)(Engine::Vector3, Engine::Vector3), nullptr, a, b);
    // The scalar overload judges each axis alone, so one differing axis is enough for false.
    return IsEqual(a.x, b.x) && IsEqual(a.y, b.y) && IsEqual(a.z, b.z);
}

bool Tool::IsEqualZero(Engine::Vector3 a) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, IsEqualZero, bool (*)(Engine::Vector3), nullptr, a);
    return IsEqualZero(a.x) && IsEqualZero(a.y) && IsEqualZero(a.z);
}

float Tool::GetDistanceSqr(Engine::Vector3 a, Engine::Vector3 b) {
    TM_HOTFIX_SLOT(GameDll::Tool, GetDistanceSqr, nullptr, a, b);
    return (a - b).sqrMagnitude();
}

bool Tool::NoGreaterThan(Engine::Vector3 p0, Engine::Vector3 p1, float dis) {
    TM_HOTFIX_SLOT(GameDll::Tool, NoGreaterThan, nullptr, p0, p1, dis);
    // Comparing squares avoids a square root. The limit itself counts as inside: (0,0,0) and
    // (3,4,0) with dis 5 compare 25 <= 25.
    return GetDistanceSqr(p0, p1) <= dis * dis;
}

float Tool::DistanceWithBound(Engine::Vector3 pt1, float fBound1, Engine::Vector3 pt2, float fBound2) {
    TM_HOTFIX_SLOT(GameDll::Tool, DistanceWithBound, nullptr, pt1, fBound1, pt2, fBound2);
    // The bounds act as radii around the points: centres 10 apart with bounds 3 and 2 give 5. With
    // bounds 6 and 7 the result would be -3, so overlap is reported as 0.
    const float distance = Engine::Vector3::Distance(pt1, pt2) - fBound1 - fBound2;
    return distance > 0.0f ? distance : 0.0f;
}

Engine::Vector3 Tool::GetMaxVector3() {
    TM_HOTFIX_SLOT(GameDll::Tool, GetMaxVector3, nullptr);
    return {FMaxValue, FMaxValue, FMaxValue};
}

Engine::Vector3 Tool::ParseVector3(std::string_view str, char spliter) {
    TM_HOTFIX_SLOT(GameDll::Tool, ParseVector3, nullptr, str, spliter);
    const auto values = ParseFloats(str, spliter);
    // Exactly three numbers are needed. "1,2" and "1,2,3,4" both give zero, and so does "1,x,3",
    // because ParseFloats stops at the x with one value.
    if (values.size() != 3)
        return Engine::Vector3::zero();
    return {values[0], values[1], values[2]};
}

namespace {

float ReadLittleEndianFloat(std::istream& reader) {
    // Zeroed first because a read at the end of the stream fills only the bytes it got; the
    // missing ones then count as 0.
    unsigned char bytes[4] = {};
    reader.read(reinterpret_cast<char*>(bytes), 4);
    // Shifting the bytes together gives the same result on any host byte order: 00 00 80 3F
    // becomes 0x3F800000, which is 1.0.
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

Engine::Vector3 Tool::ReadVector3(std::istream& reader) {
    // Each read advances the stream by 4 bytes, so the order of these statements is the stored
    // order.
    const float x = ReadLittleEndianFloat(reader);
    const float y = ReadLittleEndianFloat(reader);
    const float z = ReadLittleEndianFloat(reader);
    return {x, y, z};
}

Engine::Quaternion Tool::ReadQuaternion(std::istream& reader) {
    Engine::Quaternion q;
    q.x = ReadLittleEndianFloat(reader);
    q.y = ReadLittleEndianFloat(reader);
    q.z = ReadLittleEndianFloat(reader);
    // Here w comes last, after x, y and z, 16 bytes in all.
    q.w = ReadLittleEndianFloat(reader);
    return q;
}

Engine::Vector3 Tool::Convert2Vector3(int32_t x, int32_t y, int32_t z, float jindu) {
    TM_HOTFIX_SLOT(GameDll::Tool, Convert2Vector3, nullptr, x, y, z, jindu);
    return {Convert2Float(x, jindu), Convert2Float(y, jindu), Convert2Float(z, jindu)};
}

VInt3 Tool::Convert2VInt3(Engine::Vector3 vec) {
    return VInt3(Float3{vec.x, vec.y, vec.z});
}

Engine::Vector3 Tool::RotatePointAroundPivot(Engine::Vector3 point, Engine::Vector3 pivot,
                                             Engine::Vector3 euler) {
    TM_HOTFIX_SLOT(GameDll::Tool, RotatePointAroundPivot, nullptr, point, pivot, euler);
    // The pivot is moved to the origin, the offset is rotated, and the pivot is added back. Point
    // (2,0,0) turned half round the y axis at pivot (1,0,0) has offset (1,0,0), which becomes
    // (-1,0,0) and ends at (0,0,0).
    return Engine::Quaternion::Euler(euler) * (point - pivot) + pivot;
}

Engine::Vector3 Tool::ConvertToRelatedCoord(float euler_y, float h, float v) {
    TM_HOTFIX_SLOT(GameDll::Tool, ConvertToRelatedCoord, nullptr, euler_y, h, v);
    // h goes to x and v to z, and the turn is about y alone, so the result stays in the ground
    // plane with y at 0.
    return Engine::Quaternion::Euler(0.0f, euler_y, 0.0f) * Engine::Vector3{h, 0.0f, v};
}

}  // namespace GameDll
