/*
 * Keeps one process-wide set of frame-time values, built on first use, and answers the static
 * getters from it. BeginFrame is the step that moves frame time, so time() and the deltas hold
 * still within a frame. The real-time getters ask the installed clock on each call and can move
 * between two reads in the same frame.
 */
#include "platform/time/Time.h"

namespace Engine {

SteadyClock::SteadyClock() : m_Start(std::chrono::steady_clock::now()) {}

double SteadyClock::NowSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
}

namespace {
struct TimeState {
    std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
    double frameTime = 0.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double timeScale = 1.0;
    double lastFrameReal = 0.0;
    int64_t frameCount = 0;
    double levelLoadTime = 0.0;
};

TimeState& State() {
    static TimeState state;
    return state;
}
}  // namespace

float Time::time() {
    return static_cast<float>(State().frameTime);
}
float Time::deltaTime() {
    return static_cast<float>(State().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(State().unscaledDeltaTime);
}
float Time::timeScale() {
    return static_cast<float>(State().timeScale);
}
void Time::SetTimeScale(float scale) {
    // NaN fails the comparison as well, so it becomes 0 just as a negative scale does.
    State().timeScale = scale > 0.0f ? scale : 0.0;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(State().clock->NowSeconds());
}
double Time::RealtimeSeconds() {
    return State().clock->NowSeconds();
}
int64_t Time::frameCount() {
    return State().frameCount;
}

float Time::timeSinceLevelLoad() {
    return static_cast<float>(State().frameTime - State().levelLoadTime);
}
void Time::MarkLevelLoaded() {
    State().levelLoadTime = State().frameTime;
}

void Time::SetClock(std::shared_ptr<Clock> clock) {
    auto& state = State();
    state.clock = std::move(clock);
    // Takes the baseline from the new clock; without this the next delta would subtract readings
    // of two clocks with unrelated starts. The clock is read at once, so it must not be null.
    state.lastFrameReal = state.clock->NowSeconds();
}

const Clock& Time::GetClock() {
    return *State().clock;
}

void Time::BeginFrame(double fixedDelta) {
    auto& state = State();
    const double now = state.clock->NowSeconds();
    const double delta = fixedDelta > 0.0 ? fixedDelta : now - state.lastFrameReal;
    // Updated under a fixed step too, so a later switch to real time does not produce one huge
    // delta.
    state.lastFrameReal = now;
    // The first frame only sets the baseline. With a fixed step of 0.02 and a scale of 0.5, the
    // second frame then gives an unscaled delta of 0.02, a delta of 0.01 and a frame time of 0.01.
    if (state.frameCount > 0) {
        state.unscaledDeltaTime = delta;
        state.deltaTime = delta * state.timeScale;
        state.frameTime += state.deltaTime;
    }
    ++state.frameCount;
}

void Time::Reset() {
    State() = TimeState{};
}

}  // namespace Engine
