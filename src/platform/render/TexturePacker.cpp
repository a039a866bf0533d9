/*
 * Computes where textures land in an atlas. Pack collects the pixel sizes, has PackRows try to lay
 * them out, halves all sizes after each failed try, and finally scales the pixel rectangles to
 * fractions of the atlas. Results stay in input order although placement goes by height.
 */
#include "platform/render/TexturePacker.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace Engine {

namespace {

struct Size {
    int width = 0;
    int height = 0;
};

/// Pixel rectangles of the sizes packed in rows, tallest first; none when they do not fit.
std::optional<std::vector<Rect>> PackRows(const std::vector<Size>& sizes, int padding, int width,
                                          int height) {
    // Sorts indices rather than sizes, so each rectangle can be stored at its texture's own
    // position; the stable sort keeps input order among equal heights.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });
    std::vector<Rect> placed(sizes.size());
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (size_t index : order) {
        const Size size = sizes[index];
        if (size.width <= 0 || size.height <= 0)
            continue;
        // Starts a new row only when the current one holds something; an item wider than the atlas
        // fails the check below instead.
        if (x > 0 && x + size.width > width) {
            x = 0;
            y += rowHeight + padding;
            rowHeight = 0;
        }
        if (x + size.width > width || y + size.height > height)
            return std::nullopt;
        placed[index] = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(size.width),
                             static_cast<float>(size.height));
        // Padding follows each item, so the last in a row needs no room for it.
        x += size.width + padding;
        rowHeight = std::max(rowHeight, size.height);
    }
    return placed;
}

}  // namespace

std::vector<Rect> TexturePacker::Pack(const std::vector<std::shared_ptr<Texture2D>>& textures, int padding,
                                      int atlasWidth, int atlasHeight) {
    std::vector<Size> sizes;
    for (const auto& texture : textures)
        sizes.push_back(texture != nullptr ? Size{texture->width(), texture->height()} : Size{});
    std::vector<Rect> rects(textures.size());
    // Avoids dividing by zero below, and a search for a fit that cannot exist.
    if (atlasWidth <= 0 || atlasHeight <= 0)
        return rects;
    // Two 100 x 100 textures in a 128 x 128 atlas without padding: the second wraps to y = 100 and
    // fails, so both become 50 x 50 and land at x = 0 and x = 50, the latter 0.390625 of the
    // width.
    while (true) {
        if (auto placed = PackRows(sizes, padding, atlasWidth, atlasHeight)) {
            rects = std::move(*placed);
            break;
        }
        // Halving ends: textures of one pixel or less drop out, so the loop always finds a fit.
        for (Size& size : sizes) size = {size.width / 2, size.height / 2};
    }
    const auto w = static_cast<float>(atlasWidth);
    const auto h = static_cast<float>(atlasHeight);
    for (Rect& rect : rects) rect = Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
    return rects;
}

}  // namespace Engine
