/*
 * Computes MD5 content hashes through OpenSSL and converts them to and from hex text. The all-zero
 * value doubles as "no hash", and Compute returns it on failure, so callers test isValid instead
 * of handling an error.
 */
#include "platform/assets/Hash128.h"

#include <openssl/evp.h>

#include "platform/core/Debug.h"

namespace Engine {

bool Hash128::isValid() const {
    for (uint8_t b : bytes) {
        if (b != 0) {
            return true;
        }
    }
    return false;
}

std::string Hash128::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (uint8_t b : bytes) {
        // High half first, so the byte 0x1f becomes "1f", the order Parse expects.
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0f]);
    }
    return text;
}

// Accepts upper-case digits too, though ToString writes lower case. Thirty-two zeros parse
// successfully into a hash that is not valid, so a parsed result may still need isValid.
std::optional<Hash128> Hash128::Parse(std::string_view hex) {
    if (hex.size() != 32) {
        return std::nullopt;
    }
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    Hash128 hash;
    for (size_t i = 0; i < 16; ++i) {
        const int high = digit(hex[2 * i]);
        const int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For "1f" this is 1 * 16 + 15 = 31.
        hash.bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return hash;
}

Hash128 Hash128::Compute(std::string_view data) {
    Hash128 hash;
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The chain stops at the first failing step. The final step writes 16 bytes, exactly the size
    // of the array.
    const bool computed = context != nullptr && EVP_DigestInit_ex(context, EVP_md5(), nullptr) == 1 &&
                          EVP_DigestUpdate(context, data.data(), data.size()) == 1 &&
                          EVP_DigestFinal_ex(context, hash.bytes.data(), &length) == 1;
    // Runs on success and failure alike, before the result is looked at; OpenSSL accepts a null
    // context here.
    EVP_MD_CTX_free(context);
    if (!computed) {
        // Callers see the all-zero hash, which reads as not valid.
        Debug::LogError("MD5 of " + std::to_string(data.size()) + " bytes could not be computed");
        return Hash128{};
    }
    return hash;
}

}  // namespace Engine
