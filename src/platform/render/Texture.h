#pragma once
/// Textures decoded from image files (PNG, JPEG and the other formats the image decoder reads) and sprites:
/// named rectangles of a texture with a pivot.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"

namespace Engine {

class Texture2D final : public Asset {
public:
    Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba)
        : Asset(std::move(name)), m_Width(width), m_Height(height), m_Rgba(std::move(rgba)) {}

    /// Decodes image file bytes into an RGBA texture; null, with the reason in `error`, when they are not a
    /// decodable image.
    static std::shared_ptr<Texture2D> Decode(std::string name, std::string_view bytes, std::string& error);

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    /// Four bytes per pixel, rows from the top.
    const std::vector<uint8_t>& pixels() const { return m_Rgba; }

private:
    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Rgba;
};

class Sprite final : public Asset {
public:
    /// `pivot` in fractions of the rectangle.
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot)
        : Asset(std::move(name)), m_Texture(std::move(texture)), m_Rect(rect), m_Pivot(pivot) {}

    /// A sprite covering the whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> Whole(std::string name, std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<Texture2D>& texture() const { return m_Texture; }
    const Rect& rect() const { return m_Rect; }
    Vector2 pivot() const { return m_Pivot; }

private:
    std::shared_ptr<Texture2D> m_Texture;
    Rect m_Rect;
    Vector2 m_Pivot;
};

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, RGB565 = 4, ARGB4444 = 5, Default = 7 };

/// A texture a camera draws into.
class RenderTexture final : public Asset {
public:
    RenderTexture(int width, int height, int depth, RenderTextureFormat format)
        : Asset("RenderTexture"), width(width), height(height), depth(depth), format(format) {}
    const int width;
    const int height;
    const int depth;
    const RenderTextureFormat format;
};

}  // namespace Engine
