#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace {

/// Moves its object a little every frame, as a render object following the simulation would.
class Mover : public Engine::Component {
public:
    void Update() override { transform()->Translate({0.01f, 0.0f, 0.0f}); }
};

/// Waits a frame in a loop, the common shape of a polling routine.
class Poller : public Engine::Component {
public:
    void Start() override { StartCoroutine(Poll()); }

private:
    static Engine::Routine Poll() {
        while (true) {
            co_await Engine::NextFrame{};
        }
    }
};

void FrameOverObjects(benchmark::State& state) {
    Engine::Runtime runtime(Engine::RuntimeOptions{true, 1.0 / 60.0});
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* object = Engine::GameObject::Create("unit");
        object->AddComponent<Mover>();
        if (i % 10 == 0) {
            object->AddComponent<Poller>();
        }
        if (i % 2 == 1) {
            Engine::GameObject* child = Engine::GameObject::Create("part");
            child->transform()->SetParent(object->transform());
            child->AddComponent<Mover>();
        }
    }
    for (auto _ : state) {
        runtime.Frame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameOverObjects)->Arg(1000);

}  // namespace
