/*
 * Checks a registry that maps shader names to shaders, filled from a list and queried in two ways.
 * ListOf builds the list from JSON and RegisterShadersList enters it. GetShader then answers an
 * unknown name with a built-in shader and an error, while GetShaderAllowNull answers with null.
 * The registry is static, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/res/ShaderManager.h"
#include "framework/res/ShadersList.h"
#include "platform/core/Debug.h"

namespace {

class ShaderManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ShaderManager::Reset(); }
    void TearDown() override { ShaderManager::Reset(); }
};

/// A detached shader list (not on an object): only its authored list matters here.
std::unique_ptr<ZEL::ShadersList> ListOf(const char* fields) {
    auto list = std::make_unique<ZEL::ShadersList>();
    list->Deserialize(nlohmann::json::parse(fields));
    return list;
}

TEST_F(ShaderManagerTest, RegistersTheListFirstOfANameWinsAndMissingEntriesAreErrors) {
    auto list = ListOf(R"({"list": ["UI/Gray", null, "Fx/Add"]})");
    const auto firstGray = list->list[0];
    // A second object under a taken name: the pointer comparison below shows which of the two was
    // kept, which a comparison of names could not.
    list->list.push_back(std::make_shared<Engine::Shader>("UI/Gray"));
    Engine::LogCapture capture;
    ShaderManager::RegisterShadersList(*list);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "ShadersList has null shader, please check"), 1);
    // Four entries go in and two are counted: the null and the repeated name are left out.
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "加载shaderslist成功，加载2个shader"));
    EXPECT_EQ(ShaderManager::GetShader("UI/Gray"), firstGray);
    EXPECT_EQ(ShaderManager::GetShaderAllowNull("Fx/Add")->name(), "Fx/Add");
}

TEST_F(ShaderManagerTest, MissingOrEmptyNameFallsBackToTheBuiltInShader) {
    ShaderManager::RegisterShadersList(*ListOf(R"({"list": ["UI/Gray"]})"));
    for (const char* name : {"", "Nope/Shader"}) {
        Engine::LogCapture capture;
        const auto shader = ShaderManager::GetShader(name);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->name(), "Mobile/Diffuse");
        EXPECT_EQ(capture.Texts(Engine::LogLevel::Error),
                  std::vector<std::string>{std::string("shader没有找到：") + name});
        EXPECT_EQ(ShaderManager::GetShaderAllowNull(name), nullptr);
        // Still the single error from GetShader, so the null-allowing lookup logs nothing for an
        // unknown name.
        EXPECT_EQ(capture.Texts(Engine::LogLevel::Error).size(), 1u);
    }
}

}  // namespace
