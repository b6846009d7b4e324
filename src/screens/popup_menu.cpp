/*
 * Builds the popup from top to bottom with a running cursor: each block is placed at the cursor
 * and moves it down, and its final value becomes the frame's height. For that reason the frame is
 * made last and slipped in at the group's first position. The look chosen from the popup type
 * supplies the sizes, fonts and images along the way. Button events pass through one shared
 * callback, which takes the popup off the screen before it runs the caller's handler. No pointer
 * to the popup is kept here: it is found again by name among the screen layer's children.
 */
#include "screens/popup_menu.h"

#include <cstdlib>

#include "app/app.h"
#include "app/sound.h"
#include "scoring/score.h"
#include "scoring/star_scale.h"
#include "screens/ui_label.h"

namespace screens {

namespace {

constexpr float W = engine::CONTENT_WIDTH;
constexpr float H = engine::CONTENT_HEIGHT;

// Used twice: above the title, and above the star bar when there is a total.
constexpr float SECTION_GAP = 10;
constexpr float TITLE_ADVANCE = 20;
constexpr float GAP_ABOVE_BUTTONS = 10;
constexpr float STACKED_BUTTON_GAP = 5;
constexpr float PAIR_BUTTON_GAP = 10;
constexpr float AFTER_BUTTONS_GAP = 5;
constexpr float BOTTOM_MARGIN = 10;
constexpr float BONUS_LINE_HEIGHT = 22;

constexpr const char* IN_GAME_FRAME_IMAGE = "PopupFrame.png";
constexpr const char* IN_GAME_DECORATION_IMAGE = "PopupImage.png";
constexpr const char* RETRY_IMAGE = "RetryButton.png";
constexpr const char* RETRY_OVER_IMAGE = "RetryButtonOver.png";

constexpr engine::Color WHITE{255, 255, 255, 255};
constexpr engine::Color GOLD{255, 217, 0, 255};
constexpr engine::Color DARK_OLIVE{56, 63, 27, 255};

/// What differs between the game's look and the plain one.
struct Look {
    // Selects the frame image with its decoration, 310 wide, instead of the drawn rectangle, 340
    // wide.
    bool inGame;
    // Added to SECTION_GAP to give the title's top: 50 in the game's look, close to where the
    // decoration's lower half ends (52.5), and 10 in the plain one.
    float cursorStart;
    float titleBoxHeight;
    CaptionStyle title;
    float gapAfterTitle;
    std::string buttonImage;
    std::string buttonOver;
    float buttonAlpha;
    float buttonWidth;
    float buttonHeight;
    CaptionStyle buttonCaption;
    // Added under the last button, so it makes the frame taller without moving anything inside it.
    float extraBottom;
};

CaptionStyle style(const char* font, float size, engine::Color color, bool emboss = false, float offset = 0) {
    CaptionStyle s;
    s.font = font;
    s.size = size;
    s.textColor = color;
    s.emboss = emboss;
    s.offset = offset;
    return s;
}

// The match is exact: an empty or misspelt type gets the plain look, not an error.
Look lookFor(const std::string& popupType) {
    if (popupType == POPUP_TYPE_IN_GAME) {
        return {.inGame = true,
                .cursorStart = 40,
                .titleBoxHeight = 15,
                .title = style("Georgia-Bold", 18, GOLD, true, 5),
                .gapAfterTitle = 0,
                .buttonImage = "PopupButton.png",
                .buttonOver = "PopupButtonOver.png",
                .buttonAlpha = 1,
                .buttonWidth = 119,
                .buttonHeight = 35,
                .buttonCaption = style("Georgia-Bold", 13, GOLD, true, -1),
                .extraBottom = 13};
    }
    return {.inGame = false,
            .cursorStart = 0,
            .titleBoxHeight = 20,
            .title = style("Helvetica-Bold", 16, WHITE),
            .gapAfterTitle = 10,
            .buttonImage = "buttonBlue.png",
            .buttonOver = BUTTON_OVERLAY,
            .buttonAlpha = 0.7f,
            .buttonWidth = 144,
            .buttonHeight = 45,
            .buttonCaption = style("Helvetica-Bold", 16, WHITE),
            .extraBottom = 0};
}

/// Room left for a title inside the frame, and for a caption inside its button (content pixels).
constexpr float TITLE_SIDE_MARGIN = 14;
// Taken off both sides: a caption has 119 - 8 = 111 in the game's look and 144 - 8 = 136 in the
// plain one.
constexpr float CAPTION_SIDE_MARGIN = 4;

// `box` is in the group's coordinates. Without `text` the label is still made and inserted, with
// its text option left unset. The label is returned because callers read its height or bounds once
// it has been laid out.
std::shared_ptr<Label> addLabel(app::App& app, engine::Group& group, engine::Rect box,
                                const std::optional<std::string>& text, const CaptionStyle& s,
                                const char* align = "center") {
    LabelOptions o;
    o.bounds = box;
    if (text) o.text = LabelText(*text);
    o.font = s.font;
    o.size = s.size;
    o.textColor = s.textColor;
    o.offset = s.offset;
    o.align = align;
    o.emboss = s.emboss;
    auto label = newLabel(app.engine, o);
    group.insert(label);
    return label;
}

/// A child's box in its parent's coordinates.
engine::Rect boxInParent(const engine::DisplayObject& o) {
    const engine::Rect b = o.localBounds();
    // Scales the local box first, then moves it by the object's position: x 100, local left -10
    // and scale 2 give a left edge of 80. Rotation is not considered.
    return {o.x + b.x * o.xScale, o.y + b.y * o.yScale, b.width * o.xScale, b.height * o.yScale};
}

// Reads the leading number and ignores what follows it: "12 pts" gives 12. Text that does not
// start with a number, or is empty, gives 0.
double numberFromText(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : v;
}

// The handler is copied into the callback, so the caller's PopupOptions may go away once the popup
// is built. `app` is held by reference and must outlive the buttons.
ButtonEventCallback preHandlerFor(app::App& app, const std::function<void(const ButtonId&)>& handler) {
    return [&app, handler](const ButtonEvent& e) { return buttonPreHandler(app, handler, e); };
}

std::shared_ptr<Button> addPopupButton(app::App& app, engine::Group& group, const Look& look,
                                       const std::string& label, ButtonId id, float x, float y,
                                       ButtonEventCallback onEvent) {
    ButtonOptions o;
    o.defaultImage = look.buttonImage;
    o.over = look.buttonOver;
    o.alpha = look.buttonAlpha;
    o.width = look.buttonWidth;
    o.height = look.buttonHeight;
    o.text = label;
    o.font = look.buttonCaption.font;
    o.size = look.buttonCaption.size;
    o.captionRoom = look.buttonWidth - 2 * CAPTION_SIDE_MARGIN;
    o.textColor = look.buttonCaption.textColor;
    o.offset = look.buttonCaption.offset;
    o.emboss = look.buttonCaption.emboss;
    o.id = std::move(id);
    o.onEvent = std::move(onEvent);
    o.x = x;
    o.y = y;
    auto button = newButton(app.engine, o);
    group.insert(button);
    return button;
}

/// Star bar, breakdown rows, total and its line. Returns the cursor below the rows.
float addScoreBlock(app::App& app, engine::Group& group, const PopupOptions& options, float cursor) {
    if (options.totalScore) {
        cursor += SECTION_GAP;
        // The star bar takes the total as a fraction of the maximum level score, so half the
        // maximum gives 0.5.
        auto bar = scoring::newStarScale(app, numberFromText(*options.totalScore) / scoring::MAX_LEVEL_SCORE);
        bar->x = W / 2;
        bar->y = cursor;
        group.insert(bar);
        cursor += scoring::STAR_SCALE_HEIGHT;
    }

    std::vector<float> rowTops;
    if (options.scores) {
        const CaptionStyle rowStyle = style("Georgia-Bold", 12, DARK_OLIVE, false, 3);
        const auto& values = *options.scores;
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::optional<std::string> name;
            // A value without a matching name still gets its row, with a name label that has no
            // text; names beyond the last value are ignored.
            if (options.scoreStrings && i < options.scoreStrings->size()) name = (*options.scoreStrings)[i];
            addLabel(app, group, {W / 2 - 110, cursor, 67, 12}, name, rowStyle, "right");
            auto value = addLabel(app, group, {W / 2 - 30, cursor - 1, 15, 12}, values[i], rowStyle, "left");
            rowTops.push_back(cursor);
            // The next row starts below the value's laid-out height, so the step follows the font
            // and not the 12 of the box.
            cursor += value->height();
        }
    }

