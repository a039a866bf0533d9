#include <algorithm>

#include "app/facade/RenderAPI.h"
#include "app/facade/TextFileReader.h"
#include "app/util/EnumNames.h"
#include "platform/physics/Collider.h"

std::vector<int64_t> RenderAPI::GetEnumValues(std::string_view enumType) {
    return EnumNames::GetValues(enumType);
}

std::optional<std::string> RenderAPI::GetEnumString(std::string_view enumType, int64_t value) {
    return EnumNames::GetName(enumType, value);
}

std::optional<std::vector<std::optional<std::string>>> RenderAPI::ReadTxtFile(
    const std::string& fileFullName) {
    return GameDll::ReadTextFileLines(fileFullName);
}

VInt3 RenderAPI::Vec2VInt(Engine::Vector3 pos) {
    return VInt3(Float3{pos.x, pos.y, pos.z});
}

Engine::Vector3 RenderAPI::GetColliderHit(Engine::Vector3 startPos, Engine::Vector3 endPos,
                                          const Engine::Collider* collider) {
    if (IsNull(collider))
        return endPos;
    const Engine::Bounds box = collider->bounds();
    const Engine::Vector3 lo = box.min(), hi = box.max();
    return {std::clamp(startPos.x, lo.x, hi.x), std::clamp(startPos.y, lo.y, hi.y),
            std::clamp(startPos.z, lo.z, hi.z)};
}
