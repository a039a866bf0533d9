#pragma once
/// The player hero's render object: a bare skeleton dressed with outfit parts, one skinned model per body
/// slot from its own bundle. Once every part has arrived they are merged onto the skeleton (OutfitMerge.h),
/// the part loads are let go, and the hero destroys itself three seconds later.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "framework/res/ResTypes.h"
#include "platform/core/GameObject.h"
#include "presentation/FashionMesh.h"
#include "presentation/UEntity.h"

namespace GameDll {

class UPlayerActor : public UEntity {
public:
    /// The parts that have arrived, in order of arrival, by slot.
    using FashionObjs = std::vector<std::pair<int32_t, Engine::WeakRef<Engine::GameObject>>>;

    /// Main-loop time from the merge to the hero's own Destroy, ms.
    static constexpr int32_t kSelfDestroyMs = 3000;

    UPlayerActor() = default;
    /// A hero freed without Destroy lets its part loads go and its pending self-destroy with them.
    ~UPlayerActor() override;

    /// Takes the parts, then loads and merges them (merge and release on).
    void CreateFashions(const std::vector<FashionMesh>& parts);
    /// One part per slot: a later part of a slot replaces the earlier one (logged).
    void SetSubMeshABNames(const std::vector<FashionMesh>& parts);
    const std::vector<FashionMesh>& GetSubMeshes() const;
    /// Stored only: the merge always merges and always lets the part loads go.
    void SetCombine(bool combine, bool clearab);
    /// Asks for every part once the skeleton is placed (at once when it already is).
    void LoadFashion();
    /// Merges the parts (in the given order) onto the skeleton with an atlas named after this object +
    /// "_combine_tex".
    void CombineObject(Engine::GameObject* skeleton, const std::vector<Engine::GameObject*>& meshes,
                       bool combine);
    /// Lets every held part load go and forgets the arrived parts.
    void DestroyFashionAB();
    /// Also cancels the pending self-destroy.
    void Destroy() override;
    void DestroyImp() override;

    bool GetCombine() const { return m_bCombine; }
    bool GetClearCombineAB() const { return m_bClearCombineAB; }
    bool IsParts() const { return m_bIsParts; }
    int32_t GetLoadFashionCount() const { return m_LoadFashionCount; }
    int32_t GetLoadedFashionCount() const { return m_LoadedFashionCount; }
    /// The part loads still held, with their slots.
    const std::map<ABRequestPtr, int32_t>& GetFashionLoads() const { return m_FashionABNames; }

private:
    void LoadFashionParts();
    void OnFashionLoaded(const ABRequestPtr& handle, int32_t slot, const ZEL::ResData& result);
    /// Releases the held part loads and removes the arrived part instances, without a log.
    void ReleaseFashions();
    void CancelSelfDestroy();

    bool m_bCombine = false;
    bool m_bClearCombineAB = true;
    std::vector<FashionMesh> m_Fashions;
    FashionObjs m_FashionObjs;
    std::map<ABRequestPtr, int32_t> m_FashionABNames;
    int32_t m_LoadFashionCount = 0;
    int32_t m_LoadedFashionCount = 0;
    bool m_bIsParts = false;
    /// Counts the outfits asked for: a part of an earlier one arriving late is ignored.
    int32_t m_Outfit = 0;
    /// The self-destroy timer after the merge; 0 for none.
    int64_t m_SelfDestroyCounter = 0;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UPlayerActor, "GameDll.UPlayerActor");
