#pragma once
/// Loads a picture from the UI tree onto an image once a delay has passed, and returns it when destroyed.
#include <cstdint>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

namespace ZEL {

class TextureDelayLoader final : public Engine::Component {
public:
    /// Authored as "m_Image": {"ref": id} (the object carrying the image), "m_ABName", "m_AssetName" and
    /// "m_DelayTime" (seconds).
    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Asks for the picture (with the placeholder shown meanwhile).
    void StartLoad();
    /// Returns the picture and forgets the image.
    void Destroy();

    /// The image: the one set by the module, else the one on the authored object.
    Engine::Graphic* Image() const;

    Engine::WeakRef<Engine::Graphic> m_Image;
    std::string m_ABName;
    std::string m_AssetName;
    float m_DelayTime = 0.0f;
    bool m_bStartLoad = false;
    float m_fPastTime = 0.0f;
    int64_t m_id = kNoLoadId;

private:
    bool CanStart() const { return Image() != nullptr && !m_ABName.empty(); }
    void ReturnPicture();

    Engine::WeakRef<Engine::GameObject> m_ImageObject;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::TextureDelayLoader, "ZEL.TextureDelayLoader");
