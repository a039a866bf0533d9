#pragma once
/// Shaders by name and materials: a shader, a main colour, a name, and the values a shader reads by name
/// (floats, vectors, colours, texture scales and offsets, keywords, the render queue). Every value set by
/// name is journaled, so tests read what a shader would have been given.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace Engine {

class Shader {
public:
    explicit Shader(std::string name) : m_Name(std::move(name)) {}
    const std::string& name() const { return m_Name; }
    /// The shader of that name; the same object for every call with one name. Null for an empty name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// Declares a property the shader reads (what an authored shader lists); materials of the shader
    /// report it through HasProperty.
    void DeclareProperty(std::string name) { m_Properties.insert(std::move(name)); }
    bool Declares(std::string_view name) const { return m_Properties.find(name) != m_Properties.end(); }

private:
    std::string m_Name;
    std::set<std::string, std::less<>> m_Properties;
};

/// Four floats, as shaders take vectors.
using Vector4 = std::array<float, 4>;

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader) : m_Shader(std::move(shader)) {}
    /// A copy of another material: shader, colour, name and every value set by name.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::shared_ptr<Shader>& shader() const { return m_Shader; }
    void SetShader(std::shared_ptr<Shader> shader) { m_Shader = std::move(shader); }
    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    /// The main colour ("_Color").
    Color color = Color::white();
    /// Draw order of the material's objects; -1 takes the shader's own.
    int renderQueue = -1;

    /// True when the shader declares the property or a value of that name was set.
    bool HasProperty(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    /// 0 when never set.
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetVector(std::string_view name, Vector4 value);
    /// Zero when never set.
    Vector4 GetVector(std::string_view name) const;
    /// "_Color" is the main colour.
    void SetColor(std::string_view name, Color value);
    /// The main colour for "_Color", white for a colour never set.
    Color GetColor(std::string_view name) const;

    void SetTextureScale(std::string_view name, Vector2 scale);
    /// (1, 1) when never set.
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 offset);
    /// (0, 0) when never set.
    Vector2 GetTextureOffset(std::string_view name) const;
    /// The main texture's scale and offset ("_MainTex").
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }

    /// A texture the shader reads by name ("_MainTex" is the main texture); null when never set.
    void SetTexture(std::string_view name, std::shared_ptr<Asset> texture);
    std::shared_ptr<Asset> GetTexture(std::string_view name) const;
    std::shared_ptr<Asset> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Asset> texture) { SetTexture("_MainTex", std::move(texture)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    /// One value set by name: the material's name, the property and up to four numbers.
    struct ValueRecord {
        std::string material;
        std::string property;
        Vector4 value;
    };
    /// Values set by name since the last ClearJournal, in order (the latest `JournalLimit` at most).
    static const std::vector<ValueRecord>& Journal();
    static void ClearJournal();

private:
    void Record(std::string_view property, Vector4 value) const;

    std::shared_ptr<Shader> m_Shader;
    std::string m_Name;
    std::map<std::string, float, std::less<>> m_Floats;
    std::map<std::string, Vector4, std::less<>> m_Vectors;
    std::map<std::string, Color, std::less<>> m_Colors;
    std::map<std::string, Vector2, std::less<>> m_TextureScales;
    std::map<std::string, Vector2, std::less<>> m_TextureOffsets;
    std::set<std::string, std::less<>> m_Keywords;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> m_Textures;
};

}  // namespace Engine
