#pragma once
/// Small widgets the module places on its battle windows: skill and generic cooldowns, the well-timing
/// circles, a hero's money, an HP bar drawn as a cut texture, tap-to-place, and a raw image's holder.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "app/tool/InputController.h"
#include "framework/res/PrefabHolder.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace ZEL {

/// The cooldown of one skill button: a dark fill, the remaining seconds, and a call with the slot when done.
class SkillCDCtrl final : public Engine::Component {
public:
    enum class CDState { Init = 0, CheckCd = 1, InCooling = 2, Cooleddown = 3 };
    Engine::WeakRef<Engine::Text> m_NumberTxt;
    Engine::WeakRef<Engine::Image> m_Image;
    /// Remaining cooldown in ms; without it the skill counts as ready.
    std::function<int32_t()> OnUpdateCDCall;
    std::function<void(int32_t)> OnCDFinishCall;
    /// Whole cooldown in ms.
    int32_t m_TotalTime = 1;
    int32_t m_LastCDNumber = std::numeric_limits<int32_t>::min();
    int32_t m_Slot = 0;
    CDState m_State = CDState::Init;

    /// "1" for 1000 ms and more (whole seconds), else one decimal ("1.0" for 999 ms, "0.5" for 500 ms).
    static std::string CooldownText(int32_t remainingMs);

    void Update() override;
    /// Reads "m_NumberTxt" and "m_Image" (references), "m_TotalTime" and "m_Slot".
    void Deserialize(const nlohmann::json& fields) override;

private:
    void SetFill(int32_t remainingMs);
    void SetText(std::string text);
    void ShowImage(bool show);
};

/// A generic cooldown: fill and whole remaining seconds, a call when done.
class CooldownCtrl final : public Engine::Component {
public:
    enum class CDState { None = 0, InCooling = 1, Cooleddown = 2 };
    Engine::WeakRef<Engine::Text> m_NumberTxt;
    Engine::WeakRef<Engine::Image> m_CDImage;
    int32_t m_TotalCDMs = 0;
    std::function<int32_t()> OnUpdateCDCall;
    std::function<void()> OnCDFinishCall;
    int32_t m_LastCDNumber = std::numeric_limits<int32_t>::min();
    CDState m_State = CDState::None;

    void StartPlay();

    void Update() override;
    /// Reads "m_NumberTxt" and "m_CDImage" (references) and "m_TotalCDMs".
    void Deserialize(const nlohmann::json& fields) override;
};

/// Two circles turning at their own speeds; stopping them rates how well they were aligned.
class UIWellCircle final : public Engine::Component {
public:
    Engine::WeakRef<Engine::Transform> m_BigCircle;
    Engine::WeakRef<Engine::Transform> m_SmallCircle;
    float m_TargetDegree = 30.0f;
    bool m_StartRotate = false;
    /// Degrees per frame.
    float m_BigRotateSpeed = 0.0f;
    float m_SmallRotateSpeed = 0.0f;

    void StartRotation(float targetDegree, float speedBigDegree, float speedSmallDegree);
    /// Stops; 1 when aligned, 0 at half the target angle, negative beyond (0 for a target of 0 or less).
    float StopRotate();

    void Update() override;
    /// Reads "m_BigCircle" and "m_SmallCircle" (references) and "m_TargetDegree".
    void Deserialize(const nlohmann::json& fields) override;
};

/// Holds a raw image and a template holder for the module.
class SetUIRawImageCamera final : public Engine::Component {
public:
    Engine::WeakRef<Engine::RawImage> m_Image;
    Engine::WeakRef<ZEL::PrefabHolder> m_Prefab;

    /// Reads the holder's instance when both are set; what the image should receive from it is open.
    void OnSetRawImageCamera();
    /// Reads "m_Image" and "m_Prefab" (references).
    void Deserialize(const nlohmann::json& fields) override;
};

}  // namespace ZEL

/// The money of one hero of the main match mode, refreshed once a second of real time.
class ChessMoneyCtrl final : public Engine::Component {
public:
    Engine::WeakRef<Engine::Text> m_Text;
    float m_UpdateInterval = 1.0f;
    /// "{0}" stands for the money; empty shows the plain number.
    std::string m_TextFormat;
    float m_LastMoney = -1.0f;
    float m_LastUpdateTime = 0.0f;
    /// The hero's id; int32 minimum for none.
    int32_t m_HeroId = std::numeric_limits<int32_t>::min();

    /// Follows the hero of that id in the running battle (found on use, so a battle's end leaves nothing).
    void SetHeroId(int32_t heroId);

    void Start() override;
    void Update() override;
    /// Reads "m_Text" (reference), "m_UpdateInterval" and "m_TextFormat".
    void Deserialize(const nlohmann::json& fields) override;

private:
    /// The battle the hero was found in, so that another battle's hero of the same id is looked up anew.
    const void* m_Battle = nullptr;
};

/// An HP bar: a raw image cut to the slider's value, red below a threshold and green above.
class BloodCtrl final : public Engine::Component {
public:
    Engine::WeakRef<Engine::Slider> BloodSlider;
    std::shared_ptr<Engine::Texture2D> RedTexture;
    std::shared_ptr<Engine::Texture2D> GreenTextre;
    float ShowRedThreshold = 0.2f;

    /// Cuts the image and picks its texture (also when the rectangle changes size).
    void Refresh();
    void OnRectTransformDimensionsChange() override;
    /// Reads "BloodSlider" (reference) and "ShowRedThreshold".
    void Deserialize(const nlohmann::json& fields) override;
};

namespace GameDll {

/// Tap-to-place: reports the world point under a released touch.
class ModelPlace3DCtrl final : public Engine::Component {
public:
    std::function<void(float, float, float)> OnClickCall;
    int32_t m_Mask = -1;
    Engine::WeakRef<Engine::Camera> m_WorldCamera;
    InputController m_InputCtrl;

    void Init();
    void OnMouseUp(Engine::Vector2 pos);
    void Destroy();

    void Update() override;
    void OnDestroy() override;
    /// Reads "m_Mask" and "m_WorldCamera" (reference).
    void Deserialize(const nlohmann::json& fields) override;

private:
    bool m_Initialised = false;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(ZEL::SkillCDCtrl, "ZEL.SkillCDCtrl");
TM_HOTFIX_TYPE_NAME(ZEL::CooldownCtrl, "ZEL.CooldownCtrl");
TM_HOTFIX_TYPE_NAME(ZEL::UIWellCircle, "ZEL.UIWellCircle");
TM_HOTFIX_TYPE_NAME(ZEL::SetUIRawImageCamera, "ZEL.SetUIRawImageCamera");
TM_HOTFIX_TYPE_NAME(ChessMoneyCtrl, "ChessMoneyCtrl");
TM_HOTFIX_TYPE_NAME(BloodCtrl, "BloodCtrl");
TM_HOTFIX_TYPE_NAME(GameDll::ModelPlace3DCtrl, "GameDll.ModelPlace3DCtrl");
