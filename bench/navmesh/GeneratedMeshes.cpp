#include "GeneratedMeshes.h"

#include <cmath>
#include <random>

#include "navmesh/PathMeshBuilder.h"

namespace NavBench {

GeneratedMesh MakeMesh(int32_t triangles, int32_t queryCount) {
    const auto side = static_cast<int32_t>(std::lround(std::sqrt(triangles / 1.6)));
    std::mt19937 random(static_cast<uint32_t>(triangles));
    std::vector<std::vector<bool>> walkable(static_cast<std::size_t>(side), std::vector<bool>(side, true));
    std::uniform_int_distribution<int32_t> cell(0, side - 1);
    const int32_t strokes = side * side / 20;
    for (int32_t s = 0; s < strokes; ++s) {
        int32_t row = cell(random), column = cell(random);
        const bool alongX = random() % 2 == 0;
        for (int32_t step = 0; step < 4; ++step) {
            walkable[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = false;
            (alongX ? column : row) = std::min(side - 1, (alongX ? column : row) + 1);
        }
    }
    GeneratedMesh generated;
    generated.mesh = BuildGridPathMesh(walkable, 1.0f, Engine::Vector3::zero(), nullptr);
    std::uniform_real_distribution<float> inside(0.1f, 0.9f);
    auto point = [&] {
        for (;;) {
            const int32_t row = cell(random), column = cell(random);
            if (walkable[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]) {
                return Engine::Vector3{column + inside(random), 0.0f, row + inside(random)};
            }
        }
    };
    for (int32_t q = 0; q < queryCount; ++q) {
        const Engine::Vector3 start = point();
        generated.queries.push_back({start, point()});
    }
    return generated;
}

}  // namespace NavBench
