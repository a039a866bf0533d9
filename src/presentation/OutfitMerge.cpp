/*
 * Dresses a skeleton by walking the parts once to gather their materials, sub-meshes and bones,
 * and then swapping the renderer on the skeleton's root for a new one. Bones are matched by name
 * against a flat list of the skeleton's transforms. When combining, the texture packing moves the
 * UVs of the shared meshes in place, so the copies taken beforehand are put back once the meshes
 * have been combined.
 */
#include "presentation/OutfitMerge.h"

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshCombine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TexturePacker.h"

namespace GameDll {

namespace {

/// The transform and every descendant, inactive ones included, depth first.
std::vector<Engine::Transform*> BonePool(Engine::Transform* root) {
    std::vector<Engine::Transform*> pool;
    std::function<void(Engine::Transform*)> visit = [&](Engine::Transform* node) {
        pool.push_back(node);
        for (int i = 0; i < node->childCount(); ++i) visit(node->GetChild(i));
    };
    visit(root);
    return pool;
}

// Compares exact names in pool order, so the first match in the depth-first walk wins when two
// bones share a name. Null means that the skeleton has no such bone.
Engine::Transform* FindBone(const std::vector<Engine::Transform*>& pool, const std::string& name) {
    for (Engine::Transform* bone : pool)
        if (bone->gameObject()->name() == name)
            return bone;
    return nullptr;
}

}  // namespace

void CombineOutfit(Engine::GameObject* skeleton, const std::vector<Engine::GameObject*>& parts, bool combine,
                   const std::string& atlasName, std::shared_ptr<Engine::Shader> shader) {
    if (skeleton == nullptr)
        return;
    const std::vector<Engine::Transform*> pool = BonePool(skeleton->transform());
    std::vector<std::shared_ptr<Engine::Material>> materials;
    std::vector<Engine::CombineInstance> entries;
    std::vector<Engine::WeakRef<Engine::Transform>> bones;
    std::vector<std::string> boneNames;
    // A null part or one without a skinned renderer adds to none of the lists. Order matters: if
    // part A has two materials and two sub-meshes and part B one of each, B's sub-mesh is entry 2
    // and its material is material 2.
    for (Engine::GameObject* part : parts) {
        auto* renderer =
            part != nullptr ? part->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true) : nullptr;
        if (renderer == nullptr)
            continue;
        materials.insert(materials.end(), renderer->materials().begin(), renderer->materials().end());
        if (renderer->sharedMesh != nullptr)
            for (int j = 0; j < renderer->sharedMesh->subMeshCount(); ++j)
                entries.push_back({renderer->sharedMesh, j});
        for (const std::string& name : renderer->boneNames) {
            // Both lists grow together, so bones[i] and boneNames[i] stay the same bone.
            if (Engine::Transform* bone = FindBone(pool, name)) {
                bones.emplace_back(bone);
                boneNames.push_back(name);
            }
        }
    }

    std::shared_ptr<Engine::Material> merged;
    std::vector<std::vector<Engine::Vector2>> savedUVs;
    if (combine) {
        merged = std::make_shared<Engine::Material>(std::move(shader));
        std::vector<std::shared_ptr<Engine::Texture2D>> textures;
        // A missing material or a texture that is not a Texture2D still takes a null slot, which
        // keeps texture i in step with material i.
        for (const auto& material : materials)
            textures.push_back(material != nullptr ? std::dynamic_pointer_cast<Engine::Texture2D>(
                                                         material->GetTexture(COMBINE_DIFFUSE_TEXTURE))
                                                   : nullptr);
        auto atlas = std::make_shared<Engine::Texture2D>(atlasName, COMBINE_TEXTURE_MAX, COMBINE_TEXTURE_MAX,
                                                         std::vector<uint8_t>{});
        const std::vector<Engine::Rect> rects =
            Engine::TexturePacker::Pack(textures, 0, COMBINE_TEXTURE_MAX, COMBINE_TEXTURE_MAX);
        merged->SetMainTexture(atlas);
        // Entry i takes rectangle i: right when every part has one material per sub-mesh. An entry past the
        // last rectangle keeps its UVs.
        for (size_t i = 0; i < entries.size(); ++i) {
            Engine::Mesh& mesh = *entries[i].mesh;
            // Saved before the range check, so there is one copy per entry and the restoring loop
            // can index savedUVs by entry.
            savedUVs.push_back(mesh.uv);
            if (i >= rects.size())
                continue;
            const Engine::Rect& rect = rects[i];
            // Maps the mesh's own 0 to 1 range into its rectangle: with x 0.5, y 0, width 0.5 and
            // height 0.5, the UV (1, 1) becomes (1, 0.5).
            for (Engine::Vector2& uv : mesh.uv)
                uv = {uv.x * rect.width + rect.x, uv.y * rect.height + rect.y};
        }
    }

    // The old renderer has to go before the new one is added, or the root would carry both.
    if (auto* old = skeleton->GetComponent<Engine::SkinnedMeshRenderer>())
        Engine::Object::DestroyImmediate(old);
    auto* renderer = skeleton->AddComponent<Engine::SkinnedMeshRenderer>();
    renderer->sharedMesh = std::make_shared<Engine::Mesh>();
    // Has to run while the moved UVs are still in the meshes, since the merged mesh takes them
    // from there.
    Engine::CombineMeshes(*renderer->sharedMesh, entries, combine);
    renderer->bones = std::move(bones);
    renderer->boneNames = std::move(boneNames);

    if (combine) {
        renderer->SetMaterial(merged);
        // The same mesh may stand in several entries: restored last to first, it ends with its own UVs.
        for (size_t i = entries.size(); i-- > 0;) entries[i].mesh->uv = savedUVs[i];
    } else {
        renderer->materials() = materials;
    }
}

}  // namespace GameDll
