/*
 * Stands in for a real render object by storing what it is told, so that a battle can run without
 * graphics and be inspected afterwards. Install puts a factory into RenderObjectMaker, and the
 * recorders it makes share nothing but the journal setting. The calls defined here update their
 * fields first and then, with the journal on, add one line; the setters written inline in the
 * header leave no line. Effects that stay attached are tracked by handle from attaching to
 * release.
 */
#include "battle/units/RecordingRenderObject.h"

#include <algorithm>

#include "space/entity/RenderObjectMaker.h"

namespace BattleDll {

namespace {
std::string Flag(bool value) {
    return value ? "true" : "false";
}

// Writes the raw integer components, so a point reads like "1000,0,2500".
std::string Point(const VInt3& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}
}  // namespace

void RecordingRenderObject::Install(bool journal) {
    // The switch is captured by value because the factory runs long after Install has returned. A
    // later Install changes only recorders made from then on.
    RenderObjectMaker::Set([journal](std::int32_t resType, emEntityType type) {
        auto made = std::make_unique<RecordingRenderObject>(resType, type);
        made->SetJournal(journal);
        return made;
    });
}

void RecordingRenderObject::Uninstall() {
    RenderObjectMaker::Set(nullptr);
}

// Appends without looking at the switch. The callers test it first, which also saves building the
// text while the journal is off.
void RecordingRenderObject::Write(std::string line) {
    m_Journal.push_back(std::move(line));
}

void RecordingRenderObject::SetId(std::int32_t id) {
    m_Id = id;
    if (m_JournalOn)
        Write("id " + std::to_string(id));
}

// The full path flag is not kept in a field; it shows only in the journal, as a closing " full".
void RecordingRenderObject::SetResName(const std::string& abName, const std::string& assetName,
                                       bool fullPath) {
    m_ABName = abName;
    m_AssetName = assetName;
    if (m_JournalOn)
        Write("res " + abName + " " + assetName + (fullPath ? " full" : ""));
}

bool RecordingRenderObject::CreateObject() {
    m_Created = true;
    if (m_JournalOn)
        Write("create");
    return true;
}

// The call runs before this method returns, so the "loadedCall" line stands ahead of any lines the
// call itself causes. After Destroy the line is still written but the call is dropped, as is an
// empty one.
void RecordingRenderObject::AddLoadedCall(std::function<void()> call) {
    if (m_JournalOn)
        Write("loadedCall");
    if (call && !m_Destroyed)
        call();
}

// Only the flag changes: the recorded values stay readable, and later setters still record.
void RecordingRenderObject::Destroy() {
    m_Destroyed = true;
    if (m_JournalOn)
        Write("destroy");
}

void RecordingRenderObject::SetActive(bool active) {
    m_Active = active;
    if (m_JournalOn)
        Write("active " + Flag(active));
}

void RecordingRenderObject::SetHpValue(std::int64_t hp, std::int64_t maxHp) {
    m_Hp = hp;
    m_MaxHp = maxHp;
    if (m_JournalOn)
        Write("hp " + std::to_string(hp) + "/" + std::to_string(maxHp));
}

void RecordingRenderObject::SetExp(std::int64_t exp, std::int64_t need) {
    m_Exp = exp;
    m_ExpNeed = need;
    if (m_JournalOn)
        Write("exp " + std::to_string(exp) + "/" + std::to_string(need));
}

void RecordingRenderObject::SetLevel(std::int64_t level) {
    m_Level = level;
    if (m_JournalOn)
        Write("level " + std::to_string(level));
}

void RecordingRenderObject::SetShowHud(bool show) {
    m_ShowHud = show;
    if (m_JournalOn)
        Write("hud " + Flag(show));
}

// Both names are copied into strings, since a view may not outlive the caller's text. A full line
// reads "anim run then idle fade 100 trigger".
void RecordingRenderObject::PlayAnimation(std::string_view name, std::string_view endAni, std::int32_t fadeMs,
                                          bool useTrigger) {
    m_Animation.assign(name);
    m_EndAnimation.assign(endAni);
    m_FadeMs = fadeMs;
    m_UseTrigger = useTrigger;
    if (!m_JournalOn)
        return;
    // The usual form (no end state, the standard fade, no trigger) keeps its short line.
    std::string line = "anim " + m_Animation;
    if (!endAni.empty())
        line += " then " + m_EndAnimation;
    if (fadeMs != 300)
        line += " fade " + std::to_string(fadeMs);
    if (useTrigger)
        line += " trigger";
    Write(std::move(line));
}

void RecordingRenderObject::SetAnimationSpeed(std::int32_t speedPerMille) {
    m_AnimationSpeed = speedPerMille;
    if (m_JournalOn)
        Write("animSpeed " + std::to_string(speedPerMille));
}

void RecordingRenderObject::SetMoveSpeed(std::int32_t speed) {
    m_MoveSpeed = speed;
    if (m_JournalOn)
        Write("moveSpeed " + std::to_string(speed));
}

void RecordingRenderObject::SetMoveType(std::int32_t moveType) {
    m_MoveType = moveType;
    if (m_JournalOn)
        Write("moveType " + std::to_string(moveType));
}

void RecordingRenderObject::SetRenderSelfPosition(bool self) {
    m_SelfPosition = self;
    if (m_JournalOn)
        Write("selfPosition " + Flag(self));
}

void RecordingRenderObject::SetAngularSpeed(std::int32_t speed) {
    m_AngularSpeed = speed;
    if (m_JournalOn)
        Write("angularSpeed " + std::to_string(speed));
}

void RecordingRenderObject::SetDashTotalTime(std::int32_t ms) {
    m_DashTotalTime = ms;
    if (m_JournalOn)
        Write("dashTime " + std::to_string(ms));
}

void RecordingRenderObject::SetDashStartPosition(const VInt3& position) {
    m_DashStart = position;
    if (m_JournalOn)
        Write("dashStart " + Point(position));
}

void RecordingRenderObject::SetDashTargetPosition(const VInt3& position) {
    m_DashTarget = position;
    if (m_JournalOn)
        Write("dashTarget " + Point(position));
}

// Only the number of starts is kept. The dash fields hold the latest values given, which may have
// changed since an earlier start.
void RecordingRenderObject::StartDash() {
    ++m_DashStarts;
    if (m_JournalOn)
        Write("startDash");
}

void RecordingRenderObject::BulletEmit() {
    ++m_BulletEmits;
    if (m_JournalOn)
        Write("emit");
}

void RecordingRenderObject::SetTargetPosition(const VInt3& position) {
    m_TargetPosition = position;
    if (m_JournalOn)
        Write("target " + Point(position));
}

void RecordingRenderObject::SetIsFollow(bool follow) {
    m_IsFollow = follow;
    if (m_JournalOn)
        Write("follow " + Flag(follow));
}

// The defender is stored as a bare pointer that this class does not own. Its name is read here,
// while the call is running; the stored pointer serves to tell which object was hit.
void RecordingRenderObject::BulletBoom(IRenderObject* defender) {
    m_Booms.push_back(defender);
    if (m_JournalOn)
        Write(defender != nullptr ? "boom on " + defender->GetName() : "boom");
}

// Shown once with no handle, so there is nothing to release. The " at " part tells this line from
// that of PlayEffect.
void RecordingRenderObject::PlayEffectAt(std::int32_t effectId, const VInt3& point) {
    m_PointEffects.emplace_back(effectId, point);
    if (m_JournalOn)
        Write("effect " + std::to_string(effectId) + " at " + Point(point));
}

void RecordingRenderObject::PlayHitEffect(std::int32_t effectId, IRenderObject* defender) {
    m_HitEffects.emplace_back(effectId, defender);
    if (m_JournalOn)
        Write("hitEffect " + std::to_string(effectId) +
              (defender != nullptr ? " on " + defender->GetName() : ""));
}

// Both attach methods draw from one counter that starts at 1, so their handles never collide and
// the first is not 0, which ReleaseEffect and SetEffectEnds take as no effect. The point goes only
// into the journal.
std::int32_t RecordingRenderObject::AttachEffectAt(std::int32_t effectId, const VInt3& point) {
    const std::int32_t handle = m_NextHandle++;
    m_AttachedEffects.emplace_back(handle, effectId);
    if (m_JournalOn)
        Write("attach " + std::to_string(effectId) + " at " + Point(point));
    return handle;
}

void RecordingRenderObject::PlayEffect(std::int32_t effectId) {
    m_PlayedEffects.push_back(effectId);
    if (m_JournalOn)
        Write("effect " + std::to_string(effectId));
}

// The kind is written as its enum number: kind 1, amount 250 and size 2 give "number 1 250 x2".
void RecordingRenderObject::ShowNumber(NumberKind kind, std::int64_t amount, std::int32_t size) {
    m_Numbers.emplace_back(kind, amount, size);
    if (m_JournalOn)
        Write("number " + std::to_string(static_cast<std::int32_t>(kind)) + " " + std::to_string(amount) +
              " x" + std::to_string(size));
}

// Whether the effect sits at the head or the origin is not stored, only journalled.
std::int32_t RecordingRenderObject::AttachEffect(std::int32_t effectId, bool atHeadPoint) {
    const std::int32_t handle = m_NextHandle++;
    m_AttachedEffects.emplace_back(handle, effectId);
    if (m_JournalOn)
        Write("attach " + std::to_string(effectId) + (atHeadPoint ? " head" : " origin"));
    return handle;
}

void RecordingRenderObject::ReleaseEffect(std::int32_t handle) {
    if (handle == 0)
        return;
    // An unknown or already released handle is ignored and leaves no line.
    auto found = std::find_if(m_AttachedEffects.begin(), m_AttachedEffects.end(),
                              [handle](const auto& entry) { return entry.first == handle; });
    if (found == m_AttachedEffects.end())
        return;
    // The line names the effect row, not the handle, and must be written before the erase, which
    // invalidates the iterator.
    if (m_JournalOn)
        Write("release " + std::to_string(found->second));
    m_AttachedEffects.erase(found);
    // Ends exist only for effects that were given some; erasing a missing key does nothing.
    m_EffectEnds.erase(handle);
}

void RecordingRenderObject::SetEffectEnds(std::int32_t handle, const VInt3& start, const VInt3& end) {
    if (handle == 0)
        return;
    // A second call for the same handle replaces the earlier pair. The line carries the handle,
    // unlike those of attach and release.
    m_EffectEnds[handle] = {start, end};
    if (m_JournalOn)
        Write("ends " + std::to_string(handle));
}

}  // namespace BattleDll
