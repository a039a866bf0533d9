#pragma once
/// Base of the assets a bundle or the built-in resources hand out: text assets, object templates and
/// bundle manifests.
#include <string>

namespace Engine {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& name() const { return m_Name; }

protected:
    explicit Asset(std::string name) : m_Name(std::move(name)) {}

private:
    std::string m_Name;
};

/// Text or binary data, kept as bytes.
class TextAsset final : public Asset {
public:
    TextAsset(std::string name, std::string bytes) : Asset(std::move(name)), m_Bytes(std::move(bytes)) {}
    /// The bytes read as UTF-8 text.
    const std::string& text() const { return m_Bytes; }
    const std::string& bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
};

}  // namespace Engine
