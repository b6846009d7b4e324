#include "screens/letterbox_bars.h"

#include "engine/engine.h"

namespace screens {

namespace {

engine::DisplayPtr blackBar(engine::Engine& engine, engine::Rect box) {
    auto bar = engine.newRect(&engine.screen(), box.width, box.height);
    bar->anchorX = 0;
    bar->anchorY = 0;
    bar->x = box.x;
    bar->y = box.y;
    bar->fill = {0, 0, 0, 255};
    return bar;
}

}  // namespace

LetterboxBars addLetterboxBars(engine::Engine& engine) {
    const engine::Letterbox m = engine.letterbox();
    const float w = engine::CONTENT_WIDTH, h = engine::CONTENT_HEIGHT;
    LetterboxBars bars;
    bars.bars = {blackBar(engine, {0, -m.top, w, m.top}), blackBar(engine, {0, h, w, m.bottom}),
                 blackBar(engine, {-m.left, 0, m.left, h}), blackBar(engine, {w, 0, m.right, h})};
    return bars;
}

void removeLetterboxBars(LetterboxBars& bars) {
    for (auto& bar : bars.bars) {
        if (bar) bar->removeSelf();
        bar.reset();
    }
}

}  // namespace screens
