/*
 * Stores the values that shaders read by name and hands out shaders shared by name. Numeric
 * setters write to a map for their kind of value and then pass through Record, which flattens the
 * value to four floats and appends it to one journal shared by the materials. Getters return a
 * fixed default for names never set and add nothing to a map.
 */
#include "platform/render/Material.h"

#include "platform/core/BoundedJournal.h"

namespace Engine {

namespace {

std::vector<Material::ValueRecord>& MutableJournal() {
    static std::vector<Material::ValueRecord> journal;
    return journal;
}

// Returns a copy, so the result stays valid when the map changes later. The maps compare with
// std::less<>, which lets find take a string_view without building a string.
template <class Map, class Value>
Value FoundOr(const Map& map, std::string_view name, Value fallback) {
    const auto found = map.find(name);
    return found == map.end() ? fallback : found->second;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    if (name.empty())
        return nullptr;
    // Holds a reference to each shader found, so shaders live until the program ends. Properties
    // declared on one are therefore seen by all materials that got it under that name.
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    auto found = shaders.find(name);
    if (found == shaders.end()) {
        found = shaders.emplace(std::string(name), std::make_shared<Shader>(std::string(name))).first;
    }
    return found->second;
}

bool Material::HasProperty(std::string_view name) const {
    if (m_Shader != nullptr && m_Shader->Declares(name))
        return true;
    return m_Floats.contains(name) || m_Vectors.contains(name) || m_Colors.contains(name) ||
           m_TextureScales.contains(name) || m_TextureOffsets.contains(name);
}

// Also the path for SetInt: an int 3 is stored as 3.0 and journaled as {3, 0, 0, 0}.
void Material::SetFloat(std::string_view name, float value) {
    m_Floats.insert_or_assign(std::string(name), value);
    Record(name, {value, 0.0f, 0.0f, 0.0f});
}

float Material::GetFloat(std::string_view name) const {
    return FoundOr(m_Floats, name, 0.0f);
}

void Material::SetVector(std::string_view name, Vector4 value) {
    m_Vectors.insert_or_assign(std::string(name), value);
    Record(name, value);
}

Vector4 Material::GetVector(std::string_view name) const {
    return FoundOr(m_Vectors, name, Vector4{});
}

// The main colour lives in the public field, not in the map, so a direct write to the field and
// GetColor("_Color") agree. Only a call made here is journaled.
void Material::SetColor(std::string_view name, Color value) {
    if (name == "_Color")
        color = value;
    else
        m_Colors.insert_or_assign(std::string(name), value);
    Record(name, {value.r, value.g, value.b, value.a});
}

Color Material::GetColor(std::string_view name) const {
    return name == "_Color" ? color : FoundOr(m_Colors, name, Color::white());
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    m_TextureScales.insert_or_assign(std::string(name), scale);
    // The suffix keeps scale and offset apart in the journal: "_MainTex" gives "_MainTex.scale"
    // here and "_MainTex.offset" below.
    Record(std::string(name) + ".scale", {scale.x, scale.y, 0.0f, 0.0f});
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    return FoundOr(m_TextureScales, name, Vector2::one());
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    m_TextureOffsets.insert_or_assign(std::string(name), offset);
    Record(std::string(name) + ".offset", {offset.x, offset.y, 0.0f, 0.0f});
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    return FoundOr(m_TextureOffsets, name, Vector2::zero());
}

void Material::EnableKeyword(std::string_view keyword) {
    m_Keywords.insert(std::string(keyword));
}

void Material::DisableKeyword(std::string_view keyword) {
    // Disabling a keyword that is not enabled does nothing.
    if (const auto found = m_Keywords.find(keyword); found != m_Keywords.end())
        m_Keywords.erase(found);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return m_Keywords.contains(keyword);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Asset> texture) {
    m_Textures.insert_or_assign(std::string(name), std::move(texture));
}

std::shared_ptr<Asset> Material::GetTexture(std::string_view name) const {
    const auto found = m_Textures.find(name);
    return found != m_Textures.end() ? found->second : nullptr;
}

const std::vector<Material::ValueRecord>& Material::Journal() {
    return MutableJournal();
}

void Material::ClearJournal() {
    MutableJournal().clear();
}

// Copies the material's name at the time of the call, so a later SetName does not alter earlier
// entries.
void Material::Record(std::string_view property, Vector4 value) const {
    AppendToJournal(MutableJournal(), ValueRecord{m_Name, std::string(property), value});
}

}  // namespace Engine
