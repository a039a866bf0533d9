#pragma once
/// The editor's scene-view drawing of wire shapes, kept as a list of recorded shapes: headless builds have no
/// scene view, and tests read what would have been drawn.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"

namespace Engine {

class DebugDraw {
public:
    enum class Shape { WireSphere, WireCube, Line };
    struct Record {
        Shape shape;
        /// Centre of a sphere or cube, start of a line.
        Vector3 center;
        /// Radius of a sphere, edge lengths of a cube.
        Vector3 size;
        Color color;
        Matrix4x4 matrix;
        /// End of a line.
        Vector3 end;
    };

    /// Current drawing colour and matrix, applied to the shapes drawn next.
    static Color color;
    static Matrix4x4 matrix;

    static void DrawWireSphere(Vector3 center, float radius);
    static void DrawWireCube(Vector3 center, Vector3 size);
    static void DrawLine(Vector3 from, Vector3 to);

    /// Shapes drawn since the last Clear, in order (the latest `JournalLimit` at most).
    static const std::vector<Record>& Records();
    /// Forgets the records and restores white and the identity matrix.
    static void Clear();

private:
    static std::vector<Record>& MutableRecords();
};

}  // namespace Engine
