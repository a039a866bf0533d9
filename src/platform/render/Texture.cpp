/*
 * Turns encoded image bytes into an RGBA texture through stb_image, and wraps a texture in a
 * full-size sprite.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>

#include <climits>

namespace Engine {

std::shared_ptr<Texture2D> Texture2D::Decode(std::string name, std::string_view bytes, std::string& error) {
    // stb_image takes the length as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "no image data";
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces four channels whatever the file holds, which the size computed for the
    // copy depends on.
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (decoded == nullptr) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a decodable image";
        return nullptr;
    }
    std::vector<uint8_t> rgba(decoded,
                              decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // The decoder's buffer must be released with its own function, once the pixels are copied.
    stbi_image_free(decoded);
    return std::make_shared<Texture2D>(std::move(name), width, height, std::move(rgba));
}

std::shared_ptr<Sprite> Sprite::Whole(std::string name, std::shared_ptr<Texture2D> texture) {
    // The texture must not be null, and its size is read before the pointer is moved.
    const Rect rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, Vector2{0.5f, 0.5f});
}

}  // namespace Engine
