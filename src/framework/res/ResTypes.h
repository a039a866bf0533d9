#pragma once
/// Load handles and load results shared by both bundle trees.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/Variant.h"
#include "app/hotfix/HotFixTypeName.h"

namespace Engine {
class Asset;
class AssetBundle;
}  // namespace Engine

namespace ZEL {

/// The id of a handle or result that has none.
inline constexpr int64_t kNoLoadId = -2147483648LL;

/// What to take out of a bundle.
enum class AssetType {
    /// Whatever the entry holds.
    Any,
    /// An object template (instantiated by the caller).
    ObjectTemplate,
    /// A text or bytes entry.
    Text,
    /// An image entry decoded into a texture.
    Texture,
    /// An image entry decoded into a sprite covering the whole image, pivot at its centre.
    Sprite,
    /// A sprite atlas description (UIAtals.h).
    Atlas,
    /// An audio mixer description (a text entry, platform/audio/AudioMixer.h).
    AudioMixer,
};

/// The bundle's asset as the type asks: itself when it is of the type, decoded for images and atlases,
/// else null (a faulty image or atlas is logged).
std::shared_ptr<Engine::Asset> OfType(const Engine::AssetBundle& bundle, std::shared_ptr<Engine::Asset> asset,
                                      AssetType type);

/// A load result.
struct ResData {
    /// The loaded asset, or null.
    std::shared_ptr<Engine::Asset> m_Obj;
    /// The load's id.
    int64_t m_Id = kNoLoadId;
    /// The bundle could not be had: no asset will come for this load. A missing asset in a present bundle
    /// is not a failure (only `m_Obj` is null).
    bool m_Failed = false;
};

using AsyncLoadCallback = std::function<void(const ResData&, const Variant& userData)>;
using LoadCallback = std::function<void(const ResData&)>;

}  // namespace ZEL

/// A load handle: made by the loader for asynchronous loads, or by the caller and passed in.
class ABRequest {
public:
    /// Which of the loader's counters holds the load: each kind is released on its own counter.
    enum class Kind { None, Async, Callback };
    /// Where the load is: queued (cancellable), delivered (held by its caller), or released.
    enum class State { Created, Queued, Delivered, Released };

    ZEL::AssetType assetType = ZEL::AssetType::Any;
    std::string mainAssetName;
    /// Completion of an asynchronous load; cleared once called.
    ZEL::AsyncLoadCallback sharpFunc;
    int64_t LoadIndex = ZEL::kNoLoadId;
    Variant UserData;
    std::string abName;
    /// `abName` is a complete path or URI.
    bool fullPath = false;
    /// The batch the load belongs to (0 for callback loads).
    int64_t abRefId = 0;
    Kind kind = Kind::None;
    State state = State::Created;
};

using ABRequestPtr = std::shared_ptr<ABRequest>;

/// One pending batch of asynchronous loads of a bundle; a cancelled entry is null and keeps its place.
struct ABReqList {
    std::vector<ABRequestPtr> m_ABReqs;
    int64_t m_ABRefId = 0;
};

TM_HOTFIX_TYPE_NAME(ABRequest, "ABRequest");
