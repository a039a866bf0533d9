#pragma once
/// The navigation-mesh file, authored with a scene and shipped as a text asset of a bundle.
/// Every number is little-endian:
///
///   int32                      vertex count V
///   V x (float32 x, y, z)      vertices in scene units
///   int32                      triangle count T
///   T x 6 int32                vertex A, B, C, then the neighbour across edge A->B, B->C and C->A
///                              (-1 or 2147483647 for none)
///
/// A file of 7 bytes or fewer is an empty mesh. Triangles are wound clockwise seen from above (+y).
#include <optional>
#include <string>
#include <string_view>

#include "navmesh/PathMeshData.h"

/// Largest coordinate size of a mesh vertex: products of coordinate differences stay far from float
/// overflow, so the ground-plane tests keep their signs.
inline constexpr float kPathMeshCoordinateLimit = 1e15f;

/// Reads a mesh file; each triangle gets its index, no block and its normal. A negative count, a count
/// past the data, a vertex index or neighbour past its list, or a coordinate that is not finite or is
/// beyond kPathMeshCoordinateLimit refuses the whole file: nothing, with the reason in `error`.
std::optional<PathData_ZEL> ReadPathMeshFile(std::string_view bytes, std::string& error);

/// The file bytes of a mesh (vertices, then each triangle's vertex and neighbour indices).
std::string WritePathMeshFile(const PathData_ZEL& mesh);
