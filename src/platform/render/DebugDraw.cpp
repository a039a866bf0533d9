/*
 * Records wire shapes in one shared list instead of drawing them. A draw call copies the current
 * colour and matrix into its record, so changing either affects only later shapes. Records hands
 * out that same list by reference, so a caller sees later draws and loses its entries on Clear.
 */
#include "platform/render/DebugDraw.h"

#include "platform/core/BoundedJournal.h"

namespace Engine {

Color DebugDraw::color = Color::white();
Matrix4x4 DebugDraw::matrix = Matrix4x4::identity();

void DebugDraw::DrawWireSphere(Vector3 center, float radius) {
    AppendToJournal(MutableRecords(),
                    Record{Shape::WireSphere, center, {radius, radius, radius}, color, matrix, {}});
}

void DebugDraw::DrawWireCube(Vector3 center, Vector3 size) {
    AppendToJournal(MutableRecords(), Record{Shape::WireCube, center, size, color, matrix, {}});
}

void DebugDraw::DrawLine(Vector3 from, Vector3 to) {
    AppendToJournal(MutableRecords(), Record{Shape::Line, from, {}, color, matrix, to});
}

const std::vector<DebugDraw::Record>& DebugDraw::Records() {
    return MutableRecords();
}

void DebugDraw::Clear() {
    MutableRecords().clear();
    color = Color::white();
    matrix = Matrix4x4::identity();
}

std::vector<DebugDraw::Record>& DebugDraw::MutableRecords() {
    static std::vector<Record> records;
    return records;
}

}  // namespace Engine
