/*
 * Places HP bars and floating numbers on the canvas from world positions, and binds the authored
 * parts of the HUD objects. For PlayerHud and HpText, Deserialize only stores paths and Awake
 * resolves them, so it has to run first. HpBar::Follow and HpText::Step project through a
 * CanvasProjection, which must be aimed before it converts points, or through the Tool functions
 * when there is no canvas or ToolboxPatched is true. Both components leave the update pass when
 * idle; SetFollowing and Play bring them back.
 */
#include "presentation/HudComponents.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/tool/Tool.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraViewport.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SliderTween.h"
#include "presentation/CanvasProjection.h"

namespace ZEL {

namespace {

// A missing key and a value that is not a string both give "", which the Awake methods below take
// as a part that was not authored.
std::string Path(const nlohmann::json& fields, const char* key) {
    const auto found = fields.find(key);
    return found != fields.end() && found->is_string() ? found->get<std::string>() : std::string();
}

/// The component T on the object at a path below `root` ("" is root itself).
template <class T>
T* Part(const Engine::Component& root, const std::string& path) {
    Engine::Transform* at =
        path.empty() ? root.gameObject()->transform() : root.gameObject()->transform()->Find(path);
    return at != nullptr ? at->gameObject()->GetComponent<T>() : nullptr;
}

Engine::Transform* PartTransform(const Engine::Component& root, const std::string& path) {
    return path.empty() ? root.gameObject()->transform() : root.gameObject()->transform()->Find(path);
}

/// One for the bars and one for the numbers: each family sits under its own layer of the canvas, so each
/// keeps finding its reading current.
GameDll::CanvasProjection& BarProjection() {
    static GameDll::CanvasProjection projection;
    return projection;
}
GameDll::CanvasProjection& NumberProjection() {
    static GameDll::CanvasProjection projection;
    return projection;
}

}  // namespace

// The bounds are strict, so a point exactly on the screen edge counts as outside. The depth test
// is needed because a point behind the camera can still have x and y within 0 to 1: (0.5, 0.5, -3)
// is rejected by z alone.
bool HpBar::InView(Engine::Vector3 viewport) {
    return viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f &&
           viewport.z > 0.0f;
}

// A rectangle assigned beforehand is kept; only an empty reference is looked up on the own object.
void HpBar::Awake() {
    if (rectTrans.Get() == nullptr)
        rectTrans = GetComponent<Engine::RectTransform>();
}

// Keeps the bar from showing at its authored place before Follow has computed a position.
void HpBar::Start() {
    if (Engine::RectTransform* rect = rectTrans.Get())
        rect->SetAnchoredPosition(kOutOfView);
}

// Changes the flag and the update registration together. Clearing m_EnableUpdate alone also works,
// but then Update takes the bar out on its next run.
void HpBar::SetFollowing(bool following) {
    m_EnableUpdate = following;
    SetUpdating(following);
}

void HpBar::Update() {
    if (m_EnableUpdate)
        Follow();
    else
        SetUpdating(false);
}

void HpBar::Follow() {
    Engine::RectTransform* rect = rectTrans.Get();
    if (rect == nullptr)
        return;
    // Placed last: ask for what the placement reads while the target and the cameras are read.
    rect->PrefetchPlacement();
    transform()->PrefetchLocalValues();
    // A collider wins over the followed transform, and gives the middle of its top face: a box
    // centred at (2, 1, 5) and reaching up to y = 2 anchors the bar at (2, 2, 5).
    Engine::Vector3 anchor;
    if (const Engine::Collider* collider = target_collider.Get()) {
        const Engine::Bounds bounds = collider->bounds();
        anchor = {bounds.center.x, bounds.max().y, bounds.center.z};
    } else if (const Engine::Transform* followed = target.Get()) {
        anchor = followed->position();
    }
    const Engine::Camera* camera = m_WorldCamera.Get();
    if (camera == nullptr) {
        rect->SetAnchoredPosition(kOutOfView);
        return;
    }
    // The parent is looked up once, and its absence is remembered too, so this lookup does not
    // notice a bar moved under another parent later.
    if (!m_ParentLooked) {
        m_ParentLooked = true;
        Engine::Transform* parent = gameObject()->transform()->parent();
        parentRectTrans =
            parent != nullptr ? parent->gameObject()->GetComponent<Engine::RectTransform>() : nullptr;
    }
    const Engine::RectTransform* canvas = parentRectTrans.Get();
    const Engine::Camera* ui = m_UICamera.Get();
    // Starts hidden, so failing the view test below needs no branch of its own.
    Engine::Vector2 result = kOutOfView;
    if (canvas != nullptr && !GameDll::CanvasProjection::ToolboxPatched()) {
        GameDll::CanvasProjection& projection = BarProjection();
        projection.Aim(*camera, ui, *canvas);
        // Aim comes first so that the reading count compared here belongs to the present cameras
        // and canvas. If the count, anchor and offset all match the last projection bit for bit,
        // its point is reused. Hidden results are stored as well, so a resting bar out of view
        // also skips the work.
        if (m_Projected.readings == projection.Readings() && Engine::SameBits(anchor, m_Projected.anchor) &&
            Engine::SameBits(offsetPos, m_Projected.offset)) {
            result = m_Projected.point;
        } else {
            // Visibility is judged at the anchor without the offset, so the offset alone never
            // hides a bar whose anchor is in view.
            if (InView(projection.WorldToViewport(anchor))) {
                const Engine::Vector3 screen = projection.WorldToScreen(anchor + offsetPos);
                result = projection.ScreenToCanvas({screen.x, screen.y});
            }
            m_Projected = {projection.Readings(), anchor, offsetPos, result};
        }
    } else if (InView(Engine::WorldToViewportPoint(*camera, anchor))) {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(anchor + offsetPos);
        const Engine::Vector2 point{screen.x, screen.y};
        // Without a parent rectangle there is nothing to convert into, and the screen point itself
        // is used.
        result = canvas != nullptr ? GameDll::Tool::ScreenPointToCanvas(canvas, point, ui) : point;
    }
    rect->SetAnchoredPosition(result);
}

void PlayerHud::Deserialize(const nlohmann::json& fields) {
    m_LevelPath = Path(fields, "m_txtLevel");
    m_LevelBgPath = Path(fields, "m_LevelBg");
    m_ExpPath = Path(fields, "m_imgExp");
    m_NamePath = Path(fields, "m_HudName");
    m_TweenPath = Path(fields, "m_HpTweenSlider");
    m_RenderPath = Path(fields, "m_HudRender");
    m_BloodPath = Path(fields, "m_Blood");
    m_BloodImagePath = Path(fields, "m_BloodImage");
}

void PlayerHud::Awake() {
    // An empty path is tested before each lookup because Part would read it as the HUD's own root
    // and could bind a component there in place of a part that was never authored.
    m_txtLevel = m_LevelPath.empty() ? nullptr : Part<Engine::Text>(*this, m_LevelPath);
    m_LevelBg = m_LevelBgPath.empty() ? nullptr : PartTransform(*this, m_LevelBgPath);
    m_imgExp = m_ExpPath.empty() ? nullptr : Part<Engine::Image>(*this, m_ExpPath);
    m_HudName = m_NamePath.empty() ? nullptr : Part<Engine::Text>(*this, m_NamePath);
    m_HpTweenSlider = m_TweenPath.empty() ? nullptr : Part<Engine::SliderTween>(*this, m_TweenPath);
    m_HudRender = m_RenderPath.empty() ? nullptr : Part<Engine::RectTransform>(*this, m_RenderPath);
    m_Blood = m_BloodPath.empty() ? nullptr : Part<Engine::Slider>(*this, m_BloodPath);
    m_BloodImage = m_BloodImagePath.empty() ? nullptr : Part<Engine::Image>(*this, m_BloodImagePath);
    m_HpBar = GetComponent<HpBar>();
}

void PlayerHud::DestroyNow() {
    // Counted before the base call, so code running during the destruction already sees the new
    // value.
    ++s_Losses;
    Component::DestroyNow();
}

void HpText::Deserialize(const nlohmann::json& fields) {
    m_TextPath = Path(fields, "m_Text");
    m_ImagePath = Path(fields, "m_Image");
}

void HpText::Awake() {
    m_Text = m_TextPath.empty() ? nullptr : Part<Engine::Text>(*this, m_TextPath);
    m_Image = m_ImagePath.empty() ? nullptr : Part<Engine::Image>(*this, m_ImagePath);
    m_Trans = GetComponent<Engine::RectTransform>();
}

// Sets no timing, positions, cameras or callback: the caller has to fill these in before the next
// Update, which reads them as they stand.
void HpText::Play() {
    m_State = State::Playing;
    SetUpdating(true);
}

void HpText::Update() {
    Step();
    // A parked number waits out of the update pass until it is played again.
    if (m_State != State::Playing)
        SetUpdating(false);
}

void HpText::Step() {
    if (m_State != State::Playing)
        return;
    Engine::RectTransform* trans = m_Trans.Get();
    if (trans == nullptr)
        return;
    // The rectangle and the transform it places lie elsewhere on the heap: ask for both before the
    // projection, which needs neither, so that their loads overlap it.
    trans->PrefetchPlacement();
    transform()->PrefetchLocalValues();
    // Place and size follow from the elapsed time alone, not from summed frame steps, so skipped
    // frames do not make a number last longer.
    const float t = Engine::Time::realtimeSinceStartup() - m_StartTime;
    const Engine::Camera* world = m_WorldCamera.Get();
    const Engine::Camera* ui = m_UICamera.Get();
    const bool shown = world != nullptr && ui != nullptr;
    Engine::Vector2 anchored;
    if (shown) {
        // Half a second into a two-second flight gives 0.25 of the way. A total of zero or less
        // counts as arrived, which also avoids dividing by zero.
        const float k = m_TweenTimeTotal > 0.0f ? std::clamp(t / m_TweenTimeTotal, 0.0f, 1.0f) : 1.0f;
        const Engine::Vector3 point = m_StartPosition + (m_EndPosition - m_StartPosition) * k;
        const Engine::RectTransform* canvas = m_Parent.Get();
        if (canvas != nullptr && !GameDll::CanvasProjection::ToolboxPatched()) {
            GameDll::CanvasProjection& projection = NumberProjection();
            projection.Aim(*world, ui, *canvas);
            const Engine::Vector3 screen = projection.WorldToScreen(point);
            anchored = projection.ScreenToCanvas({screen.x, screen.y});
        } else {
            anchored = GameDll::Tool::WorldToCanvasPoint(canvas, point, world, ui);
        }
    }
    // Nothing to show through without both cameras, but the number still ends after its time.
    const Engine::Vector3 hidden{0.0f, kNoCameraHeight, 0.0f};
    // The last frame still places the number at its end point before the completion is called.
    if (t >= m_TweenTimeTotal) {
        if (shown)
            trans->SetAnchoredPosition(anchored);
        else
            trans->transform()->SetLocalPosition(hidden);
        // The completion hands the number back to its pool, which parks it.
        const std::function<void(HpText*)> complete = m_OnComplete;
        // Called through a copy, so the callback may replace or clear m_OnComplete while it runs.
        // The number is still used afterwards, so the callback must not delete it.
        if (complete)
            complete(this);
        // Written after the callback, so a Play made inside it would be undone here; replay a
        // number only once Step has returned.
        m_State = State::Cache;
        trans->transform()->SetLocalPosition({0.0f, 1000000.0f, 0.0f});
        return;
    }
    // The first fifth grows the number from nothing to 1.2 times its size, and the rest shrinks it
    // towards m_Size. The shrinking is measured from the start of the whole flight: with size 1
    // and a total of 1 second, the scale is 0.6 at 0.1 s, 1.16 at 0.2 s and 1.08 at 0.6 s.
    const float pop = m_TweenTimeTotal / 5.0f;
    const float peak = 1.2f * m_Size;
    const float scale = t < pop ? peak * std::clamp(t / pop, 0.0f, 1.0f)
                                : peak + (m_Size - peak) * std::clamp(t / m_TweenTimeTotal, 0.0f, 1.0f);
    if (shown)
        trans->SetAnchoredPositionAndScale(anchored, {scale, scale, scale});
    else
        trans->transform()->SetLocalPositionAndScale(hidden, {scale, scale, scale});
}

}  // namespace ZEL
