#pragma once
/// Model views: a 3D model shown in a window that pans (`UIPanModel`) or turns (`UIRotateModel`) while the
/// pointer moves sideways, at a fixed rate per second whatever the distance, and returns to its default
/// linearly over `return_time` once released. The pointer is the first touch on phone platforms and the
/// left mouse button elsewhere, or this element's drag events with `check_range`.
#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/ui/PointerHandlers.h"

namespace UiKit {

class UIModelView : public Engine::Component,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
public:
    /// Follow drag events on this element instead of reading touches or the mouse.
    bool check_range = false;
    /// Seconds the return takes; 0 or less returns at once.
    float return_time = 2.0f;

    void Update() override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

protected:
    void ReadCommon(const nlohmann::json& fields);
    virtual Engine::Transform* Model() const = 0;
    virtual bool Returns() const = 0;
    /// Moves the model one frame's step; `positive` when the pointer went right.
    virtual void Move(bool positive) = 0;
    /// The model's current pose (local position or Euler angles) and the return's target.
    virtual Engine::Vector3 Pose(bool afterTouch) const = 0;
    virtual Engine::Vector3 Target() const = 0;
    virtual void SetPose(Engine::Vector3 pose) = 0;

private:
    void StartReturn(bool afterTouch);
    void MoveIfMoved();

    Engine::Vector3 m_LastPos;
    Engine::Vector3 m_CurPos;
    bool m_MouseDown = false;
    bool start_return = false;
    float start_return_time = 0.0f;
    Engine::Vector3 m_ReturnStart;
};

class UIPanModel : public UIModelView {
public:
    void Update() override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;
    float pan_speed = 2.0f / 120.0f;
    Engine::WeakRef<Engine::Transform> PanObj;
    bool return_pos = true;
    /// Not used.
    float return_speed = 1.0f;
    Engine::Vector3 return_def_pos;

    void Deserialize(const nlohmann::json& fields) override;
    void SetPanObj(Engine::Transform* obj) { PanObj = obj; }
    void SetPanObj(Engine::Transform* obj, Engine::Vector3 def_pos) {
        PanObj = obj;
        return_def_pos = def_pos;
    }

protected:
    Engine::Transform* Model() const override { return PanObj.Get(); }
    bool Returns() const override { return return_pos; }
    void Move(bool positive) override;
    Engine::Vector3 Pose(bool) const override;
    Engine::Vector3 Target() const override { return return_def_pos; }
    void SetPose(Engine::Vector3 pose) override;
};

class UIRotateModel : public UIModelView {
public:
    void Update() override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;
    float speed = 2.0f / 120.0f;
    Engine::WeakRef<Engine::Transform> RotationObj;
    /// Turn about the world up axis and return in world angles (else local).
    bool RotationWorld = false;
    bool return_rot = true;
    Engine::Vector3 return_euler;

    void Deserialize(const nlohmann::json& fields) override;
    void SetRotationObj(Engine::Transform* obj) { RotationObj = obj; }
    void SetRotationObj(Engine::Transform* obj, Engine::Vector3 def_rot) {
        RotationObj = obj;
        return_euler = def_rot;
    }

protected:
    Engine::Transform* Model() const override { return RotationObj.Get(); }
    bool Returns() const override { return return_rot; }
    void Move(bool positive) override;
    Engine::Vector3 Pose(bool afterTouch) const override;
    Engine::Vector3 Target() const override { return return_euler; }
    void SetPose(Engine::Vector3 pose) override;
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::UIPanModel, "UiKit.UIPanModel");
TM_HOTFIX_TYPE_NAME(UiKit::UIRotateModel, "UiKit.UIRotateModel");
