/*
 * Runs a tab strip and sizes a progress bar. A tab's button click goes to the tab, which passes
 * its index to the table; the table then switches the old and new tabs' marker objects and reports
 * the selection. The table remembers the selected tab by weak reference, so a destroyed tab is
 * simply skipped. The progress bar is separate: each frame it measures its background and sizes
 * its fill from that.
 */
#include "uikit/ZUITable.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/ui/RectTransform.h"
#include "uikit/AuthoredRefs.h"

namespace UiKit {

void ZUITableTitle::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "m_Index", m_Index);
    m_Button = Authored::Ref<Engine::Button>(fields, "m_Button");
    m_UnChecked = Authored::Ref<Engine::GameObject>(fields, "m_UnChecked");
    m_Checked = Authored::Ref<Engine::GameObject>(fields, "m_Checked");
    m_Table = Authored::Ref<ZUITable>(fields, "m_Table");
}

void ZUITableTitle::Start() {
    TM_HOTFIX_SLOT(UiKit::ZUITableTitle, Start, this);
    Engine::Button* button = m_Button.Get();
    if (button == nullptr)
        return;
    // Clears listeners added before this point, so other code that wants to hear this button must
    // add its own after Start.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self = Engine::WeakRef<ZUITableTitle>(this)] {
        if (ZUITableTitle* title = self.Get())
            title->OnTitleClick();
    });
}

// The tab does not change its own look here; the table calls back OnTitleChecked, which keeps the
// previous tab in step.
void ZUITableTitle::OnTitleClick() {
    TM_HOTFIX_SLOT(UiKit::ZUITableTitle, OnTitleClick, this);
    if (ZUITable* table = m_Table.Get())
        table->SetClickedTitle(m_Index);
}

void ZUITableTitle::OnTitleChecked(bool check) {
    TM_HOTFIX_SLOT(UiKit::ZUITableTitle, OnTitleChecked, this, check);
    if (Engine::GameObject* unchecked = m_UnChecked.Get())
        unchecked->SetActive(!check);
    if (Engine::GameObject* checked = m_Checked.Get())
        checked->SetActive(check);
}

void ZUITable::Deserialize(const nlohmann::json& fields) {
    m_Titles = Authored::RefList<ZUITableTitle>(fields, "m_Titles");
}

void ZUITable::Start() {
    TM_HOTFIX_SLOT(UiKit::ZUITable, Start, this);
    InitTitles();
}

// An empty slot still uses up its number: with a tab, an empty slot and another tab, the tabs get
// 0 and 2. That keeps m_Index equal to the list position that SetClickedTitle looks up.
void ZUITable::InitTitles() {
    TM_HOTFIX_SLOT(UiKit::ZUITable, InitTitles, this);
    for (size_t i = 0; i < m_Titles.size(); ++i) {
        if (ZUITableTitle* title = m_Titles[i].Get())
            title->m_Index = static_cast<int32_t>(i);
    }
}

// Only the indices are set here. Each tab must already have m_Table pointing to this table for its
// clicks to arrive. The last selection is kept, so that tab is still unchecked on the next
// selection even if it has left the list.
void ZUITable::SetTitles(std::vector<Engine::WeakRef<ZUITableTitle>> titles) {
    m_Titles = std::move(titles);
    InitTitles();
}

void ZUITable::SetClickedTitle(int32_t index) {
    TM_HOTFIX_SLOT(UiKit::ZUITable, SetClickedTitle, this, index);
    if (index < 0 || static_cast<size_t>(index) >= m_Titles.size())
        return;
    ZUITableTitle* title = m_Titles[static_cast<size_t>(index)].Get();
    ZUITableTitle* last = m_LastTitle.Get();
    // Skipped when the same tab is chosen again, so its markers are not switched off and on.
    if (last != nullptr && last != title)
        last->OnTitleChecked(false);
    if (title != nullptr)
        title->OnTitleChecked(true);
    // Stored before the callback, so a callback that selects another tab sees this one as the
    // last. For an empty slot the old tab is still unchecked, nothing is checked, and the callback
    // receives null.
    m_LastTitle = title;
    if (OnClickedTitleCall)
        OnClickedTitleCall(title);
}

void ZUIProgress::Deserialize(const nlohmann::json& fields) {
    m_Fill = Authored::Ref<Engine::Graphic>(fields, "m_Fill");
    m_Background = Authored::Ref<Engine::Graphic>(fields, "m_Background");
    Engine::Authored::Read(fields, "m_Percent", m_Percent);
    // Read through a plain integer that starts from the current direction. A number outside the
    // enum is kept as it is; GetLength then returns 1 and SetLength changes nothing.
    int32_t direction = static_cast<int32_t>(m_Direction);
    Engine::Authored::Read(fields, "m_Direction", direction);
    m_Direction = static_cast<Direction>(direction);
}

void ZUIProgress::Start() {
    TM_HOTFIX_SLOT(UiKit::ZUIProgress, Start, this);
    if (const Engine::Graphic* background = m_Background.Get())
        m_BackgroundLength = GetLength(background, m_Direction);
}

void ZUIProgress::Update() {
    TM_HOTFIX_SLOT(UiKit::ZUIProgress, Update, this);
    // Measured again each frame so the fill follows a resized background. If the background is
    // gone, the last measured length stays in use.
    if (const Engine::Graphic* background = m_Background.Get())
        m_BackgroundLength = GetLength(background, m_Direction);
    if (Engine::Graphic* fill = m_Fill.Get())
        SetLength(fill, m_Direction, m_Percent, m_BackgroundLength);
}

float ZUIProgress::GetLength(const Engine::Graphic* graphic, Direction direction) {
    const Engine::RectTransform* rect = graphic != nullptr ? graphic->rectTransform() : nullptr;
    if (rect == nullptr)
        return 1.0f;
    switch (direction) {
        case Direction::LeftToRight:
        case Direction::RightToLeft:
            return rect->sizeDelta().x;
        case Direction::BottomToTop:
        case Direction::TopToBottom:
            return rect->sizeDelta().y;
    }
    return 1.0f;
}

void ZUIProgress::SetLength(Engine::Graphic* graphic, Direction direction, float percent, float background) {
    Engine::RectTransform* rect = graphic != nullptr ? graphic->rectTransform() : nullptr;
    if (rect == nullptr)
        return;
    // A percent of 0.25 on a background of 200 gives a fill of 50, and 1.4 is held at the full
    // 200.
    const float p = std::clamp(percent, 0.0f, 1.0f);
    switch (direction) {
        // Both horizontal directions give the same result, as do both vertical ones: only the size
        // is set, not the side the bar grows from. The other axis keeps its current size.
        case Direction::LeftToRight:
        case Direction::RightToLeft:
            rect->SetSizeDelta({p * background, rect->sizeDelta().y});
            break;
        case Direction::BottomToTop:
        case Direction::TopToBottom:
            rect->SetSizeDelta({rect->sizeDelta().x, p * background});
            break;
    }
}

}  // namespace UiKit
