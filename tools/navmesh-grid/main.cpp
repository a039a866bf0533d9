// Turns a map of walkable grid cells into a navigation-mesh file: each walkable cell becomes two
// triangles, neighbours joined across shared sides.
//
//   navmesh-grid --input MAP.txt --output MESH.bytes --cell SIZE
//
// The map has one line per row of cells, north (high z) first; '.' is walkable, any other character not.
// Lines starting with ';' are comments. The south-west corner of the last row is the origin.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "navmesh/PathMeshBuilder.h"
#include "navmesh/PathMeshFile.h"

int main(int argc, char** argv) {
    std::string input, output;
    float cell = 0.0f;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--input") {
            input = argv[i + 1];
        } else if (option == "--output") {
            output = argv[i + 1];
        } else if (option == "--cell") {
            cell = std::strtof(argv[i + 1], nullptr);
        } else {
            std::fprintf(stderr, "navmesh-grid: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (input.empty() || output.empty() || !(cell > 0.0f)) {
        std::fprintf(stderr, "usage: navmesh-grid --input MAP.txt --output MESH.bytes --cell SIZE\n");
        return 2;
    }
    std::ifstream in(input);
    if (!in) {
        std::fprintf(stderr, "navmesh-grid: cannot read %s\n", input.c_str());
        return 1;
    }
    std::vector<std::vector<bool>> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == ';') {
            continue;
        }
        std::vector<bool>& row = rows.emplace_back();
        for (char c : line) {
            row.push_back(c == '.');
        }
    }
    // The file lists the north first; the mesh's rows count from z = 0.
    std::vector<std::vector<bool>> fromSouth(rows.rbegin(), rows.rend());
    const PathData_ZEL mesh = BuildGridPathMesh(fromSouth, cell, Engine::Vector3::zero(), nullptr);
    if (mesh.m_Triangles.empty()) {
        std::fprintf(stderr, "navmesh-grid: %s has no walkable cell\n", input.c_str());
        return 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    const std::string bytes = WritePathMeshFile(mesh);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "navmesh-grid: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
