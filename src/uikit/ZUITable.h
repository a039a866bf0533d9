#pragma once
/// A tab strip: tabs select themselves through their button and the table checks the selected one.
#include <functional>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

namespace UiKit {

class ZUITable;

class ZUITableTitle : public Engine::Component {
public:
    /// The tab's position in its table; the table overwrites it when it starts.
    int32_t m_Index = 0;
    Engine::WeakRef<Engine::Button> m_Button;
    /// Shown while the tab is not selected.
    Engine::WeakRef<Engine::GameObject> m_UnChecked;
    /// Shown while the tab is selected.
    Engine::WeakRef<Engine::GameObject> m_Checked;
    Engine::WeakRef<ZUITable> m_Table;

    void Deserialize(const nlohmann::json& fields) override;
    /// Makes OnTitleClick the button's only click listener.
    void Start() override;
    void OnTitleClick();
    void OnTitleChecked(bool check);
};

class ZUITable : public Engine::Component {
public:
    /// Run on every tab selection.
    std::function<void(ZUITableTitle*)> OnClickedTitleCall;

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    /// Gives every present tab its position in the list.
    void InitTitles();
    const std::vector<Engine::WeakRef<ZUITableTitle>>& GetTitles() const { return m_Titles; }
    void SetTitles(std::vector<Engine::WeakRef<ZUITableTitle>> titles);
    /// Selects the tab at index: the last one is unchecked, this one checked, the callback runs (also for
    /// the tab already selected). Nothing for an index outside the list.
    void SetClickedTitle(int32_t index);

private:
    std::vector<Engine::WeakRef<ZUITableTitle>> m_Titles;
    Engine::WeakRef<ZUITableTitle> m_LastTitle;
};

enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// A bar whose fill is sized to a percentage of its background along one axis, every frame.
class ZUIProgress : public Engine::Component {
public:
    Engine::WeakRef<Engine::Graphic> m_Fill;
    Engine::WeakRef<Engine::Graphic> m_Background;
    /// Fill ratio, 0 to 1.
    float m_Percent = 0.0f;
    Direction m_Direction = Direction::LeftToRight;

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;
    /// The size setting's width for the horizontal directions, its height for the vertical ones, else 1.
    static float GetLength(const Engine::Graphic* graphic, Direction direction);
    /// Sets the width (horizontal) or height (vertical) setting to percent (clamped to 0..1) x background.
    static void SetLength(Engine::Graphic* graphic, Direction direction, float percent, float background);

private:
    float m_BackgroundLength = 0.0f;
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::ZUITableTitle, "UiKit.ZUITableTitle");
TM_HOTFIX_TYPE_NAME(UiKit::ZUITable, "UiKit.ZUITable");
TM_HOTFIX_TYPE_NAME(UiKit::ZUIProgress, "UiKit.ZUIProgress");
