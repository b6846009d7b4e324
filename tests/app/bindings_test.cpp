// The bindings table: its defaults, rebinding (a key bound elsewhere moves, Escape and a pad's Back
// stay "back"), and its stored text, read back whole or refused whole when damaged.

#include "app/bindings.h"

#include <gtest/gtest.h>

namespace {

using app::Action;
using engine::keyFromName;
using engine::PadButton;

// Checks a sample of the default table, covering keys and pad buttons, and that a key outside an
// action's slots does not trigger it.
TEST(Bindings, DefaultsDriveAimFireAndGoBack) {
    const app::Bindings b = app::defaultBindings();
    struct Case {
        const char* key;
        Action action;
    };
    for (const Case& c :
         {Case{"W", Action::DriveUp}, Case{"Up", Action::DriveUp}, Case{"A", Action::DriveLeft},
          Case{"Q", Action::AimLeft}, Case{"E", Action::AimRight}, Case{"Left Shift", Action::AimFine},
          Case{"Space", Action::Fire}, Case{"P", Action::Pause}, Case{"F1", Action::Pause},
          Case{"menu", Action::Pause}, Case{"Backspace", Action::Back}, Case{"Escape", Action::Back},
          Case{"back", Action::Back}, Case{"Return", Action::Confirm}, Case{"Tab", Action::FocusNext}}) {
        // The key name is printed on failure, since the rows of the loop share this one check.
        EXPECT_TRUE(b.keyDoes(keyFromName(c.key), c.action)) << c.key;
    }
    // K does not fire by default, so the stored-text test below can bind it and get a table that
    // differs from the defaults.
    EXPECT_FALSE(b.keyDoes(keyFromName("K"), Action::Fire));
    EXPECT_TRUE(b.buttonDoes(PadButton::DpadLeft, Action::DriveLeft)) << "the D-pad drives";
    EXPECT_TRUE(b.buttonDoes(PadButton::A, Action::Fire));
    EXPECT_TRUE(b.buttonDoes(PadButton::Back, Action::Back));
    EXPECT_TRUE(b.buttonDoes(PadButton::Start, Action::Pause));
    // Typed, not by name: a key's names in any case are the same key.
    EXPECT_EQ(keyFromName("w"), keyFromName("W"));
    // An unknown name gives a key that tests as false, like an empty slot.
    EXPECT_FALSE(keyFromName("NoSuchKey"));
}

// A key serves one action of the level at a time: binding it again takes it from its old slot,
// which stays empty instead of being filled by the next one.
TEST(Bindings, AKeyBoundElsewhereMovesAndLeavesAnEmptySlot) {
    app::Bindings b = app::defaultBindings();
    ASSERT_TRUE(b.bindKey(Action::Fire, 1, keyFromName("W")));
    EXPECT_TRUE(b.keyDoes(keyFromName("W"), Action::Fire));
    EXPECT_FALSE(b.keyDoes(keyFromName("W"), Action::DriveUp));
    EXPECT_FALSE(b.of(Action::DriveUp).keys[0]) << "shown as empty";
    // The second slot keeps its place; Up does not move forward into the gap left by W.
    EXPECT_EQ(b.of(Action::DriveUp).keys[1], keyFromName("Up"));
    // The menus' arrows are bound apart from the level's.
    ASSERT_TRUE(b.bindKey(Action::Fire, 0, keyFromName("Up")));
    EXPECT_TRUE(b.keyDoes(keyFromName("Up"), Action::FocusUp));
    ASSERT_TRUE(b.bindButton(Action::Pause, 1, PadButton::A));
    EXPECT_FALSE(b.buttonDoes(PadButton::A, Action::Fire));
    // The same split holds for the pad: A leaves Fire for Pause, yet still confirms in the menus.
    EXPECT_TRUE(b.buttonDoes(PadButton::A, Action::Confirm));
}

// A refused binding returns false and must leave the whole table as it was, hence the comparison
// with a copy taken beforehand.
TEST(Bindings, EscapeAndThePadsBackCannotBeTakenFromBack) {
    app::Bindings b = app::defaultBindings();
    const app::Bindings before = b;
    EXPECT_FALSE(b.bindKey(Action::Fire, 0, keyFromName("Escape")));
    EXPECT_FALSE(b.bindKey(Action::Pause, 0, engine::HARDWARE_BACK_KEY));
    EXPECT_FALSE(b.bindButton(Action::Fire, 0, PadButton::Back));
    EXPECT_EQ(b, before);
    // Unbinding everything of Back still leaves Escape and Back going back.
    ASSERT_TRUE(b.bindKey(Action::Back, 0, {}));
    // None empties a pad slot as the empty key does a key slot, and clearing counts as a
    // successful binding.
    ASSERT_TRUE(b.bindButton(Action::Back, 0, PadButton::None));
    EXPECT_TRUE(b.keyDoes(keyFromName("Escape"), Action::Back));
    EXPECT_TRUE(b.buttonDoes(PadButton::Back, Action::Back));
}

// Changes a key, a second slot and a button before the round trip, so a reader that just returned
// the defaults would fail.
TEST(Bindings, TheStoredTextReadsBackWholeAndADamagedOneIsRefused) {
    app::Bindings b = app::defaultBindings();
    ASSERT_TRUE(b.bindKey(Action::Fire, 0, keyFromName("K")));
    // The name holds a space and a bar, so neither may act as a separator in the stored text.
    ASSERT_TRUE(b.bindKey(Action::AimFine, 1, keyFromName("Keypad |")));
    ASSERT_TRUE(b.bindButton(Action::Fire, 1, PadButton::RightShoulder));
    const auto read = app::parseBindings(app::bindingsText(b));
    ASSERT_TRUE(read) << app::bindingsText(b);
    EXPECT_EQ(*read, b);
    EXPECT_EQ(app::parseBindings(""), app::defaultBindings()) << "nothing stored: the defaults";
    // A full line has five tab-separated fields: the action, two keys, two buttons. In turn the
    // rows have too few fields, an unknown action, an unknown key, an unknown button, the reserved
    // Escape, the same action twice, and W, which the defaults give to DriveUp.
    for (const char* damaged :
         {"fire\tK\n", "shoot\tK\t\ta\t\n", "fire\tNoSuchKey\t\ta\t\n", "fire\tK\t\twheel\t\n",
          "fire\tEscape\t\ta\t\n", "fire\tK\t\ta\t\nfire\tK\t\ta\t\n", "fire\tW\t\ta\t\n"}) {
        EXPECT_FALSE(app::parseBindings(damaged)) << damaged;
    }
}

}  // namespace