    if (options.totalScore) {
        // Beside the breakdown, 25 above the middle of its second row; takes no room from the cursor.
        // (Fewer than two rows is not valid input; the total then goes where a second row would be.)
        const float top = (rowTops.size() >= 2 ? rowTops[1] : cursor) - 20;
        auto total = addLabel(app, group, {W / 2, top, 145, 20}, *options.totalScore,
                              style("Georgia-Bold", 30, GOLD, true));
        // Moves the label so that its visible top, not its origin, lies at `top`: with local
        // bounds starting at -15 and `top` at 94, y becomes 109. The box below is measured after
        // this, so the line under the total follows the digits' real place and width.
        total->y = top - total->localBounds().y;
        const engine::Rect tb = boxInParent(*total);
        // Centred under the total: the same left edge and width, 8 above its bottom.
        addLabel(app, group, {tb.x, tb.y + tb.height - 8, tb.width, 20}, options.highScoreString.value_or(""),
                 style("Georgia-Bold", 11, GOLD, true));
    }
    return cursor;
}

// Looks at the screen layer's direct children only. Objects already removed are skipped, which
// lets cleanup repeat the search until nothing is left.
engine::DisplayPtr findOnScreen(app::App& app, const char* name) {
    for (const auto& child : app.engine.screen().children())
        if (!child->isRemoved() && child->name == name) return child;
    return nullptr;
}

}  // namespace

