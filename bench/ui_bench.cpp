// The interface model's per-frame costs on a screen of realistic size: the renderer's draw list,
// one pointer hit test (what every tap does twice), and parsing a money label's rich text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTree.h"

namespace {

// `rows` rows of a popup list, each an image button with a label: 2 draw items per row plus the
// panel.
void BuildScreen(int rows) {
    Runtime::Get().ResetForTests();
    GameObject* root = UiFactory::Canvas("Canvas");
    auto* panel = UiFactory::Image(root, "MapSourcePopup");
    UiFactory::Place(panel, {0, 0}, {1, 1}, {0, 0}, {-200, -100});
    for (int i = 0; i < rows; ++i) {
        Button* b = UiFactory::Button(panel->gameObject(), "item_" + std::to_string(i), "Logs 12 <sprite=0>");
        UiFactory::Place(b, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10.0f + 30.0f * i}, {-40, 28});
    }
}

void BM_DrawList(benchmark::State& state) {
    BuildScreen(static_cast<int>(state.range(0)));
    size_t items = 0;
    for (auto _ : state) {
        auto list = UiTree::DrawList();
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(items);
    Runtime::Get().ResetForTests();
}
BENCHMARK(BM_DrawList)->Arg(10)->Arg(30)->Arg(100);

void BM_HitTest(benchmark::State& state) {
    BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto t = UiInput::Resolve(Vector2(960, 540));
        benchmark::DoNotOptimize(t.press);
    }
    Runtime::Get().ResetForTests();
}
BENCHMARK(BM_HitTest)->Arg(10)->Arg(30)->Arg(100);

void BM_ParseMoneyLabel(benchmark::State& state) {
    const std::string text = "<color=#2ECC71>12,500</color> <sprite=\"coin\" index=0>";
    for (auto _ : state) {
        auto runs = RichText::Parse(text);
        benchmark::DoNotOptimize(runs.data());
    }
}
BENCHMARK(BM_ParseMoneyLabel);

}  // namespace
