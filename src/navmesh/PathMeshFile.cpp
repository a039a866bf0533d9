/*
 * Converts a mesh to and from a flat little-endian layout: a vertex count, 12 bytes per vertex, a
 * triangle count, 24 bytes per triangle. Reading checks each count against the bytes left before
 * it allocates or reads the records, then checks the values themselves, so later code can index
 * vertices and neighbours directly. Writing performs no checks and stores only what reading cannot
 * work out again.
 */
#include "navmesh/PathMeshFile.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Reads do not check the end of the data. The caller must make sure of four remaining bytes per
// value, which ReadCount does for a whole block of records.
class LittleEndianReader {
public:
    explicit LittleEndianReader(std::string_view bytes) : m_Bytes(bytes) {}
    std::size_t Remaining() const { return m_Bytes.size() - m_At; }
    int32_t Int32() { return std::bit_cast<int32_t>(Word()); }
    float Float32() { return std::bit_cast<float>(Word()); }

private:
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            // Going through unsigned char keeps a byte of 0x80 or more from spreading its sign
            // into the higher bits. The bytes 2C 01 00 00 give 300.
            value |= static_cast<uint32_t>(static_cast<unsigned char>(m_Bytes[m_At + i])) << (8 * i);
        }
        m_At += 4;
        return value;
    }
    std::string_view m_Bytes;
    std::size_t m_At = 0;
};

// Shifting makes the byte order the same on any machine, and mirrors LittleEndianReader::Word.
void AppendWord(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

/// A count that the rest of the data can hold, `recordSize` bytes per item.
bool ReadCount(LittleEndianReader& reader, std::size_t recordSize, const char* what, int32_t& count,
               std::string& error) {
    if (reader.Remaining() < 4) {
        error = std::string("the ") + what + " count is missing";
        return false;
    }
    count = reader.Int32();
    if (count < 0) {
        error = std::string("the ") + what + " count " + std::to_string(count) + " is negative";
        return false;
    }
    // The product is taken in 64 bits, since a large count times 24 does not fit in 32. Three
    // vertices need 36 bytes, and exactly 36 remaining is enough.
    if (static_cast<uint64_t>(count) * recordSize > reader.Remaining()) {
        error = std::string("the ") + what + " count " + std::to_string(count) + " needs " +
                std::to_string(static_cast<uint64_t>(count) * recordSize) + " bytes but " +
                std::to_string(reader.Remaining()) + " remain";
        return false;
    }
    return true;
}

// Both markers are legal in a file and are kept as read; PathFinder::IsValidTriangleIndex rejects
// either.
bool IsNoNeighbour(int32_t index) {
    return index == -1 || index == kNoTriangle;
}

}  // namespace

// Stops at the first fault and sets `error` only then; a partly filled mesh is not returned.
std::optional<PathData_ZEL> ReadPathMeshFile(std::string_view bytes, std::string& error) {
    PathData_ZEL mesh;
    // Two counts take 8 bytes, so anything shorter is taken as an empty mesh and not as an error.
    if (bytes.size() <= 7) {
        return mesh;
    }
    LittleEndianReader reader(bytes);
    int32_t vertexCount = 0;
    if (!ReadCount(reader, 12, "vertex", vertexCount, error)) {
        return std::nullopt;
    }
    mesh.m_vVertex.resize(static_cast<std::size_t>(vertexCount));
    for (int32_t i = 0; i < vertexCount; ++i) {
        Engine::Vector3& vertex = mesh.m_vVertex[static_cast<std::size_t>(i)];
        vertex.x = reader.Float32();
        vertex.y = reader.Float32();
        vertex.z = reader.Float32();
        // NaN must be caught here, because the limit test below is false for it.
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            error = "vertex " + std::to_string(i) + " is not a finite position";
            return std::nullopt;
        }
        if (std::fabs(vertex.x) > kPathMeshCoordinateLimit ||
            std::fabs(vertex.y) > kPathMeshCoordinateLimit ||
            std::fabs(vertex.z) > kPathMeshCoordinateLimit) {
            error = "vertex " + std::to_string(i) + " lies farther than 1e15 units from the origin";
            return std::nullopt;
        }
    }
    int32_t triangleCount = 0;
    if (!ReadCount(reader, 24, "triangle", triangleCount, error)) {
        return std::nullopt;
    }
    mesh.m_Triangles.resize(static_cast<std::size_t>(triangleCount));
    for (int32_t i = 0; i < triangleCount; ++i) {
        PathTriangle_ZEL& triangle = mesh.m_Triangles[static_cast<std::size_t>(i)];
        // The index is not stored in the file; a triangle's place in the order is its identity,
        // which the neighbour entries refer to.
        triangle.m_uSelfIndex = i;
        for (int32_t& vertex : triangle.m_VertexIndex) {
            vertex = reader.Int32();
            if (vertex < 0 || vertex >= vertexCount) {
                error = "triangle " + std::to_string(i) + " names vertex " + std::to_string(vertex) +
                        " outside the " + std::to_string(vertexCount) + " vertices";
                return std::nullopt;
            }
        }
        for (int32_t& neighbour : triangle.m_TriangleIndex) {
            neighbour = reader.Int32();
            // A neighbour may come later in the file, so the test is against the full count and
            // not against the triangles read so far.
            if (!IsNoNeighbour(neighbour) && (neighbour < 0 || neighbour >= triangleCount)) {
                error = "triangle " + std::to_string(i) + " names neighbour " + std::to_string(neighbour) +
                        " outside the " + std::to_string(triangleCount) + " triangles";
                return std::nullopt;
            }
        }
        const Engine::Vector3 a = mesh.m_vVertex[static_cast<std::size_t>(triangle.m_VertexIndex[0])];
        const Engine::Vector3 b = mesh.m_vVertex[static_cast<std::size_t>(triangle.m_VertexIndex[1])];
        const Engine::Vector3 c = mesh.m_vVertex[static_cast<std::size_t>(triangle.m_VertexIndex[2])];
        triangle.m_vNormal = Engine::Vector3::Cross(a - b, a - c).normalized();
    }
    // Bytes after the last triangle are ignored.
    return mesh;
}

// Normals, block flags and path search fields are left out: reading recomputes the normals and
// starts the others at their defaults.
std::string WritePathMeshFile(const PathData_ZEL& mesh) {
    std::string out;
    // The exact final size: 4 vertices and 2 triangles take 8 + 48 + 48 = 104 bytes.
    out.reserve(8 + mesh.m_vVertex.size() * 12 + mesh.m_Triangles.size() * 24);
    AppendWord(out, static_cast<uint32_t>(mesh.m_vVertex.size()));
    for (const Engine::Vector3& vertex : mesh.m_vVertex) {
        AppendWord(out, std::bit_cast<uint32_t>(vertex.x));
        AppendWord(out, std::bit_cast<uint32_t>(vertex.y));
        AppendWord(out, std::bit_cast<uint32_t>(vertex.z));
    }
    AppendWord(out, static_cast<uint32_t>(mesh.m_Triangles.size()));
    for (const PathTriangle_ZEL& triangle : mesh.m_Triangles) {
        for (int32_t vertex : triangle.m_VertexIndex) {
            AppendWord(out, static_cast<uint32_t>(vertex));
        }
        for (int32_t neighbour : triangle.m_TriangleIndex) {
            // A missing neighbour of -1 becomes FF FF FF FF and reads back as -1.
            AppendWord(out, static_cast<uint32_t>(neighbour));
        }
    }
    return out;
}
