#pragma once
/// The preview's characters by index, and the one preview application that owns their manager.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "uikit/samples/UCharacterController.h"
#include "uikit/samples/UCombineSkinnedTool.h"

namespace UiKit {

class UCharacterMgr {
public:
    /// A new character with the next index, entered under it.
    UCharacterController* Generatecharacter(const std::string& skeleton, const std::string& weapon,
                                            const std::string& head, const std::string& chest,
                                            const std::string& hand, const std::string& feet, bool combine);
    /// Does nothing: characters stay for the preview's life.
    void Removecharacter(UCharacterController* character) { (void)character; }
    /// Each character's update, in the order of their indices.
    void Update();
    const UCombineSkinnedTool& CombineSkinnedMgr() const { return skinnedMgr; }
    const std::map<int32_t, std::unique_ptr<UCharacterController>>& Characters() const {
        return characterDic;
    }

private:
    UCombineSkinnedTool skinnedMgr;
    int32_t characterIndex = 0;
    std::map<int32_t, std::unique_ptr<UCharacterController>> characterDic;
};

class ChangeClothApp {
public:
    /// The one preview application, made on first use.
    static ChangeClothApp& Game();
    UCharacterMgr& CharacterMgr() { return characterMgr; }
    void Update() { characterMgr.Update(); }
    /// Forgets every character (tests).
    static void Reset();

private:
    UCharacterMgr characterMgr;
};

}  // namespace UiKit
