#pragma once
/// The engine types that patchable methods take or return. Engine objects cross as handles named
/// "Engine.<Class>" that carry the object's id (EngineObjectIds.h), so a handle made for a derived class
/// reads back as any of its bases, and one kept past its object's end reads as null. The small value types
/// cross by value as arrays of their components.
#include <concepts>
#include <cstddef>
#include <initializer_list>

#include "app/hotfix/HotFixTypeName.h"
#include "app/hotfix/Variant.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Ray.h"

namespace Engine {
class Object;
class GameObject;
class Component;
class Transform;
class RectTransform;
class Camera;
class Collider;
class Graphic;
class Image;
class Text;
class InputField;
class Button;
class Toggle;
class Slider;
class ScrollRect;
class Dropdown;
class Canvas;
class CanvasScaler;
class EventSystem;
class RecyclingListView;
struct PointerEventData;
class Asset;
}  // namespace Engine

TM_HOTFIX_TYPE_NAME(Engine::Object, "Engine.Object");
TM_HOTFIX_TYPE_NAME(Engine::GameObject, "Engine.GameObject");
TM_HOTFIX_TYPE_NAME(Engine::Asset, "Engine.Asset");
TM_HOTFIX_TYPE_NAME(Engine::Component, "Engine.Component");
TM_HOTFIX_TYPE_NAME(Engine::Transform, "Engine.Transform");
TM_HOTFIX_TYPE_NAME(Engine::RectTransform, "Engine.RectTransform");
TM_HOTFIX_TYPE_NAME(Engine::Camera, "Engine.Camera");
TM_HOTFIX_TYPE_NAME(Engine::Collider, "Engine.Collider");
TM_HOTFIX_TYPE_NAME(Engine::Graphic, "Engine.Graphic");
TM_HOTFIX_TYPE_NAME(Engine::Image, "Engine.Image");
TM_HOTFIX_TYPE_NAME(Engine::Text, "Engine.Text");
TM_HOTFIX_TYPE_NAME(Engine::InputField, "Engine.InputField");
TM_HOTFIX_TYPE_NAME(Engine::Button, "Engine.Button");
TM_HOTFIX_TYPE_NAME(Engine::Toggle, "Engine.Toggle");
TM_HOTFIX_TYPE_NAME(Engine::Slider, "Engine.Slider");
TM_HOTFIX_TYPE_NAME(Engine::ScrollRect, "Engine.ScrollRect");
TM_HOTFIX_TYPE_NAME(Engine::Dropdown, "Engine.Dropdown");
TM_HOTFIX_TYPE_NAME(Engine::Canvas, "Engine.Canvas");
TM_HOTFIX_TYPE_NAME(Engine::CanvasScaler, "Engine.CanvasScaler");
TM_HOTFIX_TYPE_NAME(Engine::EventSystem, "Engine.EventSystem");
TM_HOTFIX_TYPE_NAME(Engine::RecyclingListView, "Engine.RecyclingListView");
/// A pointer event crosses as a borrowed handle, valid only while the handler runs.
TM_HOTFIX_TYPE_NAME(Engine::PointerEventData, "Engine.PointerEventData");
TM_HOTFIX_TYPE_NAME(Engine::Vector2, "Engine.Vector2");
TM_HOTFIX_TYPE_NAME(Engine::Vector3, "Engine.Vector3");
TM_HOTFIX_TYPE_NAME(Engine::Quaternion, "Engine.Quaternion");
TM_HOTFIX_TYPE_NAME(Engine::Color, "Engine.Color");
TM_HOTFIX_TYPE_NAME(Engine::Ray, "Engine.Ray");

namespace HotFix {

/// Conversion of a type that crosses by value; specialised per type.
template <class T>
struct ValueBinder;

/// True for types with a ValueBinder.
template <class T>
concept BoundByValue = requires(const T& value, const Variant& variant) {
    { ValueBinder<T>::To(value) } -> std::same_as<Variant>;
    { ValueBinder<T>::From(variant) } -> std::same_as<T>;
};

/// Float components as a Variant array, and back; a missing or non-numeric component reads as 0.
struct FloatComponents {
    static Variant To(std::initializer_list<float> components) {
        VariantArray array;
        array.reserve(components.size());
        for (float component : components) {
            array.emplace_back(static_cast<double>(component));
        }
        return Variant(std::move(array));
    }
    static float At(const Variant& value, std::size_t index) {
        const VariantArray& array = value.AsArray();
        return index < array.size() ? static_cast<float>(array[index].AsDouble()) : 0.0f;
    }
};

template <>
struct ValueBinder<Engine::Vector2> {
    static Variant To(const Engine::Vector2& v) { return FloatComponents::To({v.x, v.y}); }
    static Engine::Vector2 From(const Variant& v) {
        return {FloatComponents::At(v, 0), FloatComponents::At(v, 1)};
    }
};

template <>
struct ValueBinder<Engine::Vector3> {
    static Variant To(const Engine::Vector3& v) { return FloatComponents::To({v.x, v.y, v.z}); }
    static Engine::Vector3 From(const Variant& v) {
        return {FloatComponents::At(v, 0), FloatComponents::At(v, 1), FloatComponents::At(v, 2)};
    }
};

/// A quaternion that does not come back whole reads as the identity rotation.
template <>
struct ValueBinder<Engine::Quaternion> {
    static Variant To(const Engine::Quaternion& q) { return FloatComponents::To({q.x, q.y, q.z, q.w}); }
    static Engine::Quaternion From(const Variant& v) {
        if (v.AsArray().size() < 4) {
            return Engine::Quaternion::identity();
        }
        return {FloatComponents::At(v, 0), FloatComponents::At(v, 1), FloatComponents::At(v, 2),
                FloatComponents::At(v, 3)};
    }
};

/// Colours carry r, g, b, a; a missing alpha reads as opaque.
template <>
struct ValueBinder<Engine::Color> {
    static Variant To(const Engine::Color& c) { return FloatComponents::To({c.r, c.g, c.b, c.a}); }
    static Engine::Color From(const Variant& v) {
        const float alpha = v.AsArray().size() < 4 ? 1.0f : FloatComponents::At(v, 3);
        return {FloatComponents::At(v, 0), FloatComponents::At(v, 1), FloatComponents::At(v, 2), alpha};
    }
};

/// Rays carry their origin and their direction, each as a vector.
template <>
struct ValueBinder<Engine::Ray> {
    static Variant To(const Engine::Ray& ray) {
        return Variant(VariantArray{ValueBinder<Engine::Vector3>::To(ray.origin),
                                    ValueBinder<Engine::Vector3>::To(ray.direction)});
    }
    /// The direction is taken as given, as the replacement computed it.
    static Engine::Ray From(const Variant& v) {
        const VariantArray& parts = v.AsArray();
        Engine::Ray ray;
        if (parts.size() >= 2) {
            ray.origin = ValueBinder<Engine::Vector3>::From(parts[0]);
            ray.direction = ValueBinder<Engine::Vector3>::From(parts[1]);
        }
        return ray;
    }
};

}  // namespace HotFix
