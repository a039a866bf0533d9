#pragma once
/// Packing textures into an atlas as the engine's packer does, as data only: where each texture lands, in
/// the atlas's UV space. No pixels are copied.
#include <memory>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/render/Texture.h"

namespace Engine {

class TexturePacker {
public:
    /// Places the textures in rows, tallest first, `padding` pixels apart, inside an atlas of the given
    /// size; when they do not fit, every texture is halved until they do. Returns one rectangle per
    /// texture in the given order, in fractions of the atlas; a missing or empty texture gets an empty one.
    static std::vector<Rect> Pack(const std::vector<std::shared_ptr<Texture2D>>& textures, int padding,
                                  int atlasWidth, int atlasHeight);
};

}  // namespace Engine
