#include "platform/audio/AudioClip.h"

#include <cstdint>

namespace Engine {

namespace {
uint32_t ReadLe32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// RIFF/WAVE: "RIFF" size "WAVE", then chunks of id (4 bytes) and little-endian size (4 bytes); "fmt " holds
// the byte rate at offset 8 of its body, "data" the samples. Chunks are padded to an even size.
float WavLength(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return 0.0f;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = ReadLe32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 12 && body + 12 <= bytes.size())
            byteRate = ReadLe32(bytes, body + 8);
        if (id == "data")
            return byteRate == 0 ? 0.0f : static_cast<float>(static_cast<double>(size) / byteRate);
        if (size > bytes.size() - body)
            return 0.0f;
        at = body + size + (size & 1u);
    }
    return 0.0f;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string bytes) {
    const float length = WavLength(bytes);
    return std::make_shared<AudioClip>(std::move(name), length, std::move(bytes));
}

}  // namespace Engine
