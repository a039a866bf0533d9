// Mesh builds of rich text: a long chat message with emoji and links every few words, a hostile one of runs
// of unclosed "[-1#", and the heap allocations of rebuilding an unchanged text. The build should take time
// linear in the text's length, and a rebuild of an unchanged text should allocate the same few times
// whatever its length (the output text and the link records are new each build; the scratch is reused).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../space/AllocationCounter.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "uikit/RichText.h"

namespace {

constexpr const char* kAtlas =
    "id\tkey\tname\tx\ty\tsize\n"
    "1\t[smile]\t-\t0\t0\t0.125\n"
    "2\t[ok]\t-\t0.125\t0\t0.125\n";

std::string ChatMessage(int64_t words) {
    std::string text;
    for (int64_t i = 0; i < words; ++i) {
        switch (i % 6) {
            case 2:
                text += "[smile] ";
                break;
            case 4:
                text += "[-" + std::to_string(i + 1) + "#item" + std::to_string(i) + "] ";
                break;
            default:
                text += "word ";
        }
    }
    return text;
}

std::string HostileMessage(int64_t runs) {
    std::string text;
    for (int64_t i = 0; i < runs; ++i) text += "[-1#";
    return text;
}

struct Fixture {
    Fixture() {
        Engine::Debug::SetEnabled(false);
        Engine::GameObject* object = Engine::GameObject::Create("chat");
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta({600, 100000});
        widget = object->AddComponent<UiKit::EmojiAndHyperlinkText>();
        widget->font = Engine::Text::NamedFont("Fixed");
        widget->fontSize = 20;
        widget->EmojiAssets = std::make_shared<Engine::TextAsset>("atlas", kAtlas);
    }
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    UiKit::EmojiAndHyperlinkText* widget = nullptr;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void Build(benchmark::State& state, const std::string& text) {
    UiKit::EmojiAndHyperlinkText* widget = Shared().widget;
    widget->SetText(text);
    widget->Rebuild();
    const std::uint64_t before = SpaceBench::AllocationCount();
    for (auto _ : state) {
        widget->Rebuild();
        benchmark::DoNotOptimize(widget->mesh().currentVertCount());
    }
    state.counters["allocs_per_rebuild"] =
        static_cast<double>(SpaceBench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetComplexityN(static_cast<int64_t>(text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ChatMessageMesh(benchmark::State& state) {
    Build(state, ChatMessage(state.range(0)));
}
BENCHMARK(BM_ChatMessageMesh)->RangeMultiplier(4)->Range(64, 4096)->Complexity(benchmark::oN);

void BM_HostileMessageMesh(benchmark::State& state) {
    Build(state, HostileMessage(state.range(0)));
}
BENCHMARK(BM_HostileMessageMesh)->RangeMultiplier(4)->Range(64, 4096)->Complexity(benchmark::oN);

}  // namespace
