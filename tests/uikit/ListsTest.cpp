// Tab strips, progress bars and template lists.
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "uikit/UIArray2.h"
#include "uikit/UiFixture.h"
#include "uikit/ZUIButton.h"
#include "uikit/ZUITable.h"

namespace {

using Engine::GameObject;
using UiKit::Direction;
using UiKit::UIArray2;
using UiKit::ZUIProgress;
using UiKit::ZUITable;
using UiKit::ZUITableTitle;

/// Three tabs side by side, each with its button and checked / unchecked marks.
class TableTest : public UiFixture {
protected:
    // Builds tabs centred at x = 100, 250 and 400. The title, its button and its two marks are
    // wired by hand, as an authored scene would do it.
    void SetUp() override {
        UiFixture::SetUp();
        table = GameObject::Create("table")->AddComponent<ZUITable>();
        std::vector<Engine::WeakRef<ZUITableTitle>> list;
        for (int i = 0; i < 3; ++i) {
            GameObject* tab = Widget(("tab" + std::to_string(i)).c_str(), 100.0f + 150.0f * i, 500);
            auto* title = tab->AddComponent<ZUITableTitle>();
            title->m_Button = tab->AddComponent<UiKit::ZUIButton>();
            title->m_Checked = GameObject::Create("on");
            title->m_UnChecked = GameObject::Create("off");
            title->m_Table = table;
            // The same wrong index is given to the three titles on purpose: the clicks are later
            // expected to report 2 and 0, so SetTitles has to number the titles by their place in
            // the list.
            title->m_Index = 7;
            titles.push_back(title);
            list.emplace_back(title);
        }
        table->SetTitles(list);
        table->OnClickedTitleCall = [this](ZUITableTitle* title) { selected.push_back(title->m_Index); };
        Frames(1);
    }
    // Both marks must agree. The marks start active together, so a tab that was never selected or
    // deselected gives false here.
    bool Checked(int i) const {
        return titles[i]->m_Checked->activeSelf() && !titles[i]->m_UnChecked->activeSelf();
    }
    ZUITable* table = nullptr;
    std::vector<ZUITableTitle*> titles;
    std::vector<int> selected;
};

TEST_F(TableTest, ClickingTabsChecksOneAtATime) {
    // The clock moves on between the clicks so that the two presses do not share one time.
    clock->Set(1);
    Click(400, 500);
    clock->Set(2);
    Click(100, 500);
    EXPECT_EQ(selected, (std::vector<int>{2, 0}));
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(2));
    EXPECT_TRUE(titles[1]->m_Checked->activeSelf()) << "a tab never selected keeps its authored marks";
    // Selecting the tab that is already current leaves its marks alone but still calls the
    // callback, which makes the third entry.
    table->SetClickedTitle(0);
    EXPECT_TRUE(Checked(0));
    EXPECT_EQ(selected.size(), 3u);
}

TEST_F(TableTest, IndicesOutsideTheTabsDoNothing) {
    // The valid indices are 0 to 2, so this tries one below, one past the end and one far outside.
    for (int index : {-1, 3, 100}) table->SetClickedTitle(index);
    EXPECT_TRUE(selected.empty());
}

class ProgressTest : public UiFixture {};

TEST_F(ProgressTest, FillFollowsPercentClampedAlongTheAxis) {
    GameObject* bar = Widget("bar", 300, 300, 200, 20);
    GameObject* fill = Widget("fill", 300, 300, 50, 20, bar);
    auto* progress = bar->AddComponent<ZUIProgress>();
    progress->m_Background = bar->GetComponent<Engine::Graphic>();
    progress->m_Fill = fill->GetComponent<Engine::Graphic>();
    auto* rect = fill->GetComponent<Engine::RectTransform>();
    struct Case {
        Direction direction;
        float percent;
        Engine::Vector2 size;
    };
    // The cases share one rectangle and depend on their order, since a direction changes only its
    // own axis. A percent of -0.2 clamps to width 0, which the vertical cases then keep while the
    // height becomes 0.5 * 20 = 10. The unknown direction 9 changes nothing and so still shows {0,
    // 20} from the case before it.
    const Case cases[] = {
        {Direction::LeftToRight, 0.5f, {100, 20}}, {Direction::RightToLeft, 1.5f, {200, 20}},
        {Direction::LeftToRight, -0.2f, {0, 20}},  {Direction::BottomToTop, 0.5f, {0, 10}},
        {Direction::TopToBottom, 1.0f, {0, 20}},   {static_cast<Direction>(9), 0.5f, {0, 20}},
    };
    for (const Case& c : cases) {
        progress->m_Direction = c.direction;
        progress->m_Percent = c.percent;
        Frames(1);
        EXPECT_EQ(rect->sizeDelta(), c.size) << static_cast<int>(c.direction) << " " << c.percent;
    }
}

