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

}  // namespace
