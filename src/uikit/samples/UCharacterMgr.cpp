/*
 * Creates characters under rising indices, updates them, and holds the one application object that
 * owns their manager. The returned pointers are not owning: the map keeps the characters until
 * Reset destroys the application.
 */
#include "uikit/samples/UCharacterMgr.h"

namespace UiKit {

UCharacterController* UCharacterMgr::Generatecharacter(const std::string& skeleton, const std::string& weapon,
                                                       const std::string& head, const std::string& chest,
                                                       const std::string& hand, const std::string& feet,
                                                       bool combine) {
    // The character keeps a reference to skinnedMgr, which is declared before the map in the class
    // and so is destroyed after the characters.
    auto made = std::make_unique<UCharacterController>(characterIndex, skeleton, weapon, head, chest, hand,
                                                       feet, combine, skinnedMgr);
    UCharacterController* character = made.get();
    characterDic[characterIndex] = std::move(made);
    ++characterIndex;
    return character;
}

void UCharacterMgr::Update() {
    for (auto& [index, character] : characterDic) character->Update();
}

namespace {
std::unique_ptr<ChangeClothApp>& App() {
    static std::unique_ptr<ChangeClothApp> app;
    return app;
}
}  // namespace

ChangeClothApp& ChangeClothApp::Game() {
    // After a Reset this makes a fresh application, whose indices start again at 0.
    if (App() == nullptr)
        App() = std::make_unique<ChangeClothApp>();
    return *App();
}

void ChangeClothApp::Reset() {
    App().reset();
}

}  // namespace UiKit