void newPopupMenu(app::App& app, const PopupOptions& options) {
    auto& engine = app.engine;
    cleanup(app);
    const Look look = lookFor(options.popupType);

    // Made before the group, so that it lies beneath the popup and leaves the buttons reachable.
    auto dim = engine.newRect(&engine.screen(), W, H);
    dim->name = POPUP_DIM_NAME;
    dim->x = W / 2;
    dim->y = H / 2;
    dim->fill = {0, 0, 0, 255};
    dim->alpha = 0.5f;
    // Nothing under the popup may see a touch, whatever its phase.
    dim->addTouchListener([](const engine::TouchEvent&) { return true; });

    auto group = engine.newGroup(&engine.screen());
    group->name = POPUP_GROUP_NAME;

    const float frameWidth = look.inGame ? 310 : 340;
    float cursor = look.cursorStart + SECTION_GAP;
    // A long title is fitted to the frame's inner width: 310 - 28 = 282 in the game's look, 340 -
    // 28 = 312 in the plain one.
    const CaptionStyle titleStyle =
        options.title ? fittedCaption(engine, look.title, *options.title, frameWidth - 2 * TITLE_SIDE_MARGIN)
                      : look.title;
    addLabel(app, *group, {0, cursor, W, look.titleBoxHeight}, options.title, titleStyle);
    cursor += TITLE_ADVANCE + look.gapAfterTitle;

    if (options.message && !options.message->empty()) {
        auto message =
            addLabel(app, *group, {0, cursor, W, 20}, options.message, style("Helvetica-Bold", 13, WHITE));
        cursor += message->height() + 8;
    }

    // The returned value replaces the cursor, so a callback that adds nothing must return the
    // cursor it was given.
    if (options.content) cursor = options.content(*group, cursor);
    cursor = addScoreBlock(app, *group, options, cursor);

    // An absent, zero or unreadable bonus takes no room. The caption's box ends at W / 2 + 70
    // (-190 + 260), exactly where the value's box begins.
    if (options.bonus && numberFromText(*options.bonus) != 0) {
        addLabel(app, *group, {W / 2 - 190, cursor, 260, 20}, options.bonusString.value_or(""),
                 style("Georgia-Bold", 11, DARK_OLIVE, false, 3), "right");
        addLabel(app, *group, {W / 2 + 70, cursor - 2, 20, 20}, *options.bonus,
                 style("Georgia-Bold", 18, GOLD, true, 3), "left");
        cursor += BONUS_LINE_HEIGHT;
    }

    cursor += GAP_ABOVE_BUTTONS;
    const float bw = look.buttonWidth, bh = look.buttonHeight;
    const bool pair = options.buttonLabels.size() == 2;
    const auto onEvent = preHandlerFor(app, options.buttonHandler);
    for (std::size_t i = 0; i < options.buttonLabels.size(); ++i) {
        float x = W / 2;
        // Two buttons stand side by side, their facing edges PAIR_BUTTON_GAP apart: 119 wide,
        // their centres are 59.5 + 5 = 64.5 to each side of the middle.
        if (pair) x = i == 0 ? W / 2 - bw / 2 - PAIR_BUTTON_GAP / 2 : W / 2 + bw / 2 + PAIR_BUTTON_GAP / 2;
        auto button = addPopupButton(app, *group, look, options.buttonLabels[i], static_cast<int>(i + 1), x,
                                     cursor + bh / 2, onEvent);
        // A focusedButton outside 1 to the number of labels marks no button.
        button->startsKeyFocus = static_cast<int>(i + 1) == options.focusedButton;
        // The first of a pair leaves the cursor alone so that the second shares its row; the pair
        // then counts as one row.
        if (!(pair && i == 0)) cursor += bh + STACKED_BUTTON_GAP;
    }
    // From here the cursor is the frame's height. In the game's look, a title and two buttons give
    // 50 + 20 + 10 + 40 + 28 = 148.
    cursor += AFTER_BUTTONS_GAP + BOTTOM_MARGIN + look.extraBottom;

    if (look.inGame) {
        auto frame = engine.newImage(nullptr, IN_GAME_FRAME_IMAGE, frameWidth, cursor);
        frame->x = W / 2;
        frame->y = cursor / 2;
        group->insertAt(0, frame);
        auto decoration = engine.newImage(group.get(), IN_GAME_DECORATION_IMAGE, 115, 105);
        decoration->x = W / 2 + 6;
        decoration->y = 0;
        // The decoration is centred on the frame's top edge, so half its height, 52.5, sticks out
        // above. Adding that here centres frame and decoration together on the screen.
        group->y = (H - cursor + 52.5f) / 2;
    } else {
        auto frame = engine.newRect(nullptr, frameWidth, cursor, 11);
        frame->x = W / 2;
        frame->y = cursor / 2;
        frame->fill = {9, 32, 93, 255};
        frame->stroke = {150, 170, 220, 255};  // a light edge for the dark blue panel
        frame->strokeWidth = 2;
        frame->alpha = 0.8f;
        group->insertAt(0, frame);
        group->y = (H - cursor) / 2;
    }

    if (options.showRetryButton) {
        ButtonOptions o;
        o.defaultImage = RETRY_IMAGE;
        o.over = RETRY_OVER_IMAGE;
        o.width = 40;
        o.height = 41;
        o.id = std::string(POPUP_RETRY_ID);
        o.onEvent = onEvent;
        // Right edge 24 inside the frame's right edge, top 29 below its top edge.
        o.x = W / 2 + frameWidth / 2 - 24 - o.width / 2;
        o.y = 29 + o.height / 2;
        group->insert(newButton(app.engine, o));
    }
}

