/*
 * Builds the banner as one named group on the screen layer, holding a plate with a label inserted
 * after it. The returned handle is that group, so a caller deals with a single object.
 */
#include "attract/demo_banner.h"

#include "app/app.h"
#include "attract/attract_mode.h"
#include "screens/ui_label.h"

namespace attract {

engine::DisplayPtr newDemoBanner(app::App& app) {
    engine::Engine& engine = app.engine;
    auto banner = engine.newGroup(&engine.screen());
    banner->name = DEMO_BANNER_NAME;
    auto plate = engine.newRect(banner.get(), DEMO_BANNER_WIDTH, DEMO_BANNER_HEIGHT, 6);
    plate->x = DEMO_BANNER_CENTRE.x;
    plate->y = DEMO_BANNER_CENTRE.y;
    plate->fill = {30, 24, 10, 170};
    plate->stroke = {255, 217, 0, 200};
    plate->strokeWidth = 1;
    screens::LabelOptions text;
    // The plate is placed by its centre, the label by its top left corner: 240 - 32 = 208 and 13 -
    // 10 = 3.
    text.bounds =
        engine::Rect{DEMO_BANNER_CENTRE.x - DEMO_BANNER_WIDTH / 2,
                     DEMO_BANNER_CENTRE.y - DEMO_BANNER_HEIGHT / 2, DEMO_BANNER_WIDTH, DEMO_BANNER_HEIGHT};
    text.text = DEMO_BANNER_TEXT;
    text.font = "Georgia-Bold";
    text.size = 13;
    text.textColor = {255, 217, 0, 255};
    text.emboss = true;
    banner->insert(screens::newLabel(engine, text));
    return banner;
}

}  // namespace attract
