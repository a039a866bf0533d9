#pragma once
/// The integer transform node of every entity and effect object: local position (mm), rotation and scale
/// (thousandths), the local matrix and its inverse cached from those values, and an optional parent. World
/// values are composed through the parents on every read. Main thread only.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VInt3.h"
#include "fixmath/VMatrix4x4.h"
#include "fixmath/VQuaternion.h"

namespace BattleDll {

class VTransform {
public:
    /// The kind of change handed to Onchange; every kind recomputes the same matrices.
    enum class DirtyType { Position = 0, Rotation = 1, Scale = 2 };

    /// Fields at their defaults; the cached matrices stay zero until Reset.
    VTransform() = default;
    /// Detaches from the parent and from every child, so no node keeps the address of a gone one.
    ~VTransform();
    VTransform(const VTransform&) = delete;
    VTransform& operator=(const VTransform&) = delete;

    /// Recomputes the cached matrices (as a scale change).
    void Reset();
    /// Recomputes this node's matrices from its local values, then each child's, depth first.
    void Onchange(DirtyType kind);

    const VInt3& localPosition() const { return m_localPosition; }
    /// Stores a different value and recomputes; an equal value changes nothing.
    void localPosition(const VInt3& value);
    const VQuaternion& localRotation() const { return m_localRotation; }
    void localRotation(const VQuaternion& value);
    const VInt3& localScale() const { return m_localScale; }
    void localScale(const VInt3& value);

    /// World position: the parent's localToWorldMatrix × the local position.
    VInt3 position() const {
        return m_parent == nullptr ? m_localPosition : m_parent->localToWorldMatrix() * m_localPosition;
    }
    /// With a parent, the value is mapped through the parent's worldToLocalMatrix first.
    void position(const VInt3& value);
    /// World rotation: the parent's rotation × the local rotation.
    VQuaternion rotation() const {
        return m_parent == nullptr ? m_localRotation : m_parent->rotation() * m_localRotation;
    }
    /// With a parent, Inverse(parent's rotation) × value becomes the local rotation.
    void rotation(const VQuaternion& value);
    /// World scale: per component Divide(parent's lossyScale × local scale, 1000).
    VInt3 lossyScale() const;
    void lossyScale(const VInt3& value);

    /// The parents' matrices × this node's local matrix.
    VMatrix4x4 localToWorldMatrix() const;
    /// This node's inverse matrix × the parents' inverse matrices.
    VMatrix4x4 worldToLocalMatrix() const;
    VInt3 TransformPoint(const VInt3& point) const;
    VInt3 InverseTransformPoint(const VInt3& point) const;
    /// The direction mapped as a point, minus the world position.
    VInt3 TransformDirection(const VInt3& direction) const;

    /// The world forward direction, length 1000.
    VInt3 forward() const;
    /// Sets a yaw about up that faces the direction; only its z and the sign of its x are used.
    void forward(const VInt3& value);
    /// The world right direction, length 1000.
    VInt3 right() const;
    /// The last direction given to raw_forward, unchanged.
    const VInt3& raw_forward() const { return m_raw_forward; }
    /// Keeps the value as it is, then writes it to forward.
    void raw_forward(const VInt3& value);

    VTransform* parent() const { return m_parent; }
    const std::vector<VTransform*>& childs() const { return m_childs; }
    /// Relinks under a new parent (or none); local values and cached matrices stay as they are. A parent that
    /// is this node or one of its descendants would close a loop: it is refused with a logged error.
    void SetParent(VTransform* parent);

    /// The local matrix of rotation q, position p (mm) and scale s (thousandths).
    static VMatrix4x4 localToWorld(const VQuaternion& q, const VInt3& p, const VInt3& s);
    /// Its inverse, built directly: transposed rotation rows divided by the scale, translation rounded once.
    static VMatrix4x4 worldToLocal(const VQuaternion& q, const VInt3& p, const VInt3& s);

private:
    // The values read every tick come first, so that they share a cache line with the owner's id.
    VTransform* m_parent = nullptr;
    VInt3 m_localPosition = VInt3::zero;
    VQuaternion m_localRotation = VQuaternion::identity;
    VInt3 m_localScale = VInt3::one;
    VInt3 m_raw_forward;
    std::vector<VTransform*> m_childs;
    VMatrix4x4 m_localToWorldMatrix;
    VMatrix4x4 m_worldToLocalMatrix;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::VTransform, "BattleDll.VTransform");