void prepareInGamePopupImages(app::App& app) {
    // Button images are taken from the look itself, so changing them there changes what is
    // prepared. An image newly drawn by the popup has to be added to the list below.
    const Look look = lookFor(POPUP_TYPE_IN_GAME);
    for (const std::string& file :
         {std::string(IN_GAME_FRAME_IMAGE), std::string(IN_GAME_DECORATION_IMAGE), look.buttonImage,
          look.buttonOver, std::string(RETRY_IMAGE), std::string(RETRY_OVER_IMAGE),
          std::string(scoring::STAR_SCALE_FILLED_IMAGE), std::string(scoring::STAR_SCALE_EMPTY_IMAGE)})
        app.engine.prepareImage(file);
}

bool buttonPreHandler(app::App& app, const std::function<void(const ButtonId&)>& handler,
                      const ButtonEvent& event) {
    if (event.phase == ButtonPhase::Press) {
        app::playSfx(app, app.audio.buttonClickSfx);
        return true;
    }
    // The handler may be owned by the popup's own button: keep a copy past the cleanup.
    const auto keep = handler;
    // The popup goes first because the handler may open another one, which a later cleanup would
    // remove. Without a handler or an identity the popup just closes.
    cleanup(app);
    if (keep && event.id) keep(*event.id);
    return true;
}

void cleanup(app::App& app) {
    // Repeats for each name until none is found, so duplicates go as well.
    for (const char* name : {POPUP_GROUP_NAME, POPUP_DIM_NAME}) {
        while (auto object = findOnScreen(app, name)) object->removeSelf();
    }
}

engine::GroupPtr shownPopup(app::App& app) {
    return std::dynamic_pointer_cast<engine::Group>(findOnScreen(app, POPUP_GROUP_NAME));
}

}  // namespace screens
