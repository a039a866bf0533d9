#pragma once
/// Shaders by name and materials: a shader, a main colour and a name.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"

namespace Engine {

class Shader {
public:
    explicit Shader(std::string name) : m_Name(std::move(name)) {}
    const std::string& name() const { return m_Name; }
    /// The shader of that name; the same object for every call with one name. Null for an empty name.
    static std::shared_ptr<Shader> Find(std::string_view name);

private:
    std::string m_Name;
};

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader) : m_Shader(std::move(shader)) {}
    const std::shared_ptr<Shader>& shader() const { return m_Shader; }
    void SetShader(std::shared_ptr<Shader> shader) { m_Shader = std::move(shader); }
    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    /// The main colour.
    Color color = Color::white();

private:
    std::shared_ptr<Shader> m_Shader;
    std::string m_Name;
};

}  // namespace Engine
