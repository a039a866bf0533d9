/*
 * Debug aids: log output, a command hook and wire shapes. Check and AIDebug write to the engine
 * log, and OnCore2GameDll passes one known command on to DebugHelper. The two drawing methods work
 * through the static colour and matrix of DebugDraw, so each saves what it changes and puts it
 * back before returning.
 */
#include <stdexcept>

#include "app/debug/DebugHelper.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "platform/core/Debug.h"
#include "platform/render/DebugDraw.h"

namespace GameDll {

void Tool::Check(bool bError, const std::optional<std::string>& message) {
    TM_HOTFIX_SLOT(GameDll::Tool, Check, nullptr, bError, message);
    if (bError)
        return;
    // An empty message drops the colon, while an absent one skips this branch and is logged below
    // as the bare prefix "Check Error:".
    if (message && message->empty()) {
        Engine::Debug::LogError("Check Error");
        return;
    }
    Engine::Debug::LogError("Check Error:" + message.value_or(std::string()));
}

void Tool::AIDebug(std::string_view message) {
    TM_HOTFIX_SLOT(GameDll::Tool, AIDebug, nullptr, message);
    Engine::Debug::Log(message);
}

Variant Tool::OnCore2GameDll(const std::string& func, const Variant& data) {
    TM_HOTFIX_SLOT(GameDll::Tool, OnCore2GameDll, nullptr, func, data);
    if (func == "Core2GameDllCmd") {
        // The type of data is checked for this command only; under another name, data of a
        // different type is ignored without an exception.
        if (!data.IsString())
            throw std::invalid_argument("OnCore2GameDll: Core2GameDllCmd needs a text");
        DebugHelper::Core2GameDllCmd(data.AsString());
    }
    return Variant{};
}

void Tool::DrawCircle(Engine::Vector3 position, float radius, Engine::Color color) {
    TM_HOTFIX_SLOT(GameDll::Tool, DrawCircle, nullptr, position, radius, color);
    const Engine::Color previousColor = Engine::DebugDraw::color;
    const Engine::Matrix4x4 previousMatrix = Engine::DebugDraw::matrix;
    Engine::DebugDraw::color = color;
    // The matrix carries the position, which is why the sphere itself is drawn around the origin.
    // With radius 2 the y scale leaves it 2 wide each way but only 0.02 high, so it looks like a
    // flat ring.
    Engine::DebugDraw::matrix =
        Engine::Matrix4x4::TRS(position, Engine::Quaternion::identity(), Engine::Vector3{1.0f, 0.01f, 1.0f});
    Engine::DebugDraw::DrawWireSphere(Engine::Vector3::zero(), radius);
    Engine::DebugDraw::matrix = previousMatrix;
    Engine::DebugDraw::color = previousColor;
}

void Tool::DrawWireCube(Engine::Vector3 position, float size, Engine::Color color) {
    TM_HOTFIX_SLOT(GameDll::Tool, DrawWireCube, nullptr, position, size, color);
    const Engine::Color previousColor = Engine::DebugDraw::color;
    Engine::DebugDraw::color = color;
    // The position goes in directly and DebugDraw::matrix is left alone, so only the colour needs
    // restoring.
    Engine::DebugDraw::DrawWireCube(position, Engine::Vector3::one() * size);
    Engine::DebugDraw::color = previousColor;
}

}  // namespace GameDll
