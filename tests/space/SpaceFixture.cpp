/*
 * Turns rows of text into a walkability grid, builds a running battle around it, and lets fake
 * entities log their ticks and render steps in a shared journal.
 */
#include "SpaceFixture.h"

namespace SpaceTest {

void Paint(BrushGrid& brush, const std::vector<std::string>& rows) {
    const auto height = static_cast<std::int32_t>(rows.size());
    for (std::int32_t r = 0; r < height; ++r) {
        const std::string& text = rows[static_cast<std::size_t>(r)];
        // The last text row becomes grid row 0: with three rows, text row 0 lands on grid row 2.
        const std::int32_t row = height - 1 - r;
        for (std::int32_t column = 0; column < static_cast<std::int32_t>(text.size()); ++column) {
            if (BrushGrid::GridData* cell = brush.EditCell(column, row))
                cell->Attr = text[static_cast<std::size_t>(column)] == '#' ? 0 : 1;
        }
    }
}

TestBattle::TestBattle(std::int32_t xCount, std::int32_t yCount, const std::vector<std::string>& rows) {
    brush.Fill(xCount, yCount);
    Paint(brush, rows);
    grid.OnCreate(this);
    grid.OnLoadMap(&brush);
    registry.Init();
    BattleDll::IBattle::SetRunning(this);
}

TestBattle::~TestBattle() {
    // Another battle may have been made the running one since, so the hook is cleared only while
    // it still points here.
    if (BattleDll::IBattle::GetRunning() == this)
        BattleDll::IBattle::SetRunning(nullptr);
}

void TestBattle::Reload() {
    grid.OnLoadMap(&brush);
}

void FakeEntity::Update(std::int32_t) {
    if (journal)
        journal->push_back(SpaceTest::Tagged("u", id));
    if (onUpdate)
        onUpdate();
}

void FakeEntity::UpdateRender() {
    if (journal)
        journal->push_back(SpaceTest::Tagged("r", id));
}

}  // namespace SpaceTest
