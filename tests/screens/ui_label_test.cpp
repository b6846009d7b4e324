// Labels: alignment in their box, setText keeping the aligned edge, colours, emboss copies.

#include "screens/ui_label.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/app.h"
#include "support/game_fixture.h"

namespace {

using screens::LabelOptions;
using testing_support::GameRig;

class LabelTest : public ::testing::Test {
  protected:
    std::shared_ptr<screens::Label> make(LabelOptions o) {
        auto label = screens::newLabel(rig.app().engine, o);
        rig.engine().screen().insert(label);
        return label;
    }
    // The shared box spans x 130 to 197 and y 93 to 105, so its centre is (163.5, 99); the
    // positions expected in the tests come from these numbers.
    static LabelOptions boxed(const std::string& align, const std::string& text = "Accuracy") {
        LabelOptions o;
        o.bounds = engine::Rect{130, 93, 67, 12};
        o.text = screens::LabelText(text);
        o.font = "Georgia-Bold";
        o.size = 12;
        o.align = align;
        return o;
    }
    GameRig rig;
};

TEST_F(LabelTest, AlignmentPlacesTheTextInItsBox) {
    auto left = make(boxed("left"));
    auto right = make(boxed("right"));
    auto centre = make(boxed("middle"));  // anything else centres
    // The text is drawn at half scale, so its width on the screen is half of width(). The label's
    // x is the middle of the text: 130 + w / 2 puts the left edge at 130, and 197 - w / 2 puts the
    // right edge at 197.
    const float w = left->text->width() * 0.5f;
    // A text measured as zero wide would still pass the position checks below, hence this floor.
    ASSERT_GT(w, 10);
    EXPECT_FLOAT_EQ(left->x, 130 + w / 2);
    EXPECT_FLOAT_EQ(right->x, 197 - w / 2);
    EXPECT_FLOAT_EQ(centre->x, 163.5f);
    for (const auto& l : {left, right, centre}) EXPECT_FLOAT_EQ(l->y, 99);
    EXPECT_NEAR(left->text->contentBounds().x, 130, 1e-3);
    EXPECT_NEAR(right->text->contentBounds().x + right->text->contentBounds().width, 197, 1e-3);
}

TEST_F(LabelTest, SetTextKeepsTheAlignedEdgeAndTheHeight) {
    auto left = make(boxed("left", "+5"));
    auto right = make(boxed("right", "+5"));
    const float y = left->y;
    // The new text is wider than the 67 of the box, so it has to overflow on the side that is not
    // aligned while the checked edge stays put.
    left->setText(screens::LabelText("+15000 and much longer"));
    right->setText(screens::LabelText("+15000 and much longer"));
    EXPECT_NEAR(left->text->contentBounds().x, 130, 1e-3);
    EXPECT_NEAR(right->text->contentBounds().x + right->text->contentBounds().width, 197, 1e-3);
    EXPECT_GT(left->text->contentBounds().width, 67);
    EXPECT_FLOAT_EQ(left->y, y);
    EXPECT_EQ(left->text->text(), "+15000 and much longer");
}

TEST_F(LabelTest, SetTextWithoutATextChangesNothing) {
    auto label = make(boxed("left", "Speed"));
    const float x = label->x;
    label->setText(std::nullopt);
    EXPECT_EQ(label->text->text(), "Speed");
    EXPECT_EQ(label->x, x);
}

TEST_F(LabelTest, SetTextChangesTheCopiesToo) {
    auto o = boxed("center", "Game Paused");
    o.emboss = true;
    auto label = make(o);
    label->setText(screens::LabelText("Level Failed"));
    EXPECT_EQ(label->shadow->text(), "Level Failed");
    EXPECT_EQ(label->highlight->text(), "Level Failed");
}

TEST_F(LabelTest, NumbersShowInDecimal) {
    LabelOptions o = boxed("left");
    o.text = screens::LabelText(12345.5);
    auto label = make(o);
    EXPECT_EQ(label->text->text(), "12345.5");
    label->setText(screens::LabelText(10000));
    EXPECT_EQ(label->text->text(), "10000");
}

TEST_F(LabelTest, MissingColourComponentsCount255) {
    auto label = make(boxed("left"));
    label->setTextColor(255, 0);
    EXPECT_EQ(label->text->color.r, 255);
    EXPECT_EQ(label->text->color.g, 0);
    EXPECT_EQ(label->text->color.b, 255);
    EXPECT_EQ(label->text->color.a, 255);
    // NaN counts as missing, so blue becomes 255 while the alpha after it is still taken.
    label->setTextColor(10, 20, std::numeric_limits<double>::quiet_NaN(), 30);
    EXPECT_EQ(label->text->color.b, 255);
    EXPECT_EQ(label->text->color.a, 30);
}

TEST_F(LabelTest, TheCopiesKeepTheirColours) {
    auto o = boxed("left");
    o.emboss = true;
    o.textColor = {0, 0, 0, 255};
    auto label = make(o);
    // Only the main text takes the new colour. The highlight's alpha of 140 follows from the black
    // given at creation and is not worked out again for gold, which at creation would give 0.
    label->setTextColor(255, 217, 0, 255);
    EXPECT_EQ(label->highlight->color.r, 255);
    EXPECT_EQ(label->highlight->color.a, 140);  // dark text on a label: a visible highlight
    EXPECT_EQ(label->shadow->color.a, 20);
    EXPECT_EQ(label->text->color.g, 217);
}

TEST_F(LabelTest, GoldTextHasAnInvisibleHighlight) {
    auto o = boxed("center");
    o.emboss = true;
    o.textColor = {255, 217, 0, 255};
    o.offset = 5;
    auto label = make(o);
    EXPECT_EQ(label->highlight->color.a, 0);
    EXPECT_EQ(label->shadow->color.a, 20);
    // With an offset of 5 the highlight sits 1.5 to the right and 1.5 lower (5 + 1.5 = 6.5), the
    // shadow 1 higher (5 - 1 = 4), and the text itself at 5.
    EXPECT_FLOAT_EQ(label->highlight->x, 1.5f);
    EXPECT_FLOAT_EQ(label->highlight->y, 6.5f);
    EXPECT_FLOAT_EQ(label->shadow->y, 4);
    EXPECT_FLOAT_EQ(label->text->y, 5);
    // The font is loaded at twice the asked size and shown at half scale: 12 becomes 24 × 0.5.
    EXPECT_EQ(label->text->size(), 24);
    EXPECT_EQ(label->text->xScale, 0.5f);
}

TEST_F(LabelTest, WithoutBoundsALabelIsAnEmptyGroup) {
    LabelOptions o;
    o.text = screens::LabelText("nothing");
    auto label = make(o);
    EXPECT_EQ(label->numChildren(), 0u);
    // `text` is null in such a label, so both setters have to return without touching it.
    label->setText(screens::LabelText("still nothing"));
    label->setTextColor(1, 2, 3, 4);
    EXPECT_EQ(label->numChildren(), 0u);
    EXPECT_EQ(label->text, nullptr);
}

}  // namespace
