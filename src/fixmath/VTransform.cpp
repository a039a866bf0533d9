/*
 * Keeps a tree of nodes whose world values are worked out from local ones. A changed local value
 * goes through its setter to Onchange, which rebuilds the node's two cached matrices with
 * localToWorld and worldToLocal. Those caches describe the node relative to its parent; world
 * matrices multiply them along the parent chain at each read, so they follow a moved or replaced
 * parent. The world setters convert their value into the parent's space and then call the local
 * setters.
 */
#include "fixmath/VTransform.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "fixmath/IntMath.h"
#include "platform/core/Debug.h"

namespace BattleDll {

namespace {

void RemoveChild(std::vector<VTransform*>& children, const VTransform* child) {
    const auto it = std::find(children.begin(), children.end(), child);
    if (it != children.end()) {
        children.erase(it);
    }
}

}  // namespace

// Children are unlinked, not deleted: the tree does not own its nodes. Each child becomes a root,
// so its local values now count as world values.
VTransform::~VTransform() {
    if (m_parent != nullptr) {
        RemoveChild(m_parent->m_childs, this);
    }
    for (VTransform* child : m_childs) {
        child->m_parent = nullptr;
    }
}

// A new node needs this even when its defaults suit, because the setters skip an equal value:
// writing the default position would leave the matrices at zero.
void VTransform::Reset() {
    TM_HOTFIX_SLOT(BattleDll::VTransform, Reset, this);
    Onchange(DirtyType::Scale);
}

void VTransform::Onchange(DirtyType kind) {
    m_localToWorldMatrix = localToWorld(m_localRotation, m_localPosition, m_localScale);
    m_worldToLocalMatrix = worldToLocal(m_localRotation, m_localPosition, m_localScale);
    const std::size_t count = m_childs.size();
    for (std::size_t i = 0; i < count; ++i) {
        m_childs[i]->Onchange(kind);
    }
}

void VTransform::localPosition(const VInt3& value) {
    if (value != m_localPosition) {
        m_localPosition = value;
        Onchange(DirtyType::Position);
    }
}

void VTransform::localRotation(const VQuaternion& value) {
    if (value != m_localRotation) {
        m_localRotation = value;
        Onchange(DirtyType::Rotation);
    }
}

void VTransform::localScale(const VInt3& value) {
    if (value != m_localScale) {
        m_localScale = value;
        Onchange(DirtyType::Scale);
    }
}

// Reads the parent's matrices, so the parent and its ancestors must have theirs computed before
// this is called.
void VTransform::position(const VInt3& value) {
    localPosition(m_parent == nullptr ? value : m_parent->worldToLocalMatrix() * value);
}

// With the parent and the value both at w 707, y 707, the inverse has y -707; the product's y
// cancels to 0 and its w rounds to 1000, so the local rotation is the identity.
void VTransform::rotation(const VQuaternion& value) {
    localRotation(m_parent == nullptr ? value : VQuaternion::Inverse(m_parent->rotation()) * value);
}

VInt3 VTransform::lossyScale() const {
    if (m_parent == nullptr) {
        return m_localScale;
    }
    // A parent at 2000 and a local 1500 give 3000.
    const VInt3 outer = m_parent->lossyScale();
    const auto scale = [](std::int32_t a, std::int32_t b) {
        return Rounding::Divide64To32(static_cast<std::int64_t>(a) * b, 1000);
    };
    return VInt3(scale(outer.x, m_localScale.x), scale(outer.y, m_localScale.y),
                 scale(outer.z, m_localScale.z));
}

void VTransform::lossyScale(const VInt3& value) {
    if (m_parent == nullptr) {
        localScale(value);
        return;
    }
    const VInt3 outer = m_parent->lossyScale();
    // Undoes the product of the getter: a wanted 3000 under a parent at 2000 stores 1500.
    const auto unscale = [](std::int32_t a, std::int32_t b) {
        return Rounding::Divide64To32(static_cast<std::int64_t>(a) * 1000, b);
    };
    localScale(VInt3(unscale(value.x, outer.x), unscale(value.y, outer.y), unscale(value.z, outer.z)));
}

VMatrix4x4 VTransform::localToWorldMatrix() const {
    return m_parent == nullptr ? m_localToWorldMatrix : m_parent->localToWorldMatrix() * m_localToWorldMatrix;
}

// The order is the reverse of localToWorldMatrix, since a point must leave the outermost parent's
// space first and this node's last.
VMatrix4x4 VTransform::worldToLocalMatrix() const {
    return m_parent == nullptr ? m_worldToLocalMatrix : m_worldToLocalMatrix * m_parent->worldToLocalMatrix();
}

VInt3 VTransform::TransformPoint(const VInt3& point) const {
    return localToWorldMatrix() * point;
}

VInt3 VTransform::InverseTransformPoint(const VInt3& point) const {
    return worldToLocalMatrix() * point;
}

// Subtracting the position removes the translation but leaves the scale in the result, which is
// why forward and right normalize it.
VInt3 VTransform::TransformDirection(const VInt3& direction) const {
    return localToWorldMatrix() * direction - position();
}

VInt3 VTransform::forward() const {
    return TransformDirection(VInt3::forward).normalized();
}

// acos cannot tell left from right, so a negative x negates the angle. The result is a pure yaw
// set as the world rotation, so an earlier pitch or roll is lost.
void VTransform::forward(const VInt3& value) {
    VFactor angle = IntMath::acos(VInt3::Dot(VInt3::forward, value), 1000);
    if (value.x < 0) {
        angle.nom = -angle.nom;
    }
    rotation(VQuaternion(angle, VInt3::up));
}

VInt3 VTransform::right() const {
    return TransformDirection(VInt3::right).normalized();
}

void VTransform::raw_forward(const VInt3& value) {
    m_raw_forward = value;
    forward(value);
}

void VTransform::SetParent(VTransform* parent) {
    TM_HOTFIX_SLOT(BattleDll::VTransform, SetParent, this, parent);
    if (parent == m_parent) {
        return;
    }
    // Runs before a link is changed, so a refused call keeps the old parent. It starts at the new
    // parent itself, which also catches a node given as its own parent. A loop would make the
    // recursive world reads run without end.
    for (const VTransform* node = parent; node != nullptr; node = node->m_parent) {
        if (node == this) {
            Engine::Debug::LogError(
                "VTransform.SetParent: the new parent lies below this node; not attached");
            return;
        }
    }
    // Leaves the old list first, so that a node stands in one child list at most.
    if (m_parent != nullptr) {
        RemoveChild(m_parent->m_childs, this);
    }
    if (parent != nullptr) {
        parent->m_childs.push_back(this);
    }
    m_parent = parent;
}

// The scale multiplies whole columns, so it acts before the rotation. For the identity rotation
// and scale 2000, m00 is 1000000 * 2000 * 1000 / 1000000000 = 2000.
VMatrix4x4 VTransform::localToWorld(const VQuaternion& q, const VInt3& p, const VInt3& s) {
    using I = std::int64_t;
    const I w = q.w;
    const I x = q.x;
    const I y = q.y;
    const I z = q.z;
    // Each entry is the polynomial over 10^6 times the scale over 1000, times 1000, rounded once.
    const auto entry = [](I polynomial, std::int32_t scale) {
        return Rounding::Divide64To32(Wrap::Mul64(Wrap::Mul64(polynomial, scale), 1000), 1000000000);
    };
    // Products of two int32 components fit in int64; their sums and doubles wrap like every other operation.
    const auto twice = [](I a) { return Wrap::Mul64(2, a); };
    const auto squares = [](I plus0, I plus1, I minus0, I minus1) {
        return Wrap::Sub64(Wrap::Sub64(Wrap::Add64(plus0, plus1), minus0), minus1);
    };
    VMatrix4x4 m;
    m.m00 = entry(squares(w * w, x * x, y * y, z * z), s.x);
    m.m01 = entry(twice(Wrap::Sub64(x * y, w * z)), s.y);
    m.m02 = entry(twice(Wrap::Add64(x * z, w * y)), s.z);
    m.m10 = entry(twice(Wrap::Add64(x * y, w * z)), s.x);
    m.m11 = entry(squares(w * w, y * y, x * x, z * z), s.y);
    m.m12 = entry(twice(Wrap::Sub64(y * z, w * x)), s.z);
    m.m20 = entry(twice(Wrap::Sub64(x * z, w * y)), s.x);
    m.m21 = entry(twice(Wrap::Add64(y * z, w * x)), s.y);
    m.m22 = entry(squares(w * w, z * z, x * x, y * y), s.z);
    m.m03 = p.x;
    m.m13 = p.y;
    m.m23 = p.z;
    m.m33 = 1000;
    return m;
}

VMatrix4x4 VTransform::worldToLocal(const VQuaternion& q, const VInt3& p, const VInt3& s) {
    using I = std::int64_t;
    const I w = q.w;
    const I x = q.x;
    const I y = q.y;
    const I z = q.z;
    // Products of two int32 components fit in int64; their sums and doubles wrap like every other operation.
    const auto twice = [](I a) { return Wrap::Mul64(2, a); };
    // Replaces the difference of four squares by twice two squares less 1000000, which is equal
    // only for a quaternion of unit length.
    const auto diagonal = [&twice](I sum) { return Wrap::Sub64(twice(sum), 1000000); };
    const I ww = w * w;
    const I a[3][3] = {{diagonal(Wrap::Add64(x * x, ww)), twice(Wrap::Add64(x * y, z * w)),
                        twice(Wrap::Sub64(x * z, y * w))},
                       {twice(Wrap::Sub64(x * y, z * w)), diagonal(Wrap::Add64(y * y, ww)),
                        twice(Wrap::Add64(y * z, x * w))},
                       {twice(Wrap::Add64(x * z, y * w)), twice(Wrap::Sub64(y * z, x * w)),
                        diagonal(Wrap::Add64(z * z, ww))}};
    const std::int32_t scale[3] = {s.x, s.y, s.z};
    const I position[3] = {Wrap::Neg32(p.x), Wrap::Neg32(p.y), Wrap::Neg32(p.z)};
    std::int32_t out[3][4];
    // The scale divides whole rows here, undoing it after the rotation. With no rotation, scale
    // 2000 and p.x 3000, the first row gets 500 and translation -1500, so world x 5000 maps to
    // 2500 - 1500 = 1000.
    for (int i = 0; i < 3; ++i) {
        I translation = 0;
        for (int j = 0; j < 3; ++j) {
            out[i][j] = Rounding::Divide64To32(a[i][j], scale[i]);
            // Sums the unrounded entries, not those in out, so their rounding errors are not
            // multiplied by a large position.
            translation = Wrap::Add64(translation, Wrap::Mul64(a[i][j], position[j]));
        }
        out[i][3] = Rounding::Divide64To32(translation, Wrap::Mul64(1000, scale[i]));
    }
    return VMatrix4x4(out[0][0], out[0][1], out[0][2], out[0][3], out[1][0], out[1][1], out[1][2], out[1][3],
                      out[2][0], out[2][1], out[2][2], out[2][3], 0, 0, 0, 1000);
}

}  // namespace BattleDll
