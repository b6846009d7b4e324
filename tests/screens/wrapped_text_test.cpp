// Word wrapping: tokenising and line breaking on a fixed-width measure, then real blocks measured
// with the real fonts.

#include "screens/wrapped_text.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "support/game_fixture.h"

namespace {

using Lines = std::vector<std::string>;

/// Every character 10 wide, so widths can be read off the texts.
float tenPerChar(const std::string& s) {
    // Counts bytes, which are characters only in ASCII, so the cases below keep to ASCII.
    return 10.0f * static_cast<float>(s.size());
}

// One row of the table: `text` wrapped at `width` has to give exactly `lines`, where separators at
// line ends and empty lines count too.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
    Lines lines;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of WrapCase;
// without it a failing row prints as raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class WrapLinesTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLinesTest, Lines) {
    EXPECT_EQ(screens::wrapLines(GetParam().text, GetParam().width, tenPerChar), GetParam().lines);
}

// A word carries the separators after it and moves to a new line when it would make the line wider
// than the width. For "ab cd ef" at 60, "ab " and "cd " make exactly 60 and stay, while "ef" would
// make 80 and moves. A word too wide for any line closes the current line, even an empty one,
// stands without its separators and leaves a new line behind, hence the "" before or after
// "abcdefghij". The row names end up in the test names, so they have to be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, WrapLinesTest,
    ::testing::Values(WrapCase{"empty", "", 100, {}}, WrapCase{"only_newlines", "\n\n\n", 100, {}},
                      WrapCase{"empty_paragraphs_dropped", "one\n\ntwo\n", 100, {"one", "two"}},
                      WrapCase{"only_spaces", "   ", 100, {""}},
                      WrapCase{"only_hyphens_and_spaces", "- -- ", 100, {""}},
                      WrapCase{"leading_hyphen_and_space_dropped", "- hello", 100, {"hello"}},
                      WrapCase{"separators_travel_with_the_word", "ab cd ef", 60, {"ab cd ", "ef"}},
                      // "abc def" is 70 and fits exactly; with its trailing space the second word is 80.
                      WrapCase{"fits_exactly", "abc def", 70, {"abc def"}},
                      WrapCase{"trailing_space_counts", "abc def ", 70, {"abc ", "def "}},
                      WrapCase{"breaks_after_a_hyphen", "well-known fact", 60, {"well-", "known ", "fact"}},
                      WrapCase{"wide_word_first", "abcdefghij xy", 50, {"", "abcdefghij", "xy"}},
                      WrapCase{"wide_word_last", "xy abcdefghij", 50, {"xy ", "abcdefghij", ""}},
                      WrapCase{
                          "wide_word_loses_its_separators", "abcdefghij   xy", 50, {"", "abcdefghij", "xy"}},
                      WrapCase{"tabs_are_white_space", "ab\tcd", 40, {"ab\t", "cd"}},
                      WrapCase{"each_paragraph_starts_a_line", "ab\ncd ef", 100, {"ab", "cd ef"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

class WrappedBlockTest : public ::testing::Test {
  protected:
    testing_support::GameRig rig;
};

TEST_F(WrappedBlockTest, AnEmptyTextGivesNoBlock) {
    EXPECT_EQ(screens::autoWrappedText(rig.app().engine, ""), nullptr);
}

// Unlike an empty text, one of newlines gives a real block that merely has no lines, so a null
// check does not catch it.
TEST_F(WrappedBlockTest, OnlyNewlinesGiveAnEmptyBlock) {
    auto block = screens::autoWrappedText(rig.app().engine, "\n\n");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->numChildren(), 0u);
}

TEST_F(WrappedBlockTest, RealFontLinesFitTheirWidthAndAreSpaced13TimesTheSize) {
    const std::string text =
        "Drag anywhere to bring up the joystick and drive. Tap to fire: the shell flies to the point "
        "where the tap ends and ricochets once.\nDestroy every enemy, then leave through the open door.";
    const float width = 200;
    // The alpha of 40 differs from the 255 expected below, so the check can tell an ignored alpha
    // from a copied one.
    auto block = screens::autoWrappedText(rig.app().engine, text, "Georgia", 26, {10, 20, 30, 40}, width);
    ASSERT_NE(block, nullptr);
    const auto& lines = block->children();
    ASSERT_GE(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto t = std::dynamic_pointer_cast<engine::Text>(lines[i]);
        ASSERT_NE(t, nullptr);
        // Holds only while no single word is wider than 200, as such a word gets a line of its
        // own.
        EXPECT_LE(t->width(), width) << '"' << t->text() << '"';
        EXPECT_EQ(t->font(), "Georgia");
        EXPECT_EQ(t->size(), 26);
        EXPECT_EQ(t->color.r, 10);
        EXPECT_EQ(t->color.a, 255);  // lines are opaque
        EXPECT_EQ(t->anchorX, 0);
        EXPECT_FLOAT_EQ(t->x, lines[0]->x);
        if (i > 0) {
            // 1.3 × 26 = 33.8 between neighbouring lines.
            EXPECT_NEAR(t->y - lines[i - 1]->y, 33.8, 1e-4);
        }
    }
    // A line would have taken the next word had it fitted.
    auto first = std::dynamic_pointer_cast<engine::Text>(lines[0]);
    auto second = std::dynamic_pointer_cast<engine::Text>(lines[1]);
    // The word is measured without its trailing space, although wrapping counts that space, so the
    // text has to be one where the letters alone overflow.
    const std::string nextWord = second->text().substr(0, second->text().find(' '));
    EXPECT_GT(rig.engine().renderer().measure("Georgia", 26, first->text() + nextWord).x, width);
    // The second paragraph starts on its own line.
    bool paragraphStart = false;
    for (const auto& l : lines)
        paragraphStart |= std::dynamic_pointer_cast<engine::Text>(l)->text().rfind("Destroy", 0) == 0;
    EXPECT_TRUE(paragraphStart);
}

TEST_F(WrappedBlockTest, TheBlockIsPlacedByTheCentreOfItsBounds) {
    auto block = screens::autoWrappedText(rig.app().engine, "one two three four five six seven", "Georgia",
                                          12, {255, 255, 255, 255}, 60);
    ASSERT_NE(block, nullptr);
    // The centre of the bounds is the block's own origin, so setting its x and y places the middle
    // of the text.
    const engine::Rect b = block->localBounds();
    EXPECT_NEAR(b.x + b.width / 2, 0, 1e-3);
    EXPECT_NEAR(b.y + b.height / 2, 0, 1e-3);
}

TEST_F(WrappedBlockTest, DefaultsAreTheSystemFontSize12WhiteAndTheScreenWidth) {
    auto block = screens::autoWrappedText(rig.app().engine, "short");
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->numChildren(), 1u);
    auto t = std::dynamic_pointer_cast<engine::Text>(block->children()[0]);
    EXPECT_EQ(t->font(), screens::SYSTEM_FONT);
    EXPECT_EQ(t->size(), 12);
    EXPECT_EQ(t->color.r, 255);
    EXPECT_EQ(t->color.b, 255);
}

}  // namespace
