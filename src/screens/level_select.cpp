/*
 * Lays out every level of the chosen pack at once, as pages side by side in one group, and turns a
 * page by sliding that group. newLevelSelect reads app.game.tmplevelpack, so the pack must be set
 * before the scene is built. LevelSelectState links the parts: through it the handlers find the
 * pack, the shown page, the page buttons and the exit. A click on an unlocked card runs pickLevel,
 * which stores the level, leaves the chooser and asks the preloader for the level scene;
 * enterLevel does the same with no chooser to leave.
 */
#include "screens/level_select.h"

#include <memory>
#include <string>

#include "app/app.h"
#include "app/progress.h"
#include "app/second_player.h"
#include "scoring/star_scale.h"
#include "screens/chooser_exit.h"
#include "screens/click_action.h"
#include "screens/join_banner.h"
#include "screens/preloader.h"
#include "screens/scenes.h"
#include "screens/ui_button.h"
#include "screens/ui_label.h"

namespace screens {

namespace {

constexpr engine::Color LEVEL_NUMBER_COLOR{255, 212, 0, 255};

/// The chooser's own state while it is shown. Buttons are held weakly: the group owns them.
struct LevelSelectState {
    int pack = 1;
    int numLevels = 0;
    int pageStart = 1;  ///< number of the first level on the shown page
    std::shared_ptr<ChooserExit> exit;
    std::weak_ptr<engine::Group> pageGroup;
    std::weak_ptr<Button> previous;
    std::weak_ptr<Button> next;
};

void backToPackSelect(app::App& app) {
    app.engine.scenes().gotoScene(SCENE_LEVEL_PACK_SELECT, engine::SceneEffect::SlideFromLeft);
}

// With 30 levels, page start 1 hides Previous and shows Next (13 <= 30), while page start 25 hides
// Next (37 > 30). A pack of exactly 12 levels gets neither button, since 13 <= 12 fails.
void updatePageButtons(LevelSelectState& s) {
    showButton(s.previous, s.pageStart > LEVELS_PER_PAGE);
    showButton(s.next, s.pageStart + LEVELS_PER_PAGE <= s.numLevels);
}

/// Moves to the neighbouring page (`direction` +1 next, −1 previous). Both page buttons stay
/// disabled while the page group slides; its end enables the visible ones again.
void turnPage(app::App& app, const std::shared_ptr<LevelSelectState>& s, int direction) {
    auto pages = s->pageGroup.lock();
    if (!pages) return;
    // The direction is not checked against the range here: updatePageButtons shows a page button
    // just where there is a page to go to, and that keeps pageStart between 1 and numLevels.
    s->pageStart += direction * LEVELS_PER_PAGE;
    updatePageButtons(*s);
    // Must follow updatePageButtons, which enables the buttons it shows; the other way round a
    // second click could turn the page during the slide.
    for (const auto* b : {&s->previous, &s->next})
        if (auto button = b->lock()) button->disable = true;
    engine::TweenTo to;
    // An absolute target worked out from the page, so slides do not add up rounding errors:
    // pageStart 1 gives 0, 13 gives -480 and 25 gives -960.
    to.x = -static_cast<float>((s->pageStart - 1) / LEVELS_PER_PAGE) * LEVEL_PAGE_DISTANCE;
    engine::TweenOptions options;
    options.timeMs = LEVEL_PAGE_SLIDE_MS;
    // Held weakly so that a slide still running does not keep the state alive; if the chooser has
    // gone by then, the end of the slide does nothing.
    std::weak_ptr<LevelSelectState> weak = s;
    options.onComplete = [weak] {
        if (auto state = weak.lock()) updatePageButtons(*state);
    };
    app.engine.tweenTo(pages, to, options);
}

// Drops a custom level picked earlier, then writes pack and level both to app.game, for this run,
// and to the saved fields.
void saveCurrentLevel(app::App& app, int pack, int level) {
    app.game.customLevel.reset();
    app.game.curlevelpack = pack;
    app.game.curlevel = level;
    app::saveDbField(app, app::DB_CUR_LEVEL_PACK_KEY, pack);
    app::saveDbField(app, app::DB_CUR_LEVEL_KEY, level);
}

// Saves before it asks for the scene change, so the choice is in place when the level scene is
// requested.
void pickLevel(app::App& app, LevelSelectState& s, int level) {
    saveCurrentLevel(app, s.pack, level);
    if (leaveChooser(app.engine, *s.exit))
        preloader::changeScene(app.engine, SCENE_LEVEL, engine::SceneEffect::SlideFromRight);
}

std::shared_ptr<Button> addButton(app::App& app, engine::Group& group, const char* image, const char* over,
                                  float w, engine::Point at, ButtonEventCallback onEvent) {
    ButtonOptions o;
    o.defaultImage = image;
    o.over = over;
    o.width = w;
    o.height = 40;
    o.x = at.x;
    o.y = at.y;
    o.onEvent = std::move(onEvent);
    auto button = newButton(app.engine, o);
    group.insert(button);
    return button;
}

/// At the top right, beside the page buttons: a partner driven by the automatic player for a solo
/// player, through player 2's own actions. Shown while one plays; pressed, it seats the computer.
void addPlayWithComputer(app::App& app, engine::Group& group) {
    ButtonOptions o;
    o.defaultImage = "PopupButton.png";
    o.over = "PopupButtonOver.png";
    o.width = 120;
    o.height = 22;
    o.x = 414;
    o.y = 20;
    o.text = PLAY_WITH_COMPUTER_TEXT;
    o.font = "Georgia-Bold";
    o.size = 9;
    o.textColor = {255, 217, 0, 255};
    o.emboss = true;
    o.offset = -1;
    // The handler needs the button, which does not exist until newButton has taken the options. It
    // therefore captures this shared holder, which is filled afterwards; the pointer inside is
    // weak so that the button does not own itself through its own handler.
    auto button = std::make_shared<std::weak_ptr<Button>>();
    o.onEvent = clickThen(app, [&app, button] {
        app::seatSecondPlayer(app.players, {false, app::COMPUTER_PARTNER_PAD});
        if (auto b = button->lock()) b->isVisible = false;
    });
    auto made = newButton(app.engine, o);
    made->name = PLAY_WITH_COMPUTER_NAME;
    made->isVisible = app.players.size() == 1;
    *button = made;
    group.insert(made);
}

/// One level's card with its cell's top-left corner at (left, top).
void addLevelCell(app::App& app, engine::Group& pages, const std::shared_ptr<LevelSelectState>& s, int level,
                  float left, float top, float h) {
    engine::Engine& engine = app.engine;
    const int pack = s->pack;
    // Levels count from 1 and open in order: with 5 unlocked, level 5 is open and level 6 is
    // locked.
    const bool locked = level > app.game.numLevelsUnlocked[pack];
    // The cell is given by its corner but pictures and buttons are placed by their centres: left
    // 26 and top 40 with h 83 give (74.5, 81.5).
    const float frameX = left + LEVEL_CELL_WIDTH / 2, frameY = top + h / 2;

    // Pack 1, level 3 shows "pack_1_level_3_preview.jpg"; an unlocked level needs an image of that
    // name.
    const std::string preview =
        locked ? std::string("LevelsLock.png")
               : "pack_" + std::to_string(pack) + "_level_" + std::to_string(level) + "_preview.jpg";
    auto picture = engine.newImage(&pages, preview, LEVEL_PREVIEW_WIDTH, LEVEL_PREVIEW_HEIGHT);
    picture->x = frameX + 1;
    picture->y = frameY - 3;

    ButtonOptions frame;
    frame.defaultImage = "LevelsFrame.png";
    frame.over = "LevelsFrameOver.png";
    frame.width = LEVEL_CELL_WIDTH;
    frame.height = h;
    frame.x = frameX;
    frame.y = frameY;
    frame.id = level;
    // A locked card swallows its touches: no click, no action, nothing underneath reacts.
    frame.disable = locked;
    std::weak_ptr<LevelSelectState> weak = s;
    frame.onEvent = clickThen(app, [&app, weak, level] {
        if (auto state = weak.lock()) pickLevel(app, *state, level);
    });
    auto card = newButton(app.engine, frame);
    card->startsKeyFocus = level == 1;
    pages.insert(card);
    // A locked card ends here, with neither number nor star bar.
    if (locked) return;

    LabelOptions number;
    number.bounds = engine::Rect{frameX - 8, frameY - 12, 20, 15};
    number.text = level;
    number.font = "Helvetica-Bold";
    number.size = 26;
    number.textColor = LEVEL_NUMBER_COLOR;
    number.emboss = true;
    number.embossShadowAlpha = 135;
    pages.insert(newLabel(app.engine, number));

    auto stars = scoring::newStarScale(app, app.scores[pack][level] / app::MAX_LEVEL_SCORE);
    stars->x = frameX;
    // The bar's top edge lies 18 pixels above the cell's bottom: top 40 and h 83 put it at 105,
    // and half the bar's height is added for the centre.
    stars->y = top + h - 18 + scoring::STAR_SCALE_HEIGHT / 2;
    pages.insert(stars);
}

}  // namespace

engine::GroupPtr newLevelSelect(app::App& app) {
    engine::Engine& engine = app.engine;
    auto group = engine.newGroup();
    auto s = std::make_shared<LevelSelectState>();
    s->pack = app.game.tmplevelpack;
    s->numLevels = app.game.numlevels[s->pack];

    auto background = engine.newImage(group.get(), "LevelsBackground.jpg", 480, 320);
    background->x = 240;
    background->y = 160;

    // The state holds the exit; the listeners hold the exit, not the state, so nothing keeps the state
    // alive after the chooser is gone but its own buttons.
    s->exit = openChooserExit(
        engine, [&app] { backToPackSelect(app); },
        [&app](const engine::KeyEvent& e) { joinFromChooser(app, e); });
    std::weak_ptr<LevelSelectState> weak = s;

    // This handler holds the state strongly, and that keeps it alive once this function returns;
    // the page buttons and cards hold it weakly and rely on this one.
    addChooserBackButton(app.engine, *group, clickThen(app, [&app, s] {
                             if (leaveChooser(app.engine, *s->exit)) backToPackSelect(app);
                         }));
    s->previous = addButton(app, *group, "LevelsLeftButton.png", "LevelsLeftButtonOver.png", 60, {180, 20},
                            clickThen(app, [&app, weak] {
                                if (auto state = weak.lock()) turnPage(app, state, -1);
                            }));
    s->next = addButton(app, *group, "LevelsRightButton.png", "LevelsRightButtonOver.png", 60, {300, 20},
                        clickThen(app, [&app, weak] {
                            if (auto state = weak.lock()) turnPage(app, state, +1);
                        }));

    addPlayWithComputer(app, *group);

    auto pages = engine.newGroup(group.get());
    s->pageGroup = pages;
    // Three rows must fit under the top edge of the grid: 40 + 3 * 70 + 2 * 7 = 264 stays above
    // the 48-pixel banner strip, which starts at 272, and 40 + 3 * 83 + 2 * 7 = 303 fits the full
    // height of 320.
    const float h = app.SHOW_ADS ? LEVEL_CELL_HEIGHT_ADS : LEVEL_CELL_HEIGHT;
    float pageLeft = LEVEL_PAGE_LEFT_MARGIN, left = pageLeft, top = LEVEL_GRID_TOP;
    int column = 1, row = 1;
    // Fills row by row, then page by page. After level 12 both column and row overflow, so level
    // 13 starts at left 506 (26 + 480) and top 40, one content width to the right of level 1.
    for (int level = 1; level <= s->numLevels; ++level) {
        addLevelCell(app, *pages, s, level, left, top, h);
        left += LEVEL_CELL_WIDTH + LEVEL_COLUMN_GAP;
        if (++column > LEVEL_GRID_COLUMNS) {
            column = 1;
            left = pageLeft;
            top += h + LEVEL_ROW_GAP;
            if (++row > LEVEL_GRID_ROWS) {
                row = 1;
                pageLeft += LEVEL_PAGE_DISTANCE;
                left = pageLeft;
                top = LEVEL_GRID_TOP;
            }
        }
    }
    // Sets the buttons for page 1: Previous is hidden, and Next shows if there are more than 12
    // levels.
    updatePageButtons(*s);
    return group;
}

void enterLevel(app::App& app, int pack, int level) {
    saveCurrentLevel(app, pack, level);
    preloader::changeScene(app.engine, SCENE_LEVEL, engine::SceneEffect::SlideFromRight);
}

}  // namespace screens
