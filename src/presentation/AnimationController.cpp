/*
 * Plays a chain of animation nodes by the real-time clock instead of asking the player whether a
 * clip has finished. Deserialize fills the node list and keeps the player's path, Awake turns that
 * path into a player, and Start or PlayAnim enters a node through StartNode. Update then compares
 * the time since m_CurStartTime with the clip's length and repeats the node, moves to its
 * successor or stops. An m_CurNode of -1 leaves Update idle.
 */
#include "presentation/AnimationController.h"

#include <nlohmann/json.hpp>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace ZEL {

namespace {
/// The fade between two repetitions of a clip that does not loop by itself, seconds.
constexpr float kRepeatFade = 0.3f;
}  // namespace

void AnimationController::PlayAnim(const std::string& name) {
    TM_HOTFIX_SLOT(ZEL::AnimationController, PlayAnim, this, name);
    if (!name.empty())
        StartNode(name);
}

// Nodes without a clip are passed over, so code that gets an index from here may dereference
// m_Clip. When two nodes share a name, the earlier one wins.
int32_t AnimationController::FindNode(const std::string& name) const {
    for (size_t i = 0; i < m_Animations.size(); ++i)
        if (m_Animations[i].m_Clip != nullptr && m_Animations[i].m_NodeName == name)
            return static_cast<int32_t>(i);
    return -1;
}

// Without a player nothing is shown, yet the node's timing and callbacks go on, because Update
// measures only the clip's length.
void AnimationController::CrossFade(const AnimationNode& node, float fade) {
    if (Engine::Animation* player = m_Player.Get())
        player->CrossFade(node.m_Clip->name, fade);
}

void AnimationController::StartNode(const std::string& name) {
    m_CurNode = FindNode(name);
    if (m_CurNode < 0)
        return;
    // Copied: a callback may change the node list.
    const AnimationNode node = m_Animations[static_cast<size_t>(m_CurNode)];
    CrossFade(node, m_FadeLength);
    m_CurStartTime = Engine::Time::realtimeSinceStartup();
    m_CurLoopCount = 0;
    m_PlayState = PlayState::Playing;
    // Called last, with the node's state complete, so a PlayAnim made inside the callback is not
    // overwritten here.
    if (node.m_OnStartCall)
        node.m_OnStartCall(node.m_NodeName);
}

void AnimationController::Start() {
    if (!m_StartNodeName.empty())
        StartNode(m_StartNodeName);
}

void AnimationController::Update() {
    if (m_CurNode < 0 || static_cast<size_t>(m_CurNode) >= m_Animations.size())
        return;
    const AnimationNode& current = m_Animations[static_cast<size_t>(m_CurNode)];
    const float now = Engine::Time::realtimeSinceStartup();
    if (current.m_Clip == nullptr || now - m_CurStartTime < current.m_Clip->length)
        return;
    // Copied: a callback may change the node list.
    const AnimationNode node = current;
    // With m_LoopCount 2 and a clip of 1.5 seconds, the node restarts at about 1.5 and 3.0 seconds
    // and ends at about 4.5: three plays in all.
    if (node.m_LoopCount != 0 && m_CurLoopCount < node.m_LoopCount) {
        ++m_CurLoopCount;
        m_CurStartTime = now;
        // A looping clip runs on in the player by itself, so only the clock and the counter
        // restart for it.
        if (!node.m_Clip->isLooping)
            CrossFade(node, kRepeatFade);
        if (node.m_OnEndCall)
            node.m_OnEndCall(node.m_NodeName);
        if (node.m_OnStartCall)
            node.m_OnStartCall(node.m_NodeName);
        return;
    }
    if (node.m_OnEndCall)
        node.m_OnEndCall(node.m_NodeName);
    if (FindNode(node.m_NextNode) >= 0) {
        StartNode(node.m_NextNode);
        return;
    }
    m_PlayState = PlayState::Stop;
    m_CurNode = -1;
}

void AnimationController::Deserialize(const nlohmann::json& fields) {
    m_StartNodeName = fields.value("m_StartNodeName", m_StartNodeName);
    m_FadeLength = fields.value("m_FadeLength", m_FadeLength);
    m_PlayerPath = fields.value("m_Player", std::string());
    const auto nodes = fields.find("m_Animations");
    if (nodes == fields.end() || !nodes->is_array())
        return;
    m_Animations.clear();
    for (const nlohmann::json& entry : *nodes) {
        if (!entry.is_object())
            continue;
        AnimationNode node;
        node.m_NodeName = entry.value("m_NodeName", std::string());
        node.m_LoopCount = entry.value("m_LoopCount", 0);
        node.m_NextNode = entry.value("m_NextNode", std::string());
        // A node without a clip object stays in the list, but FindNode never returns it.
        if (const auto clip = entry.find("m_Clip"); clip != entry.end() && clip->is_object()) {
            node.m_Clip = std::make_shared<Engine::AnimationClip>();
            node.m_Clip->name = clip->value("name", std::string());
            node.m_Clip->length = clip->value("length", 0.0f);
            node.m_Clip->isLooping = clip->value("loop", false);
        }
        m_Animations.push_back(std::move(node));
    }
}

void AnimationController::Awake() {
    Engine::Transform* at =
        m_PlayerPath.empty() ? gameObject()->transform() : gameObject()->transform()->Find(m_PlayerPath);
    // A player assigned before Awake is kept, and the path is then not used.
    if (at != nullptr && m_Player.Get() == nullptr)
        m_Player = at->gameObject()->GetComponent<Engine::Animation>();
}

}  // namespace ZEL
