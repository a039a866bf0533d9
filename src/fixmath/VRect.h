#pragma once
/// Integer rectangle: xMin ≤ x < xMin + width, yMin ≤ y < yMin + height. Width and height may be negative
/// ("inverted"); only the operations with allowInverse treat that case. All arithmetic in 32 bits.
#include <cstdint>
#include <string>

#include "fixmath/VInt2.h"
#include "fixmath/VInt3.h"
#include "fixmath/Wrapping.h"

struct VRect {
    std::int32_t m_XMin = 0;
    std::int32_t m_YMin = 0;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;

    constexpr VRect() = default;
    constexpr VRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
        : m_XMin(left), m_YMin(top), m_Width(width), m_Height(height) {}

    /// (left, top, right − left, bottom − top).
    static constexpr VRect MinMaxRect(std::int32_t left, std::int32_t top, std::int32_t right,
                                      std::int32_t bottom) {
        return VRect(left, top, Wrap::Sub32(right, left), Wrap::Sub32(bottom, top));
    }
    constexpr void Set(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
        *this = VRect(left, top, width, height);
    }

    constexpr std::int32_t x() const { return m_XMin; }
    constexpr std::int32_t y() const { return m_YMin; }
    /// Moves the near edge only; the far edge moves with it.
    constexpr void x(std::int32_t value) { m_XMin = value; }
    constexpr void y(std::int32_t value) { m_YMin = value; }
    constexpr std::int32_t xMin() const { return m_XMin; }
    constexpr std::int32_t yMin() const { return m_YMin; }
    /// Sets the near edge and keeps the far edge.
    constexpr void xMin(std::int32_t value) {
        const std::int32_t far = xMax();
        m_XMin = value;
        m_Width = Wrap::Sub32(far, m_XMin);
    }
    constexpr void yMin(std::int32_t value) {
        const std::int32_t far = yMax();
        m_YMin = value;
        m_Height = Wrap::Sub32(far, m_YMin);
    }
    constexpr std::int32_t xMax() const { return Wrap::Add32(m_XMin, m_Width); }
    constexpr std::int32_t yMax() const { return Wrap::Add32(m_YMin, m_Height); }
    /// Moves the far edge: width = value − xMin.
    constexpr void xMax(std::int32_t value) { m_Width = Wrap::Sub32(value, m_XMin); }
    constexpr void yMax(std::int32_t value) { m_Height = Wrap::Sub32(value, m_YMin); }
    constexpr std::int32_t width() const { return m_Width; }
    constexpr std::int32_t height() const { return m_Height; }
    constexpr void width(std::int32_t value) { m_Width = value; }
    constexpr void height(std::int32_t value) { m_Height = value; }
    constexpr VInt2 size() const { return VInt2(m_Width, m_Height); }
    constexpr void size(VInt2 value) {
        m_Width = value.x;
        m_Height = value.y;
    }
    constexpr VInt2 position() const { return VInt2(m_XMin, m_YMin); }
    constexpr void position(VInt2 value) {
        m_XMin = value.x;
        m_YMin = value.y;
    }
    constexpr VInt2 min() const { return VInt2(m_XMin, m_YMin); }
    /// Keeps the far edges, like xMin and yMin.
    constexpr void min(VInt2 value) {
        xMin(value.x);
        yMin(value.y);
    }
    constexpr VInt2 max() const { return VInt2(xMax(), yMax()); }
    constexpr void max(VInt2 value) {
        xMax(value.x);
        yMax(value.y);
    }
    /// (xMin + (width >> 1), yMin + (height >> 1)).
    constexpr VInt2 center() const {
        return VInt2(Wrap::Add32(m_XMin, m_Width >> 1), Wrap::Add32(m_YMin, m_Height >> 1));
    }
    constexpr void center(VInt2 c) {
        m_XMin = Wrap::Sub32(c.x, m_Width >> 1);
        m_YMin = Wrap::Sub32(c.y, m_Height >> 1);
    }

    constexpr bool Contains(VInt2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    /// Tests x and y of the point.
    constexpr bool Contains(const VInt3& p) const { return Contains(VInt2(p.x, p.y)); }
    /// With allowInverse an axis of negative extent accepts xMax < p.x ≤ xMin (likewise for y).
    constexpr bool Contains(const VInt3& p, bool allowInverse) const {
        if (!allowInverse) {
            return Contains(p);
        }
        const bool inX = m_Width < 0 ? (p.x > xMax() && p.x <= xMin()) : (p.x >= xMin() && p.x < xMax());
        const bool inY = m_Height < 0 ? (p.y > yMax() && p.y <= yMin()) : (p.y >= yMin() && p.y < yMax());
        return inX && inY;
    }
    /// The rectangle with a non-negative extent on each axis.
    static constexpr VRect OrderMinMax(VRect rect) {
        if (rect.xMax() < rect.xMin()) {
            rect.m_XMin = rect.xMax();
            rect.m_Width = Wrap::Neg32(rect.m_Width);
        }
        if (rect.yMax() < rect.yMin()) {
            rect.m_YMin = rect.yMax();
            rect.m_Height = Wrap::Neg32(rect.m_Height);
        }
        return rect;
    }
    /// Strict overlap: rectangles touching at an edge do not overlap.
    constexpr bool Overlaps(const VRect& other) const {
        return other.xMax() > xMin() && xMax() > other.xMin() && other.yMax() > yMin() &&
               yMax() > other.yMin();
    }
    /// With allowInverse both rectangles are ordered first (this one is not changed).
    constexpr bool Overlaps(const VRect& other, bool allowInverse) const {
        if (!allowInverse) {
            return Overlaps(other);
        }
        return OrderMinMax(*this).Overlaps(OrderMinMax(other));
    }

    constexpr bool Equals(const VRect& other) const { return *this == other; }
    /// xMin XOR (width << 2) XOR (yMin >> 2) XOR (height >> 1).
    constexpr std::int32_t GetHashCode() const {
        return m_XMin ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(m_Width) << 2) ^ (m_YMin >> 2) ^
               (m_Height >> 1);
    }
    /// "(x:0.00, y:0.00, width:10.00, height:10.00)".
    std::string ToString() const;
    /// Each field in the given integer format ("D3", "F1", "N0", "X8" ...); an unknown format logs an error
    /// and writes the plain integers.
    std::string ToString(const std::string& format) const;

    friend constexpr bool operator==(const VRect& a, const VRect& b) = default;
};
