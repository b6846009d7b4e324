/*
 * Makes four black rectangles on the screen layer and fits them to the current margins, once when
 * they are added and again after each window resize. The caller keeps the returned LetterboxBars
 * and hands it back for removal, while the resize listener holds the bars only weakly.
 */
#include "screens/letterbox_bars.h"

#include "engine/engine.h"

namespace screens {

namespace {

std::shared_ptr<engine::RectShape> blackBar(engine::Engine& engine) {
    // Starts without area; it covers nothing until fit has run.
    auto bar = engine.newRect(&engine.screen(), 0, 0);
    // Puts the origin in the top left corner, which the boxes in fit rely on: a top margin of 20
    // gives y = -20 and height 20, ending exactly at the content's edge.
    bar->anchorX = 0;
    bar->anchorY = 0;
    bar->fill = {0, 0, 0, 255};
    return bar;
}

/// Sizes the bars to the margins the window has now.
void fit(engine::Engine& engine, const std::array<std::shared_ptr<engine::RectShape>, 4>& bars) {
    const engine::Letterbox m = engine.letterbox();
    const float w = engine::CONTENT_WIDTH, h = engine::CONTENT_HEIGHT;
    const engine::Rect boxes[] = {
        {0, -m.top, w, m.top}, {0, h, w, m.bottom}, {-m.left, 0, m.left, h}, {w, 0, m.right, h}};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        bars[i]->x = boxes[i].x;
        bars[i]->y = boxes[i].y;
        bars[i]->w = boxes[i].width;
        bars[i]->h = boxes[i].height;
    }
}

}  // namespace

LetterboxBars addLetterboxBars(engine::Engine& engine) {
    const std::array<std::shared_ptr<engine::RectShape>, 4> made{blackBar(engine), blackBar(engine),
                                                                 blackBar(engine), blackBar(engine)};
    fit(engine, made);
    LetterboxBars bars;
    for (std::size_t i = 0; i < made.size(); ++i) bars.bars[i] = made[i];
    bars.engine = &engine;
    // Weak copies, so the listener does not keep removed bars alive.
    std::array<std::weak_ptr<engine::RectShape>, 4> weak;
    for (std::size_t i = 0; i < made.size(); ++i) weak[i] = made[i];
    // After a live resize the margins change; the bars follow, above whatever the scene shows there.
    bars.windowListener = engine.input().addWindowListener([&engine, weak](const engine::WindowEvent& e) {
        if (e.change != engine::WindowChange::Resized) return;
        std::array<std::shared_ptr<engine::RectShape>, 4> live;
        for (std::size_t i = 0; i < weak.size(); ++i) {
            live[i] = weak[i].lock();
            // If even one bar has gone, none is resized.
            if (!live[i] || live[i]->isRemoved()) return;
        }
        fit(engine, live);
    });
    return bars;
}

void removeLetterboxBars(LetterboxBars& bars) {
    for (auto& bar : bars.bars) {
        if (bar) bar->removeSelf();
        // Together with the zeroed listener id below, this leaves a second call nothing to do.
        bar.reset();
    }
    if (bars.engine && bars.windowListener) bars.engine->input().removeWindowListener(bars.windowListener);
    bars.windowListener = 0;
}

}  // namespace screens
