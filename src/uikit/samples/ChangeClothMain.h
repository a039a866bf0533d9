#pragma once
/// The preview's scene script: at start it builds the default character from the preview's part numbers and
/// places it before the camera; every frame it runs the preview's characters.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace UiKit {

class UCharacterController;

class ChangeClothMain : public Engine::Component {
public:
    /// The part numbers a list flag stands for.
    static constexpr std::array<const char*, 3> index{"004", "006", "008"};
    static constexpr int32_t DEFAULT_WEAPON = 0;
    static constexpr int32_t DEFAULT_HEAD = 2;
    static constexpr int32_t DEFAULT_CHEST = 0;
    static constexpr int32_t DEFAULT_HAND = 0;
    static constexpr int32_t DEFAULT_FEET = 1;
    static constexpr bool DEFAULT_COMBINEMATERIAL = true;

    bool combine = DEFAULT_COMBINEMATERIAL;
    std::array<bool, 3> weapon_list{};
    std::array<bool, 3> head_list{};
    std::array<bool, 3> chest_list{};
    std::array<bool, 3> hand_list{};
    std::array<bool, 3> feet_list{};

    /// Authored "combine".
    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;
    /// The character built at start, looked up by its index; none before start.
    UCharacterController* character() const;

private:
    int32_t m_Character = -1;
};

}  // namespace UiKit
