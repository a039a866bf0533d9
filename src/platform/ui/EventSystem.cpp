/*
 * Finds the UI graphics under a pointer and lists them top-most first. RaycastAll gathers the
 * enabled raycasters on active objects, sorts them by canvas sorting order and lets each append
 * its hits; Raycast walks its own object's subtree and sorts those hits by draw order. Event
 * systems also enter a shared list when constructed and leave it when destroyed, and current()
 * searches that list.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace Engine {

namespace {

// Visits a parent before its children and the children in sibling order, so what is drawn later
// gets a higher number. The counter is passed by reference to run on through the whole recursion.
// An inactive object ends its entire branch.
void CollectGraphics(GameObject* object, const PointerEventData& eventData, const Camera* camera, int& order,
                     std::vector<RaycastResult>& results) {
    if (!object->activeInHierarchy())
        return;
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
        // Counted before the filters, so skipped graphics still use up a number: with three
        // graphics visited and the second disabled, the hits carry depths 1 and 3.
        ++order;
        if (!graphic->enabled() || !graphic->raycastTarget)
            continue;
        const RectTransform* rect = graphic->rectTransform();
        if (rect != nullptr &&
            RectTransformUtility::RectangleContainsScreenPoint(*rect, eventData.position, camera)) {
            results.push_back({object, order});
        }
    }
    Transform* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i) {
        CollectGraphics(transform->GetChild(i)->gameObject(), eventData, camera, order, results);
    }
}

}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    const Canvas* canvas = gameObject()->GetComponent<Canvas>();
    const Camera* camera = canvas != nullptr ? canvas->eventCamera() : nullptr;
    std::vector<RaycastResult> found;
    int order = 0;
    CollectGraphics(gameObject(), eventData, camera, order, found);
    std::stable_sort(found.begin(), found.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    // Appended rather than assigned, because RaycastAll collects several raycasters into one list.
    results.insert(results.end(), found.begin(), found.end());
}

namespace {
/// Every event system alive, in the order made: the frame's input step asks for the current one each frame,
/// which a walk over every object would make cost as much as the scene.
std::vector<EventSystem*>& LiveEventSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}
}  // namespace

EventSystem::EventSystem() {
    LiveEventSystems().push_back(this);
}

EventSystem::~EventSystem() {
    auto& systems = LiveEventSystems();
    // Removal keeps the others in creation order, which current() needs to return the first made.
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

EventSystem* EventSystem::current() {
    for (EventSystem* system : LiveEventSystems()) {
        if (system->isActiveAndEnabled())
            return system;
    }
    return nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    struct Caster {
        const GraphicRaycaster* raycaster;
        int sortingOrder;
    };
    std::vector<Caster> casters;
    for (GameObject* object : World::Get().LiveObjects()) {
        if (!object->activeInHierarchy())
            continue;
        for (const GraphicRaycaster* raycaster : object->GetComponents<GraphicRaycaster>()) {
            if (!raycaster->enabled())
                continue;
            const Canvas* canvas = object->GetComponent<Canvas>();
            // A raycaster without a canvas on its own object sorts as order 0.
            casters.push_back({raycaster, canvas != nullptr ? canvas->sortingOrder : 0});
        }
    }
    // Sorting orders 0, 5, 0 become 5, 0, 0, with the equal ones left in the order they were
    // found. Depth restarts for each raycaster, so it cannot be compared between canvases, and
    // sorting the joined list by depth would mix them up.
    std::stable_sort(casters.begin(), casters.end(),
                     [](const Caster& a, const Caster& b) { return a.sortingOrder > b.sortingOrder; });
    for (const Caster& caster : casters) caster.raycaster->Raycast(eventData, results);
}

}  // namespace Engine
