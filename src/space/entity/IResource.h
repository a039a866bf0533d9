#pragma once
/// Root of every simulated object: ids, life, logic tick, render step, snapshot text.
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "space/entity/IRenderObject.h"

namespace Engine {
class GameObject;
}

namespace BattleDll {

/// The id value meaning "none": not registered yet, destroyed, no cell.
inline constexpr std::int32_t kNoneId = std::numeric_limits<std::int32_t>::min();

/// Root of every simulated object (entities and effect objects). Owns its render object, which may be absent;
/// every call on it is skipped when it is.
class IResource {
public:
    virtual ~IResource() = default;

    /// Ends the render object when there is one; the reference stays.
    virtual void ReleaseResource() {
        if (m_Resource)
            m_Resource->Destroy();
    }
    /// Ends the object; never removes it from any registry list.
    virtual void Destroy() { ReleaseResource(); }
    /// Drops dead or destroyed references at the start of a tick.
    virtual void BeforeUpdateCheckData() {}
    /// One logic tick; dt in battle milliseconds.
    virtual void Update(std::int32_t dt) {
        (void)dt;
        BeforeUpdateCheckData();
    }
    /// One presentation step, once per engine frame.
    virtual void UpdateRender() {
        if (m_Resource)
            m_Resource->Update();
    }
    /// Whether the object is shown.
    virtual bool GetVisiable() const = 0;
    /// Shows or hides the object.
    virtual void SetVisiable(bool visiable) = 0;
    /// The object's id.
    virtual std::int32_t GetId() const = 0;
    /// Builds the object's parts; called once after creation.
    virtual void InitInstance() {}
    /// Makes the object's render object of a resource type (the scene object is not used); nothing here.
    virtual void CreateRender(Engine::GameObject* obj, std::int32_t resType) {
        (void)obj;
        (void)resType;
    }
    /// Editor-only debug drawing; nothing here.
    virtual void OnDrawGizmos() {}
    /// Writes the object's part of the per-tick snapshot text: header, id, render name, visibility.
    virtual void Snapshot(std::ostream& sw) const {
        sw << "实体基础信息：\n"
           << "Id：" << GetId() << " "
           << "Name:" << (m_Resource ? m_Resource->GetName() : std::string()) << "Visiable"
           << (GetVisiable() ? "True" : "False");
    }
    /// Whether the object has ended; effect objects never answer true.
    virtual bool IsDestroy() const { return false; }

    /// Attaches the render object (owned from now on).
    void SetResource(std::unique_ptr<IRenderObject> resource) { m_Resource = std::move(resource); }
    /// The render object, null when there is none.
    IRenderObject* GetRender() const { return m_Resource.get(); }
    /// True when the object has a render object whose model has loaded.
    bool IsRenderLoaded() const { return m_Resource && m_Resource->IsObjectLoaded(); }

private:
    std::unique_ptr<IRenderObject> m_Resource;
};

}  // namespace BattleDll
