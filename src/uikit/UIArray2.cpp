/*
 * Fills a grid with rows cloned from several templates, picked by a type number that indexes the
 * template list. Deserialize resolves the templates, Start hides them, and AddItem shows each copy
 * it makes; FillArray clears the rows and calls AddItem per type. Templates, layout and rows are
 * held weakly, so each reference is checked before it is used.
 */
#include "uikit/UIArray2.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "uikit/AuthoredRefs.h"

namespace UiKit {

void UIArray2::Deserialize(const nlohmann::json& fields) {
    m_Layout = Authored::Ref<Engine::GridLayoutGroup>(fields, "m_Layout");
    m_Templates.clear();
    if (!fields.contains("m_Templates") || !fields["m_Templates"].is_array())
        return;
    for (const auto& reference : fields["m_Templates"]) {
        Engine::GameObject* row = Engine::ObjectBuilder::ResolveReference(reference);
        Engine::Component* component = nullptr;
        if (row != nullptr) {
            component = reference.contains("type") && reference["type"].is_string()
                            ? row->GetComponent(reference["type"].get<std::string>())
                            : row->transform();
        }
        if (component == nullptr)
            Engine::Debug::LogError("UIArray2 on \"" + gameObject()->name() + "\": a template names no row");
        // A failed reference still takes a slot, so later type numbers do not shift. If the second
        // of three is bad, type 2 still picks the third, and type 1 logs an error in AddItem.
        m_Templates.emplace_back(component);
    }
}

void UIArray2::Start() {
    TM_HOTFIX_SLOT(UiKit::UIArray2, Start, this);
    for (const auto& entry : m_Templates) {
        if (Engine::Component* row = entry.Get())
            row->gameObject()->SetActive(false);
    }
}

Engine::Component* UIArray2::AddItem(int32_t type) {
    TM_HOTFIX_SLOT(UiKit::UIArray2, AddItem, this, type);
    if (type < 0 || static_cast<size_t>(type) >= m_Templates.size()) {
        Engine::Debug::LogError("ui array type error:" + std::to_string(type));
        return nullptr;
    }
    const Engine::Component* original = m_Templates[static_cast<size_t>(type)].Get();
    if (original == nullptr) {
        Engine::Debug::LogError("ui array type error:" + std::to_string(type));
        return nullptr;
    }
    Engine::GridLayoutGroup* layout = m_Layout.Get();
    auto* row = dynamic_cast<Engine::Component*>(Engine::Object::Instantiate(
        static_cast<const Engine::Object*>(original), layout != nullptr ? layout->transform() : nullptr));
    if (row == nullptr)
        return nullptr;
    // Start hides the templates, so a copy has to be switched on.
    row->gameObject()->SetActive(true);
    m_Items.emplace_back(row);
    return row;
}

void UIArray2::FillArray(const std::vector<int32_t>& types) {
    TM_HOTFIX_SLOT(UiKit::UIArray2, FillArray, this, types);
    ClearArray();
    // A bad type adds no row, so positions can differ from those in types: with two templates, 0,
    // 9, 1 gives two rows, and index 1 holds type 1.
    for (int32_t type : types) AddItem(type);
}

void UIArray2::ClearArray() {
    TM_HOTFIX_SLOT(UiKit::UIArray2, ClearArray, this);
    for (const auto& item : m_Items) {
        if (Engine::Component* row = item.Get())
            Engine::Object::Destroy(row->gameObject());
    }
    m_Items.clear();
}

void UIArray2::RemoveIem(int32_t idx) {
    TM_HOTFIX_SLOT(UiKit::UIArray2, RemoveIem, this, idx);
    if (idx < 0 || static_cast<size_t>(idx) >= m_Items.size())
        return;
    if (Engine::Component* row = m_Items[static_cast<size_t>(idx)].Get())
        Engine::Object::Destroy(row->gameObject());
    // Later rows move down one index, so removing several by index has to go from the highest
    // down.
    m_Items.erase(m_Items.begin() + idx);
}

}  // namespace UiKit
