#include "engine/listener_list.h"

#include <gtest/gtest.h>

namespace {

using engine::ListenerId;
using engine::ListenerList;

TEST(ListenerList, AddAndRemoveDuringDispatch) {
    ListenerList<void(int)> list;
    std::vector<std::string> calls;
    ListenerId second = 0;
    list.add([&](int) {
        calls.push_back("first");
        list.remove(second);                               // removed before its turn: not called
        list.add([&](int) { calls.push_back("added"); });  // added now: called next time
    });
    second = list.add([&](int) { calls.push_back("second"); });
    list.dispatch(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    list.dispatch(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(ListenerList, ListenerRemovingItselfIsSafe) {
    ListenerList<bool(int)> list;
    int calls = 0;
    ListenerId self = 0;
    self = list.add([&](int) {
        ++calls;
        list.remove(self);
        return false;
    });
    EXPECT_FALSE(list.dispatch(0));
    EXPECT_FALSE(list.dispatch(0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list.size(), 0u);
}

// A listener that registers many more during its own call (the list grows under it) and that clears
// the list still reads its own captured state afterwards; run under AddressSanitizer, a listener
// moved or freed while it runs would show.
TEST(ListenerList, ListenerGrowingOrClearingTheListKeepsItsOwnState) {
    for (const bool clears : {false, true}) {
        ListenerList<void(int)> list;
        std::vector<std::string> seen;
        const std::string name(64, 'n');  // too long to fit inside a std::function
        list.add([&list, &seen, name, clears](int round) {
            for (int i = 0; i < 100; ++i) list.add([&seen](int) { seen.push_back("added"); });
            if (clears) list.clear();
            seen.push_back(name + std::to_string(round));
        });
        list.dispatch(1);
        EXPECT_EQ(seen, std::vector<std::string>{name + "1"}) << clears;
        seen.clear();
        list.dispatch(2);
        EXPECT_EQ(seen.size(), clears ? 0u : 101u) << clears;
        if (!clears) {
            EXPECT_EQ(seen.front(), name + "2");
        }
    }
}

// The entries past the first live in blocks kept from the list's longest moment: a list that grows
// past several blocks, loses most of its listeners and grows again calls exactly the live ones, in
// the order they were added, whichever block each landed in.
TEST(ListenerList, GrowingAndShrinkingPastItsBlocksKeepsTheOrder) {
    ListenerList<void(int)> list;
    std::vector<int> calls;
    std::vector<ListenerId> ids;
    auto addNumbered = [&](int n) { ids.push_back(list.add([&calls, n](int) { calls.push_back(n); })); };
    for (int n = 0; n < 40; ++n) addNumbered(n);
    for (int n = 0; n < 40; ++n)
        if (n % 2 == 1 || n == 0) list.remove(ids[static_cast<std::size_t>(n)]);
    list.dispatch(0);
    std::vector<int> expected;
    for (int n = 2; n < 40; n += 2) expected.push_back(n);
    EXPECT_EQ(calls, expected);

    for (int n = 40; n < 70; ++n) addNumbered(n);
    calls.clear();
    list.dispatch(0);
    for (int n = 40; n < 70; ++n) expected.push_back(n);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(list.size(), expected.size());

    list.clear();
    for (int n = 70; n < 73; ++n) addNumbered(n);
    calls.clear();
    list.dispatch(0);
    EXPECT_EQ(calls, (std::vector<int>{70, 71, 72}));
}

}  // namespace
