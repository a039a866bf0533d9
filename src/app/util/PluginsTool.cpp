/*
 * Computes file digests through OpenSSL and finds the UI camera. GetMD5HashFromFile streams the
 * file through one digest context in blocks, so memory use does not grow with file size, and each
 * failure it detects leaves as an exception from Fail. UICamera searches by tag only while its
 * weak reference is empty.
 */
#include "app/util/PluginsTool.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace {

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string ToLowerHex(const unsigned char* bytes, unsigned length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0x0A is written as "0a" and each byte always
        // takes two digits.
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

[[noreturn]] void Fail(const std::string& cause) {
    throw std::runtime_error("GetMD5HashFromFile() fail,error:" + cause);
}

}  // namespace

std::string PluginsTool::GetMD5HashFromFile(const std::string& fileName) {
    TM_HOTFIX_SLOT(PluginsTool, GetMD5HashFromFile, nullptr, fileName);
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        Fail("could not open file '" + fileName + "': " + std::strerror(errno));
    // The deleter frees the context on every way out, including the exceptions thrown by Fail.
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        Fail("MD5 is not available");
    std::vector<char> buffer(64 * 1024);
    while (file) {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and sets the fail state, yet gcount still reports
        // its bytes, so they must be hashed before the loop tests the stream again. An empty file
        // adds nothing and gets the digest of no data.
        const auto got = file.gcount();
        if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got)) != 1) {
            Fail("MD5 update failed");
        }
    }
    // Reaching the end of the file also stops the loop; only bad() marks a real read error.
    if (file.bad())
        Fail("read error in '" + fileName + "'");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        Fail("MD5 final failed");
    return ToLowerHex(digest, length);
}

Engine::Camera* PluginsTool::UICamera() {
    TM_HOTFIX_SLOT(PluginsTool, UICamera, nullptr);
    if (!m_UICamera) {
        if (Engine::GameObject* tagged = Engine::GameObject::FindWithTag("UICamera")) {
            m_UICamera = tagged->GetComponent<Engine::Camera>();
        }
    }
    return m_UICamera.Get();
}
