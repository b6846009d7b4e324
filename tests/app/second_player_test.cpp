// Seating a second player: which presses join, and how the two then share the keyboard and pads
// while player 1's own table stays as stored.

#include "app/second_player.h"

#include <gtest/gtest.h>

namespace {

using app::Action;

// The key code is looked up from the name, so both describe one key and the event can go straight
// to owns, does or joinRequestOf without passing through an Input queue.
engine::KeyEvent keyDown(const char* name) {
    engine::KeyEvent e{name, engine::KeyPhase::Down, false};
    e.key = engine::keyFromName(name);
    return e;
}

// The event's name is derived from the button, so the two cannot disagree; the pad number decides
// whose press it is once two play.
engine::KeyEvent padDown(engine::PadButton button, int pad) {
    engine::KeyEvent e{engine::padButtonName(button), engine::KeyPhase::Down, true};
    e.button = button;
    e.pad = pad;
    return e;
}

// Every case is asked of the same one-player list, so the seating that changes that list has to
// come after the loop.
TEST(SecondPlayer, RightCtrlOrAnotherPadsStartJoinsWhileOnePlays) {
    std::vector<app::Player> one = app::defaultPlayers();
    struct Case {
        engine::KeyEvent event;
        std::optional<app::JoinRequest> join;
    };
    // Copied from the join key's press with only the phase changed, so the refusal expected for it
    // can come from nothing but the phase.
    engine::KeyEvent released = keyDown(app::JOIN_KEY);
    released.phase = engine::KeyPhase::Up;
    for (const Case& c : {Case{keyDown(app::JOIN_KEY), app::JoinRequest{true, 0}},
                          Case{padDown(engine::PadButton::Start, 1), app::JoinRequest{false, 1}},
                          Case{padDown(engine::PadButton::Start, 3), app::JoinRequest{false, 3}},
                          Case{padDown(engine::PadButton::Start, 0), std::nullopt},  // player 1's pad pauses
                          Case{padDown(engine::PadButton::A, 1), std::nullopt},
                          Case{keyDown("Return"), std::nullopt}, Case{released, std::nullopt}})
        EXPECT_EQ(app::joinRequestOf(one, c.event), c.join) << c.event.keyName << " pad " << c.event.pad;

    // A table that binds Right Ctrl keeps it; two players seat no third.
    std::vector<app::Player> bound = app::defaultPlayers();
    bound.front().bindings.bindKey(Action::Fire, 1, engine::keyFromName(app::JOIN_KEY));
    EXPECT_FALSE(app::joinRequestOf(bound, keyDown(app::JOIN_KEY)));
    // Pad 1's Start gave a request in the loop above; after this seating the same press gives
    // none, so the number of players alone makes the difference.
    app::seatSecondPlayer(one, {true, 0});
    EXPECT_FALSE(app::joinRequestOf(one, padDown(engine::PadButton::Start, 1)));
}

TEST(SecondPlayer, KeyboardHalvesSplitTheKeysAndLeavingGivesThemBack) {
    std::vector<app::Player> players = app::defaultPlayers();
    // A copy, not a reference: the comparison after seating needs the table as it was before.
    const app::Bindings stored = players.front().bindings;
    app::seatSecondPlayer(players, {true, 0});
    ASSERT_EQ(players.size(), 2u);
    // Both references point into the vector, so they are taken only after seating, which may move
    // its elements. The one to the second player is dead once that player is unseated, which is
    // why the last check indexes the vector again.
    const app::Player& first = players[0];
    const app::Player& second = players[1];
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(first.bindings, stored) << "the table as stored is untouched";
    for (const char* key : {"W", "A", "S", "D", "Q", "E", "Space", "Return", "P"})
        EXPECT_TRUE(first.owns(keyDown(key))) << key;
    // Player 1's table was just found equal to the stored one, so the loss of these keys has to
    // show in owns, not in the bindings.
    for (const char* key : {"Up", "Down", "Left", "Right", ",", ".", "Right Ctrl"}) {
        EXPECT_FALSE(first.owns(keyDown(key))) << key;
        EXPECT_TRUE(second.owns(keyDown(key))) << key;
    }
    EXPECT_TRUE(second.bindings.does(keyDown("Left"), Action::DriveLeft));
    EXPECT_TRUE(second.bindings.does(keyDown(","), Action::AimLeft));
    EXPECT_TRUE(second.bindings.does(keyDown("Right Ctrl"), Action::Fire));
    EXPECT_FALSE(second.bindings.does(keyDown("W"), Action::DriveUp));
    EXPECT_FALSE(second.owns(padDown(engine::PadButton::A, 0))) << "the pads stay player 1's";

    // No release is queued for Up, so it stays down to the end of the test. The same held key
    // first drives player 2 only, then player 1 once the second player is gone.
    std::shared_ptr<engine::Group> root = std::make_shared<engine::Group>();
    engine::Input input(*root);
    input.queueKey("Up", engine::KeyPhase::Down);
    input.dispatchQueued(0);
    EXPECT_FALSE(first.held(input, Action::DriveUp));
    EXPECT_TRUE(second.held(input, Action::DriveUp));

    app::unseatSecondPlayer(players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_TRUE(players[0].held(input, Action::DriveUp));
}

// The request's false and 1 seat the second player on pad 1, which leaves player 1 with pad 0 and
// every keyboard key tried here.
TEST(SecondPlayer, APadPlayerPlaysItsPadAlone) {
    std::vector<app::Player> players = app::defaultPlayers();
    app::seatSecondPlayer(players, {false, 1});
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].pad, 0);
    EXPECT_TRUE(players[0].owns(keyDown("Up"))) << "the whole keyboard stays player 1's";
    EXPECT_TRUE(players[0].owns(padDown(engine::PadButton::A, 0)));
    EXPECT_FALSE(players[0].owns(padDown(engine::PadButton::A, 1)));
    EXPECT_TRUE(players[1].owns(padDown(engine::PadButton::A, 1)));
    EXPECT_FALSE(players[1].owns(padDown(engine::PadButton::A, 0)));
    EXPECT_FALSE(players[1].owns(keyDown("Space")));
    app::unseatSecondPlayer(players);
    EXPECT_FALSE(players[0].pad) << "every pad is player 1's again";
}

}  // namespace
