/*
 * Runs the grid search over small painted maps and checks the exact cells it returns, then tests
 * the open heap on its own. A path leaves out the start cell and normally ends with the requested
 * end appended to the cells found by the search, which is why a free end shows up twice. A blocked
 * start or end is replaced by a nearby free cell before the search, and an empty path means that
 * no route was found. The heap tests also follow the index callback through which an entry can be
 * located and given a lower cost.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "SpaceFixture.h"
#include "platform/core/Debug.h"
#include "space/path/OpenHeap.h"
#include "space/path/Pathfinder2D.h"

using namespace BattleDll;

namespace {

// A finder over painted rows, top row first: '.' walkable, '#' blocked.
class Finder {
public:
    // Rows must be non-empty and of equal length, since the width is taken from the first one. The
    // first string is the top row and so has the highest y: in {"#.", ".#"} the blocked cells are
    // (0, 1) and (1, 0).
    explicit Finder(const std::vector<std::string>& rows) {
        const auto height = static_cast<std::int32_t>(rows.size());
        const auto width = static_cast<std::int32_t>(rows.front().size());
        brush.Fill(width, height);
        SpaceTest::Paint(brush, rows);
        std::vector<const BrushGrid::GridData*> cells;
        // Cells are passed column by column, y running fastest, so cell (x, y) sits at index x *
        // height + y.
        for (std::int32_t x = 0; x < width; ++x)
            for (std::int32_t y = 0; y < height; ++y) cells.push_back(brush.GetCell(x, y));
        finder.Create2DMap(width, height, cells);
    }
    BrushGrid brush;
    Pathfinder2D finder;
};

using Path = std::vector<NodeXY>;

TEST(Pathfinder2DTest, SameFreeCellGivesThatCellOnce) {
    Finder f({"...", "...", "..."});
    // The search has no step to take, so only the appended end remains.
    EXPECT_EQ(f.finder.FindPath({1, 1}, {1, 1}), (Path{{1, 1}}));
}

TEST(Pathfinder2DTest, DiagonalNeighbourEndsWithTheEndTwice) {
    Finder f({"..", ".."});
    EXPECT_EQ(f.finder.FindPath({0, 0}, {1, 1}), (Path{{1, 1}, {1, 1}}));
}

TEST(Pathfinder2DTest, StraightLineKeepsEveryStepAndTheRepeatedEnd) {
    Finder f({"....."});
    EXPECT_EQ(f.finder.FindPath({0, 0}, {4, 0}), (Path{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 0}}));
}

TEST(Pathfinder2DTest, BlockedStartBeginsAtTheFirstFreeCellInRowThenColumnOrder) {
    // (1, 1) blocked; the block's first free cell is (0, 0), which is also the end.
    Finder f({"...", ".#.", "..."});
    EXPECT_EQ(f.finder.FindPath({1, 1}, {0, 0}), (Path{{0, 0}}));
}

TEST(Pathfinder2DTest, BlockedEndIsReachedThroughItsFirstFreeNeighbour) {
    Finder f({"...#"});
    // The search stops at the free cell (2, 0) and the blocked end is then appended, so here (3,
    // 0) appears once.
    EXPECT_EQ(f.finder.FindPath({0, 0}, {3, 0}), (Path{{1, 0}, {2, 0}, {3, 0}}));
}

TEST(Pathfinder2DTest, RingFallbackTakesTheNearestFreeCellWithoutAppendingTheEnd) {
    // The end is the middle of a 3 x 3 block, so its direct neighbours are blocked too and the
    // search must look one ring further out.
    Finder f({".......", ".......", "..###..", "..###..", "..###..", ".......", "......."});
    const Path path = f.finder.FindPath({0, 6}, {3, 3});
    ASSERT_FALSE(path.empty());
    // Least Manhattan distance on ring 2: (3, 1), (1, 3), (5, 3), (3, 5); row 1 comes first in ring order.
    EXPECT_EQ(path.back(), (NodeXY{3, 1}));
    EXPECT_NE(path[path.size() - 2], path.back());
}

TEST(Pathfinder2DTest, UnreachableEndLogsAndGivesNothing) {
    Engine::LogCapture log;
    Finder f({".#."});
    EXPECT_TRUE(f.finder.FindPath({0, 0}, {2, 0}).empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Empty Openlist, closedList"));
    // The start and its whole neighbourhood are blocked, so there is no cell to begin from.
    Finder blocked({"###", "###", "###", "###", "###"});
    EXPECT_TRUE(blocked.finder.FindPath({1, 0}, {1, 4}).empty());  // no free cell around the start
}

TEST(Pathfinder2DTest, DiagonalStepBetweenTwoBlockedCellsIsAllowed) {
    Finder f({"#.", ".#"});
    // Painted top row first: (0, 1) blocked, (1, 0) blocked.
    EXPECT_EQ(f.finder.FindPath({0, 0}, {1, 1}), (Path{{1, 1}, {1, 1}}));
}

TEST(Pathfinder2DTest, WithoutDiagonalsEveryStepIsOrthogonal) {
    Finder f({"...", "...", "..."});
    f.finder.m_MoveDiagonal = false;
    const Path path = f.finder.FindPath({0, 0}, {2, 2});
    // Four orthogonal steps lead from (0, 0) to (2, 2), and the repeated end makes five entries.
    ASSERT_EQ(path.size(), 5u);
    NodeXY previous{0, 0};
    // The last entry is left out because it repeats the one before it and would give a distance of
    // 0.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        EXPECT_EQ(std::abs(path[i].x - previous.x) + std::abs(path[i].y - previous.y), 1);
        previous = path[i];
    }
    EXPECT_EQ(path.back(), (NodeXY{2, 2}));
}

TEST(Pathfinder2DTest, NegativeAggressionCountsAsZero) {
    // Both finders get the same map, so a difference in their paths could only come from the
    // aggression setting.
    Finder a({".....", ".##..", "...#.", ".#...", "....."});
    Finder b({".....", ".##..", "...#.", ".#...", "....."});
    b.finder.m_HeuristicAggression = -3;
    EXPECT_EQ(a.finder.FindPath({0, 0}, {4, 4}), b.finder.FindPath({0, 0}, {4, 4}));
    EXPECT_EQ(a.finder.FindPath({4, 0}, {0, 4}), b.finder.FindPath({4, 0}, {0, 4}));
}

TEST(Pathfinder2DTest, StaticUnitsMakeCellsUnfreeButKeepThemWalkable) {
    Engine::LogCapture log;
    Finder f({"..."});
    f.finder.ModifyNodeUnitId(1, 0, 9);
    EXPECT_TRUE(f.finder.IsNodeWalkable(1, 0));
    // The map is 3 cells wide, so x = 3 is outside; out-of-range cells count as not walkable and
    // report unit -1.
    EXPECT_FALSE(f.finder.IsNodeWalkable(3, 0));
    EXPECT_EQ(f.finder.GetNodeUnitId(1, 0), 9);
    EXPECT_EQ(f.finder.GetNodeUnitId(-1, 0), -1);
    // The occupied cell is the only link between the two ends, so treating it as unfree closes the
    // route.
    EXPECT_TRUE(f.finder.FindPath({0, 0}, {2, 0}).empty());
    // The cell already holds unit 9, so placing another one there logs an error.
    f.finder.ModifyNodeUnitId(1, 0, 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "该格子已有固定单位占有"));
}

TEST(OpenHeapTest, EqualEntriesKeepTheOlderOnTopAndPreferTheLeftChild) {
    std::map<std::int32_t, std::int32_t> positions;
    // The heap reports where it has put each id, so a caller can find an entry's index without
    // searching.
    auto record = [&positions](std::int32_t id, std::int32_t index) { positions[id] = index; };
    OpenHeap<decltype(record)> heap(record);
    for (std::int32_t id = 1; id <= 4; ++id) heap.Insert(NodeSearch(id, 5));
    EXPECT_EQ(positions, (std::map<std::int32_t, std::int32_t>{{1, 0}, {2, 1}, {3, 2}, {4, 3}}));
    std::vector<std::int32_t> order;
    while (!heap.Empty()) order.push_back(heap.PopLowest());
    // Popping 1 moves the last entry, 4, to the root. Its equals do not displace it, so it comes
    // out next, then 3 in the same way, and 2 last.
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 4, 3, 2}));
    EXPECT_EQ(heap.PopLowest(), -1);
}

TEST(OpenHeapTest, ResortMovesACheaperEntryUp) {
    std::map<std::int32_t, std::int32_t> positions;
    auto record = [&positions](std::int32_t id, std::int32_t index) { positions[id] = index; };
    OpenHeap<decltype(record)> heap(record);
    heap.Insert(NodeSearch(1, 10));
    heap.Insert(NodeSearch(2, 20));
    heap.Insert(NodeSearch(3, 30));
    // Entry 3 sits at index 2 with cost 30; lowering it to 5 must lift it above the root's cost of
    // 10.
    heap.Resort(positions[3], 5);
    EXPECT_EQ(heap.PopLowest(), 3);
    EXPECT_EQ(NodeSearch(1, 4).CompareTo(NodeSearch(2, 9)), -1);
}

}  // namespace