class Array2Test : public UiFixture {
protected:
    // Sets up a grid of two columns and two row templates, so the valid row types are 0 and 1. The
    // frame at the end lets the array hide its templates before a test fills it.
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* grid = Widget("grid", 400, 400, 300, 300);
        auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
        layout->constraintCount = 2;
        array = grid->AddComponent<UIArray2>();
        array->m_Layout = layout;
        for (const char* name : {"rowA", "rowB"})
            array->m_Templates.emplace_back(Widget(name, 0, 0)->transform());
        Frames(1);
    }
    // Lists the rows in array order, with "gone" for an entry whose object has been destroyed but
    // is still listed.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& item : array->m_Items)
            names.push_back(item.Get() ? item->gameObject()->name() : "gone");
        return names;
    }
    UIArray2* array = nullptr;
};

TEST_F(Array2Test, TemplatesHideAndBadTypesAreLoggedAndSkipped) {
    EXPECT_FALSE(array->m_Templates[0]->gameObject()->activeSelf());
    Engine::LogCapture log;
    // Types 5 and -1 have no template. They are logged and leave no empty entry, so four requests
    // give two rows.
    array->FillArray({0, 5, 1, -1});
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "ui array type error:5"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "ui array type error:-1"), 1);
    EXPECT_EQ(array->AddItem(2), nullptr);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    EXPECT_EQ(array->AddItem(-2147483647 - 1), nullptr);
    ASSERT_NE(array->AddItem(1), nullptr);
    for (const auto& item : array->m_Items) {
        // A row is copied from a hidden template, so it has to be switched on after the copy.
        EXPECT_TRUE(item->gameObject()->activeSelf());
        EXPECT_EQ(item->transform()->parent(), array->transform());
    }
}

TEST_F(Array2Test, RemoveIemDestroysAndUnlistsTheRowAtTheIndex) {
    array->FillArray({0, 1, 0});
    Engine::Component* middle = array->m_Items[1].Get();
    // The weak reference is taken before the removal; the raw pointer may be compared afterwards
    // but must not be followed.
    const Engine::WeakRef<Engine::Component> middleRef(middle);
    array->RemoveIem(1);
    array->RemoveIem(5);
    array->RemoveIem(-1);
    ASSERT_EQ(array->m_Items.size(), 2u);
    EXPECT_NE(array->m_Items[0].Get(), middle);
    EXPECT_NE(array->m_Items[1].Get(), middle);
    // The row leaves the list at once, but its object is only checked after a frame, when the
    // destruction has been carried out.
    Frames(1);
    EXPECT_EQ(middleRef.Get(), nullptr);
    array->ClearArray();
    EXPECT_TRUE(array->m_Items.empty());
}

TEST_F(Array2Test, GridPlacesRowsInCellsRowByRow) {
    array->FillArray({0, 0, 1});
    Frames(1);
    std::vector<Engine::Vector2> positions;
    for (const auto& item : array->m_Items)
        positions.push_back(item->gameObject()->GetComponent<Engine::RectTransform>()->anchoredPosition());
    // The rows sit at the centres of cells of 100 by 100, measured from the top left with y going
    // down. With two columns the third row wraps to x = 50, y = -150.
    const std::vector<Engine::Vector2> expected{{50, -50}, {150, -50}, {50, -150}};
    EXPECT_EQ(positions, expected);
}

}  // namespace
