/*
 * Checks the event's dispatch rules by having listeners append to a local list or counter and
 * comparing the result after each Invoke. Listeners are attached in three ways: Subscribe gives a
 * handle that ends the subscription with its own life, Add gives an id for Remove, and += gives
 * nothing back. The later tests change the listener list, or destroy the event itself, from inside
 * a running listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace gr {
namespace {

TEST(EventTest, ListenersRunInSubscriptionOrderWithArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    Subscription a =
        event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event += [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); };
    ListenerId c =
        event.Add([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });
    event.Invoke(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "c1x"}));
    EXPECT_EQ(event.ListenerCount(), 3);

    calls.clear();
    event.Remove(c);
    a.Unsubscribe();
    EXPECT_FALSE(a.Active());
    event.Invoke(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b2y"}));
}

TEST(EventTest, SubscriptionUnsubscribesWhenItGoesAndMayOutliveTheEvent) {
    int calls = 0;
    Subscription outlives;
    {
        Event<> event;
        {
            Subscription scoped = event.Subscribe([&] { ++calls; });
            event.Invoke();
        }
        event.Invoke();
        EXPECT_EQ(calls, 1);
        outlives = event.Subscribe([&] { ++calls; });
        // Moving carries the subscription along without ending or doubling it: the next Invoke
        // adds exactly one, from 1 to 2.
        Subscription moved = std::move(outlives);
        event.Invoke();
        EXPECT_EQ(calls, 2);
        outlives = std::move(moved);
        EXPECT_TRUE(outlives.Active());
        Subscription kept = event.Subscribe([&] { calls += 10; });
        kept.Release();  // stays subscribed
        event.Invoke();
        // The moved-back subscription adds 1 and the released one adds 10, so 2 becomes 13.
        EXPECT_EQ(calls, 13);
    }
    EXPECT_FALSE(outlives.Active());
    outlives.Unsubscribe();  // event gone: nothing to do, no crash
}

TEST(EventTest, ChangesDuringDispatchDoNotDisturbIt) {
    Event<> event;
    std::vector<std::string> calls;
    std::optional<Subscription> third;
    // The ids are declared ahead of the listeners because the lambdas capture them by reference
    // and read them only when dispatched, after Add has filled them in.
    ListenerId second = 0;
    ListenerId self = 0;
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second);                          // removed: not called any more
        event.Add([&] { calls.push_back("added"); });  // added: only from the next dispatch
    });
    second = event.Add([&] { calls.push_back("second"); });
    self = event.Add([&] {
        calls.push_back("self");
        event.Remove(self);  // removing itself while running
    });
    third = event.Subscribe([&] { calls.push_back("third"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "third"}));
    calls.clear();
    event.Invoke();
    // "added" comes from the first dispatch. The first listener adds another one during this
    // dispatch too, which again has to wait, so the word appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(EventTest, ManyAdditionsDuringDispatchAndNestedInvoke) {
    Event<int> event;
    std::vector<int> seen;
    event.Add([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            for (int i = 0; i < 64; ++i) event.Add([](int) {});  // forces the list to grow mid-dispatch
            event.Invoke(1);
        }
    });
    event.Add([&](int depth) { seen.push_back(10 + depth); });
    event.Invoke(0);
    // The outer call records 0, the nested one runs both listeners (1, 11), and then the outer
    // call goes on to its second listener (10).
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 11, 10}));
    // Two listeners plus the 64 added at depth 0; the nested call at depth 1 adds none.
    EXPECT_EQ(event.ListenerCount(), 66);
    event.Clear();
    EXPECT_EQ(event.ListenerCount(), 0);
}

TEST(EventTest, ListenerMayDestroyTheEventOwner) {
    struct Owner {
        Event<> changed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    owner->changed.Add([&] { owner.reset(); });
    owner->changed.Add([&] { ++after; });
    owner->changed.Invoke();
    EXPECT_EQ(owner, nullptr);
    // The dispatch finishes its list even though the first listener destroyed the event.
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace gr
