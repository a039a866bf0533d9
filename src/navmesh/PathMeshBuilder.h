#pragma once
/// Authoring helpers: a mesh from triangles with its neighbours found, and a mesh from a map of
/// walkable grid cells. The content tools, tests and benchmarks make their meshes with these.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "navmesh/PathMeshData.h"

/// A mesh of the given clockwise triangles; two triangles are neighbours across an edge that they
/// share in opposite directions, and an edge shared by no other triangle (or by more than one) has none.
PathData_ZEL BuildPathMesh(std::vector<Engine::Vector3> vertices,
                           const std::vector<std::array<int32_t, 3>>& triangles);

/// A mesh of square cells: every cell marked walkable in `walkable` (row r along z, column c along x)
/// becomes two triangles with corners at `origin` + (c, r) x `cellSize`; `height` gives each corner's y.
PathData_ZEL BuildGridPathMesh(const std::vector<std::vector<bool>>& walkable, float cellSize,
                               Engine::Vector3 origin, const std::function<float(float x, float z)>& height);
