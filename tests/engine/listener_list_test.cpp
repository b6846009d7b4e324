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

}  // namespace
