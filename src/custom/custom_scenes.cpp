/*
 * Builds the scene that lists the player's own levels and ties its buttons to a CustomLibrary.
 * buildRows empties and refills the current page, and runs again after a change to the library or
 * the page. A per-frame listener polls the library, rebuilding the rows when poll reports a change
 * and otherwise only refreshing the text of running proofs. Ways out by button go through leave,
 * which takes the poll listener off the engine before the scene changes. The library outlives each
 * visit to the scene, while the state lasts only as long as the list.
 */
#include "custom/custom_scenes.h"

#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "app/custom_scores.h"
#include "custom/level_editor_hook.h"
#include "scoring/star_scale.h"
#include "screens/chooser_exit.h"
#include "screens/click_action.h"
#include "screens/scenes.h"
#include "screens/ui_button.h"
#include "screens/ui_label.h"

namespace custom {

namespace {

namespace fs = std::filesystem;
using screens::clickThen;

constexpr engine::Color GOLD{255, 217, 0, 255};
constexpr engine::Color WHITE{255, 255, 255, 255};
constexpr engine::Color GREY{150, 150, 150, 255};
/// A broken level's row is drawn at this opacity.
constexpr float BROKEN_ALPHA = 0.55f;
/// Longest status line shown, bytes (cut at a character's start).
constexpr std::size_t STATUS_BYTES = 64;
/// Frames between two readings of a running proof's progress.
constexpr long PROGRESS_FRAMES = 6;
// The last column's x is 44 + 7 * 56 = 436, so eight columns fit the 480 pixel width.
constexpr int COPY_COLUMNS = 8;
/// Centre of a playable row's star bar, content pixels, and the longest name beside it, bytes.
constexpr float STARS_X = 212;
constexpr std::size_t PLAYABLE_NAME_BYTES = 14;
/// The list's own buttons sit in the bottom bar, either side of the page arrows, clear of the
/// background's title in the top-right corner.
constexpr engine::Point NEW_LEVEL_AT{64, 300};
constexpr engine::Point COPY_LEVEL_AT{416, 300};

/// The list while it is shown; what it shows is held weakly (the group owns it), and its buttons
/// hold the state.
struct CustomState {
    std::shared_ptr<CustomLibrary> library;
    // Its `left` flag stops the poll listener and editLevel from acting once the list is being
    // left.
    std::shared_ptr<screens::ChooserExit> exit;
    // Lives in the engine, not in the group, so each way out has to remove it by hand.
    engine::ListenerId pollListener = 0;
    std::weak_ptr<engine::Group> rows;
    // Expired means that no picker is open; openCopyPicker relies on this to avoid stacking two.
    std::weak_ptr<engine::Group> copyPicker;
    // Counted from 0. Handlers may push it out of range, because buildRows clamps it before use.
    int page = 0;
    // Counts only the frames in which poll reported no change.
    long frames = 0;
    /// The status label of each row shown, by entry index, to follow a running proof.
    std::vector<std::pair<std::size_t, std::weak_ptr<screens::Label>>> statusLabels;
};

// Cuts at maxBytes, then steps back over UTF-8 continuation bytes (10xxxxxx) so that no character
// is split. With a limit of 64 and a two-byte character in bytes 63 and 64, the cut moves back to
// 63 and the whole character goes. The dots come on top, so the result can be three bytes longer
// than the limit.
std::string cutLine(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

// The height picks the text size: the 26 pixel row buttons get 11, the 28 pixel buttons of the
// bottom bar 13. The group holds the button; the returned pointer is for further settings such as
// its name or focus.
std::shared_ptr<screens::Button> textButton(app::App& app, engine::Group& group, const std::string& text,
                                            float w, float h, engine::Point at,
                                            std::function<void()> action) {
    screens::ButtonOptions o;
    o.defaultImage = "PopupButton.png";
    o.over = "PopupButtonOver.png";
    o.width = w;
    o.height = h;
    o.x = at.x;
    o.y = at.y;
    o.text = text;
    o.size = h < 28 ? 11 : 13;
    o.onEvent = clickThen(app, std::move(action));
    auto button = screens::newButton(app.engine, o);
    group.insert(button);
    return button;
}

std::shared_ptr<screens::Label> addLabel(app::App& app, engine::Group& group, const std::string& text,
                                         engine::Rect box, float size, engine::Color color,
                                         const char* align = "left") {
    screens::LabelOptions o;
    o.bounds = box;
    o.text = text;
    o.size = size;
    o.textColor = color;
    o.align = align;
    auto label = screens::newLabel(app.engine, o);
    group.insert(label);
    return label;
}

/// What a row says under the level's name.
std::string statusText(const CustomLibrary& library, std::size_t index) {
    // The order of the tests matters: a broken level shows its reason before anything else, and a
    // running proof comes before a stored one, so proving a level again shows its progress.
    const CustomEntry& entry = library.entries()[index];
    if (!entry.choice.desc) return entry.choice.reason;
    if (entry.checking) return "Checking...";
    // The fraction is rounded to whole percent: 0.426 shows as 43%.
    if (const LevelProof* proof = library.proofOf(index))
        return "Proving... " + std::to_string(static_cast<int>(std::lround(100 * proof->progress()))) + "%";
    if (entry.proof) {
        char time[32];
        std::snprintf(time, sizeof time, "%.1f", entry.proof->seconds);
        return std::string("proven, won in ") + time + " s";
    }
    // With no failure on record for this file name, the plain mark is shown.
    const std::string failure = library.proofFailure(entry.choice.file.fileName);
    return failure.empty() ? "not proven" : "not proven: " + failure;
}

// When leaveChooser declines, `then` is dropped and the listener stays. Otherwise the listener
// goes first, so that nothing polls for this list once `then` has changed the scene.
void leave(app::App& app, CustomState& s, std::function<void()> then) {
    if (!screens::leaveChooser(app.engine, *s.exit)) return;
    app.engine.removeEnterFrame(s.pollListener);
    then();
}

void backToPackSelect(app::App& app) {
    app.engine.scenes().gotoScene(screens::SCENE_LEVEL_PACK_SELECT, engine::SceneEffect::SlideFromLeft);
}

/// Plays entry `index`; its "Next Level" goes on with the next playable entry of the list.
void playEntry(app::App& app, const std::weak_ptr<CustomLibrary>& weak, std::size_t index) {
    // This also runs from a finished level's "Next Level", long after the list is gone, so the
    // library is held weakly and the index is checked against the entries as they are now.
    auto library = weak.lock();
    if (!library || index >= library->entries().size()) return;
    const CustomEntry& entry = library->entries()[index];
    std::function<void(app::App&)> startNext;
    // The next index is fixed when this level starts, and the level behind it is looked up when it
    // is played. If nextPlayable gives 4 for entry 2, playing 4 then searches on from 4. With no
    // next entry, startNext stays empty.
    if (const auto next = library->nextPlayable(index)) {
        startNext = [weak, next = *next](app::App& a) { playEntry(a, weak, next); };
    }
    playCustomLevel(app, entry.choice, std::move(startNext));
}

// Declared early because the handlers made in addRow rebuild the rows, and buildRows calls addRow.
void buildRows(app::App& app, const std::shared_ptr<CustomState>& s);

/// Opens the editor on `levelFile`; once it is open the list is left (its listeners go with it). A
/// file the editor refuses leaves the list as it is.
void editLevel(app::App& app, CustomState& s, const fs::path& levelFile) {
    // The editor is opened before leaving, because a refusal must find the list still working.
    // Once it has opened, the scene change is already under way, so leave gets an empty action and
    // only cleans up.
    if (s.exit->left || !openLevelEditor(app, levelFile, s.library->options().childArgs)) return;
    leave(app, s, [] {});
}

void addRow(app::App& app, const std::shared_ptr<CustomState>& s, engine::Group& rows, std::size_t index,
            float top) {
    CustomLibrary& library = *s->library;
    const CustomEntry& entry = library.entries()[index];
    // A row is in one of three states: broken (no description), still being checked, or playable.
    // Only a playable one gets an active Play, stars and the proof buttons, while Edit works in
    // all three.
    const bool broken = !entry.choice.desc;
    const bool playable = !broken && !entry.checking;
    auto row = app.engine.newGroup(&rows);
    row->name = CUSTOM_ROW_NAME;
    // 46 - 4 = 42 pixels high, which leaves a gap of 4 between neighbouring rows.
    auto shade = app.engine.newRect(row.get(), 460, CUSTOM_ROW_HEIGHT - 4, 6);
    shade->fill = {0, 0, 0, 255};
    shade->alpha = 0.45f;
    shade->x = 240;
    shade->y = top + CUSTOM_ROW_HEIGHT / 2;

    // A playable row's name leaves room for its star bar.
    addLabel(app, *row, levels::levelTitle(entry.choice.file.fileName, playable ? PLAYABLE_NAME_BYTES : 40),
             {18, top + 4, 230, 18}, 15, broken ? GREY : GOLD);
    auto status = addLabel(app, *row, cutLine(statusText(library, index), STATUS_BYTES),
                           {18, top + 24, 240, 14}, 10, broken ? GREY : WHITE);
    // Kept with its entry index so that the poll listener can change the text without rebuilding
    // the row.
    s->statusLabels.emplace_back(index, status);

    std::weak_ptr<CustomState> weak = s;
    const float y = top + CUSTOM_ROW_HEIGHT / 2;
    // The handlers hold the state weakly, since the state owns nothing of the row and may be gone.
    // They check the index when clicked, not when the row is built.
    auto play = textButton(app, *row, "Play", 50, 26, {278, y}, [&app, weak, index] {
        auto state = weak.lock();
        if (!state || index >= state->library->entries().size()) return;
        // Taken out of the state before leaving, so that the action depends on the library alone
        // and not on the list's state.
        std::weak_ptr<CustomLibrary> lib = state->library;
        leave(app, *state, [&app, lib, index] { playEntry(app, lib, index); });
    });
    play->disable = !playable;
    if (!playable) play->alpha = 0.4f;
    // Only the first row of the page may take the starting focus: index 0 on page 0, index 5 on
    // page 1. A first row that cannot be played leaves it untaken.
    play->startsKeyFocus = index == static_cast<std::size_t>(s->page * CUSTOM_ROWS_PER_PAGE) && playable;
    textButton(app, *row, "Edit", 50, 26, {332, y}, [&app, weak, index] {
        if (auto state = weak.lock(); state && index < state->library->entries().size())
            editLevel(app, *state, state->library->entries()[index].choice.file.path);
    });
    if (!playable) {
        // A row still being checked stops here too, but at full opacity; only a broken one is
        // faded.
        row->alpha = broken ? BROKEN_ALPHA : 1;
        return;
    }
    // Its best score as the level chooser shows one, beside the mark.
    auto stars = scoring::newStarScale(
        app, app::readCustomLevelBest(app, entry.choice.file.fileName) / app::MAX_LEVEL_SCORE);
    stars->x = STARS_X;
    stars->y = top + 12;
    row->insert(stars);
    // While a proof runs its button stops it.
    const bool proving = library.proofOf(index) != nullptr;
    // `proving` is fixed when the row is built, so the click does what the button's text says. The
    // rebuild afterwards swaps Stop and Prove.
    textButton(app, *row, proving ? "Stop" : "Prove", 50, 26, {386, y}, [&app, weak, index, proving] {
        if (auto state = weak.lock()) {
            if (proving) {
                state->library->cancelProof(index);
            } else {
                state->library->prove(index);
            }
            buildRows(app, state);
        }
    });
    // Watch needs a stored proof to play back, so an unproven level has no such button.
    if (entry.proof) {
        textButton(app, *row, "Watch", 50, 26, {440, y}, [weak, index] {
            if (auto state = weak.lock()) state->library->watch(index);
        });
    }
}

// Can be called at any time: it does nothing once the group is gone, and otherwise starts from an
// empty group, so repeated calls do not pile up rows.
void buildRows(app::App& app, const std::shared_ptr<CustomState>& s) {
    auto rows = s->rows.lock();
    if (!rows) return;
    while (!rows->children().empty()) rows->children().back()->removeSelf();
    // The old labels went with their rows, and their indices may now mean other entries.
    s->statusLabels.clear();
    const auto& entries = s->library->entries();
    // Rounds up: 11 entries at 5 a page give (11 + 4) / 5 = 3 pages. An empty list still counts as
    // one page, which keeps the clamp below valid.
    const int pages =
        std::max(1, static_cast<int>((entries.size() + CUSTOM_ROWS_PER_PAGE - 1) / CUSTOM_ROWS_PER_PAGE));
    // The list may have shrunk since the page was chosen: on page 2 with 11 entries, losing one
    // leaves 2 pages and moves the view to page 1.
    s->page = std::clamp(s->page, 0, pages - 1);
    if (entries.empty()) {
        addLabel(app, *rows, "No levels of your own yet: New Level makes one.", {40, 140, 400, 24}, 14, WHITE,
                 "center");
        return;
    }
    for (int r = 0; r < CUSTOM_ROWS_PER_PAGE; ++r) {
        const std::size_t index = static_cast<std::size_t>(s->page * CUSTOM_ROWS_PER_PAGE + r);
        if (index >= entries.size()) break;
        // The tops are 46, 92, 138, 184 and 230, so the fifth row ends at 276, just above the
        // arrows, which start at 280.
        addRow(app, s, *rows, index, CUSTOM_ROW_TOP + static_cast<float>(r) * CUSTOM_ROW_HEIGHT);
    }
    std::weak_ptr<CustomState> weak = s;
    // Makes the handler for one arrow. It moves the page without a range check, since buildRows
    // clamps it.
    auto turn = [&app, weak](int by) {
        return [&app, weak, by] {
            if (auto state = weak.lock()) {
                state->page += by;
                buildRows(app, state);
            }
        };
    };
    const auto addArrow = [&](const char* image, const char* over, float x, int by) {
        screens::ButtonOptions o;
        o.defaultImage = image;
        o.over = over;
        o.width = 60;
        o.height = 40;
        o.x = x;
        o.y = 300;
        o.onEvent = clickThen(app, turn(by));
        rows->insert(screens::newButton(app.engine, o));
    };
    if (s->page > 0) addArrow("LevelsLeftButton.png", "LevelsLeftButtonOver.png", 180, -1);
    if (s->page + 1 < pages) addArrow("LevelsRightButton.png", "LevelsRightButtonOver.png", 300, +1);
    addLabel(app, *rows, std::to_string(s->page + 1) + " / " + std::to_string(pages), {210, 290, 60, 20}, 12,
             WHITE, "center");
}

/// The shipped levels to copy from, as a grid of buttons over the list; one tap copies and closes it.
void openCopyPicker(app::App& app, const std::shared_ptr<CustomState>& s, engine::Group& group) {
    // A second tap while the picker is open does nothing.
    if (!s->copyPicker.expired()) return;
    // The list underneath takes no touches while the picker is up (hidden objects get none).
    if (auto rows = s->rows.lock()) rows->isVisible = false;
    auto picker = app.engine.newGroup(&group);
    s->copyPicker = picker;
    // Centred at y 180 and 280 high, it covers y 40 to 320 and leaves the strip with the title
    // free.
    auto shade = app.engine.newRect(picker.get(), 480, 280);
    shade->fill = {0, 0, 0, 255};
    shade->alpha = 0.85f;
    shade->x = 240;
    shade->y = 180;
    addLabel(app, *picker, "Copy which level into Custom?", {40, 44, 400, 20}, 14, GOLD, "center");
    std::weak_ptr<CustomState> weak = s;
    std::weak_ptr<engine::Group> weakPicker = picker;
    int slot = 0;
    for (int pack = 1; pack <= app::NUM_LEVEL_PACKS; ++pack) {
        for (int level = 1; level <= app.game.numlevels[pack]; ++level, ++slot) {
            const float x = 44 + static_cast<float>(slot % COPY_COLUMNS) * 56;
            const float y = 84 + static_cast<float>(slot / COPY_COLUMNS) * 32;
            textButton(app, *picker, std::to_string(pack) + "-" + std::to_string(level), 50, 26, {x, y},
                       [&app, weak, weakPicker, pack, level] {
                           auto state = weak.lock();
                           if (!state) return;
                           // An empty name means that the copy failed. That is only reported on
                           // the console; the picker closes and the list is shown again either
                           // way.
                           if (state->library->copyShippedLevel(pack, level).empty())
                               std::fprintf(stderr,
                                            "ERROR: Level %d in level pack %d cannot be copied into %s\n",
                                            level, pack, state->library->levelsDir().c_str());
                           if (auto p = weakPicker.lock()) p->removeSelf();
                           if (auto rows = state->rows.lock()) rows->isVisible = true;
                           // The folder must be read again before the rows are built, or the new
                           // copy would be missing from them.
                           state->library->refresh();
                           buildRows(app, state);
                       });
        }
    }
    // Takes the place of Copy Level while the picker is up. The rows need no rebuild here: a poll
    // in the meantime refills the hidden group, which only has to be shown again.
    textButton(app, *picker, "Cancel", 96, 28, COPY_LEVEL_AT, [weak, weakPicker] {
        if (auto p = weakPicker.lock()) p->removeSelf();
        if (auto state = weak.lock())
            if (auto rows = state->rows.lock()) rows->isVisible = true;
    });
}

}  // namespace

engine::GroupPtr newCustomLevels(app::App& app, const std::shared_ptr<CustomLibrary>& library) {
    engine::Engine& engine = app.engine;
    auto group = engine.newGroup();
    auto s = std::make_shared<CustomState>();
    s->library = library;
    // Read before anything is built, since the rows and the starting focus both depend on the
    // entries.
    library->refresh();

    auto background = engine.newImage(group.get(), "LevelsBackground.jpg", 480, 320);
    background->x = 240;
    background->y = 160;

    std::weak_ptr<CustomState> weak = s;
    // This way out does not pass through leave, so it removes the poll listener itself.
    s->exit = screens::openChooserExit(engine, [&app, weak] {
        if (auto state = weak.lock()) app.engine.removeEnterFrame(state->pollListener);
        backToPackSelect(app);
    });
    // This handler alone holds the state strongly; the others hold it weakly. The state therefore
    // lives as long as the Back button, without every row keeping it alive.
    screens::addChooserBackButton(
        engine, *group, clickThen(app, [&app, s] { leave(app, *s, [&app] { backToPackSelect(app); }); }));
    addLabel(app, *group, "Custom", {80, 6, 120, 28}, 22, GOLD);

    auto rows = engine.newGroup(group.get());
    s->rows = rows;
    std::weak_ptr<engine::Group> weakGroup = group;
    auto newLevel = textButton(app, *group, "New Level", 96, 28, NEW_LEVEL_AT, [&app, weak] {
        auto state = weak.lock();
        if (!state) return;
        const std::string name = state->library->newLevel();
        if (name.empty()) {
            std::fprintf(stderr, "ERROR: Cannot write a new level into %s\n",
                         state->library->levelsDir().c_str());
            return;
        }
        // The list takes in the new level before the editor opens, so that it is already shown if
        // the editor refuses the file.
        state->library->refresh();
        buildRows(app, state);
        editLevel(app, *state, state->library->levelsDir() / name);
    });
    newLevel->name = CUSTOM_NEW_LEVEL_NAME;
    // With entries present, the first row's Play may take the focus instead.
    newLevel->startsKeyFocus = library->entries().empty();
    auto copy = textButton(app, *group, "Copy Level", 96, 28, COPY_LEVEL_AT, [&app, weak, weakGroup] {
        auto state = weak.lock();
        auto g = weakGroup.lock();
        if (state && g) openCopyPicker(app, state, *g);
    });
    copy->name = CUSTOM_COPY_LEVEL_NAME;
    buildRows(app, s);

    // The checks and proofs go on in other processes and threads; their answers come in here.
    s->pollListener = engine.addEnterFrame([&app, weak](const engine::FrameEvent&) {
        auto state = weak.lock();
        if (!state || state->exit->left) return;
        // A reported change may alter buttons as well as text, so the whole page is rebuilt.
        // Progress alone only needs the labels below.
        if (state->library->poll()) {
            buildRows(app, state);
            return;
        }
        if (++state->frames % PROGRESS_FRAMES != 0) return;
        for (const auto& [index, label] : state->statusLabels) {
            if (!state->library->proofOf(index)) continue;
            if (auto l = label.lock()) l->setText(statusText(*state->library, index));
        }
    });
    return group;
}

void defineCustomScenes(app::App& app, CustomLibraryOptions options) {
    // One library serves every visit to the scene, because the factory below keeps a share in it.
    auto library = std::make_shared<CustomLibrary>(std::move(options));
    std::error_code ec;
    // A folder that already exists is no error. On failure the scene is still defined, after a
    // line on the console.
    fs::create_directories(library->levelsDir(), ec);
    if (ec)
        std::fprintf(stderr, "ERROR: Cannot make the folder for your own levels %s: %s\n",
                     library->levelsDir().c_str(), ec.message().c_str());
    app.engine.scenes().define(screens::SCENE_CUSTOM_LEVELS,
                               [&app, library] { return newCustomLevels(app, library); });
}

}  // namespace custom
