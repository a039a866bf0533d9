#pragma once
/// The corridor search of the path finder. A corridor costs the length of the line from the start through
/// the midpoints of the edges it crosses to the end. The search runs over the shared edges themselves,
/// cheapest first with the straight distance to the end as the estimate of the way left, so the first edge
/// into the end triangle that it takes ends the cheapest corridor. An edge is taken once, from the side it
/// was reached cheapest from: going back into that side again is never shorter than going straight to the
/// next edge of that triangle. An end outside the start's connected part of the walkable mesh is known
/// unreachable without a search. Every buffer lives as long as the mesh: a query allocates nothing once
/// the open list has grown, and a query stamp stands in for clearing the per-edge records.
#include <array>
#include <cstdint>
#include <vector>

#include "navmesh/PathMeshData.h"

class CorridorSearch {
public:
    /// One step of a found corridor: the triangle entered, the one it was entered from, and the cost of the
    /// line up to the crossed edge's midpoint (for the end triangle, up to the end position).
    struct Step {
        int32_t triangle;
        int32_t from;
        float cost;
    };

    /// Takes the mesh's neighbours and edge midpoints, replacing what was taken before.
    void Build(const PathData_ZEL& mesh);
    /// The triangles' block flags changed: walkability and connected parts are taken again at the next
    /// search.
    void OnBlocksChanged() { m_BlocksChanged = true; }

    /// The cheapest corridor from the start triangle to the end triangle (different ones) over walkable
    /// triangles, never entering the start again and never expanding the end; nothing when the end cannot
    /// be reached. `steps` gets the corridor from the end back to the first step after the start.
    bool Find(const std::vector<PathTriangle_ZEL>& triangles, int32_t start, int32_t end,
              Engine::Vector3 startPos, Engine::Vector3 endPos, std::vector<Step>& steps);

private:
    /// A shared edge: crossed from side 0 into side 1, and back when both triangles name each other
    /// across it.
    struct Portal {
        Engine::Vector3 middle;
        std::array<int32_t, 2> side{kNoTriangle, kNoTriangle};
        /// Search record: the cost of the line up to the midpoint, and the portal before on that line.
        float cost = 0.0f;
        int32_t from = -1;
        /// The query's stamp while reached, plus kTaken once taken, plus the side entered (0 or 1).
        uint32_t stamp = 0;
    };
    static constexpr uint32_t kTaken = 2;
    static constexpr uint32_t kStampStep = 4;
    /// Edge k of triangle t, at 3t + k.
    struct Crossing {
        /// -1 when no triangle of the mesh lies across.
        int32_t portal = -1;
        int32_t into = kNoTriangle;
        /// Half the edge's length: the way between the midpoints of the triangle's two other edges.
        float halfLength = 0.0f;
    };
    bool IsWalkable(int32_t triangle) const {
        return triangle != kNoTriangle && m_Walkable[static_cast<std::size_t>(triangle)] != 0;
    }
    /// Takes the block flags and labels the connected parts of the walkable triangles.
    void TakeBlocks(const std::vector<PathTriangle_ZEL>& triangles);
    /// False when no walkable neighbour of the start lies in the end's part.
    bool MayReach(int32_t start, int32_t end) const;
    void NextStamp();
    /// Reaches the portal from the triangle `from` at the cost, unless it was taken or reached cheaper.
    void Reach(int32_t portal, int32_t fromPortal, int32_t fromTriangle, float cost, Engine::Vector3 endPos);
    void PushOpen(uint64_t key);
    uint64_t PopOpen();

    std::vector<Portal> m_Portals;
    std::vector<Crossing> m_Crossings;
    std::vector<uint8_t> m_Walkable;
    /// Per walkable triangle, the lowest index of its connected part (links taken both ways).
    std::vector<int32_t> m_Part;
    bool m_BlocksChanged = true;
    /// A binary min-heap of keys: the estimate's bits (never negative, so they order as the floats do)
    /// above the portal index, which breaks ties.
    std::vector<uint64_t> m_Open;
    uint32_t m_Stamp = 0;
};
