#include "engine/base/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Delegate;
using engine::Event;

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(EventTest, HandlersAddedOrRemovedDuringARaiseActFromTheNextRaise) {
    Event<void(int)> ev;
    std::vector<std::string> log;
    Listener late{&log, "late"};
    Delegate<void(int)> second = [&](int v) { log.push_back("second" + std::to_string(v)); };
    ev += [&](int v) {
        log.push_back("first" + std::to_string(v));
        if (v == 1) {
            ev -= second;                                           // still called in this raise
            ev += Delegate<void(int)>::Bind<&Listener::On>(&late);  // not called in this raise
        }
    };
    ev += second;
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_THAT(log, ::testing::ElementsAre("first1", "second1", "first2", "late2"));
}

TEST(EventTest, MinusRemovesTheLastEqualHandlerOnly) {
    Event<void(int)> ev;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    auto boundA = Delegate<void(int)>::Bind<&Listener::On>(&a);
    ev += boundA;
    ev += Delegate<void(int)>::Bind<&Listener::On>(&b);
    ev += boundA;
    ev -= Delegate<void(int)>::Bind<&Listener::On>(&a);  // an equal delegate, made anew
    ev -= [](int) {};                                    // a new lambda matches nothing
    ev.Invoke(0);
    EXPECT_THAT(log, ::testing::ElementsAre("a0", "b0"));
    EXPECT_EQ(ev.HandlerCount(), 2);
    ev.Clear();
    EXPECT_FALSE(ev.HasHandlers());
}

// The first handler is kept apart from the rest: removing it moves the next one up, and the
// order, the count and the look-ups stay those of one list.
TEST(EventTest, RemovingTheFirstHandlerKeepsTheOthersInOrder) {
    Event<void(int)> ev;
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    const auto on = [](Listener& l) { return Delegate<void(int)>::Bind<&Listener::On>(&l); };
    ev += on(a);
    ev += on(b);
    ev += on(c);
    ev -= on(a);
    EXPECT_FALSE(ev.Contains(on(a)));
    EXPECT_TRUE(ev.Contains(on(c)));
    ev.Invoke(1);
    ev -= on(b);
    ev.Invoke(2);
    ev -= on(c);
    EXPECT_FALSE(ev.HasHandlers());
    ev.Invoke(3);
    ev += on(a);
    ev += on(b);
    ev.InvokeSafely(4);
    EXPECT_THAT(log, ::testing::ElementsAre("b1", "c1", "c2", "a4", "b4"));
    EXPECT_EQ(ev.HandlerCount(), 2);
}

// Many handlers added and removed in any order, duplicates among them (removed slots are
// reclaimed later): raises, counts and look-ups always match a plain list, also for a list a
// raise copied while it had gaps.
TEST(EventTest, ManyAddsAndRemovalsBehaveAsAPlainList) {
    Event<void(int)> ev;
    std::vector<std::string> log;
    std::vector<Listener> listeners;
    for (int i = 0; i < 40; ++i) listeners.push_back({&log, "l" + std::to_string(i) + "."});
    const auto on = [&](int i) { return Delegate<void(int)>::Bind<&Listener::On>(&listeners[i]); };
    std::vector<int> model;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 3000; ++round) {
        const int who = static_cast<int>(next(40));
        const uint32_t what = next(10);
        if (what < 5 || model.empty()) {
            ev += on(who);
            model.push_back(who);
        } else if (what < 9) {
            // Mostly the oldest handlers go first, as in a teardown.
            const int target = what < 7 ? model.front() : who;
            ev -= on(target);
            if (auto it = std::find(model.rbegin(), model.rend(), target); it != model.rend())
                model.erase(std::next(it).base());
        } else {
            std::vector<std::string> expected;
            for (int i : model) expected.push_back(listeners[i].name + std::to_string(round));
            log.clear();
            ev.Invoke(round);
            ASSERT_EQ(log, expected) << "round " << round;
        }
        ASSERT_EQ(ev.HandlerCount(), static_cast<int>(model.size()));
        ASSERT_EQ(ev.Contains(on(who)), std::find(model.begin(), model.end(), who) != model.end());
    }
    // A copy of the event shares the gapped list until one of them writes: then each keeps
    // its own handlers, in order.
    ASSERT_GE(model.size(), 2u);
    const auto raise = [&](const Event<void(int)>& e, const std::vector<int>& expectedOrder) {
        std::vector<std::string> expected;
        for (int i : expectedOrder) expected.push_back(listeners[i].name + "0");
        log.clear();
        e.Invoke(0);
        EXPECT_EQ(log, expected);
    };
    const Event<void(int)> copy = ev;
    const std::vector<int> before = model;
    ev -= on(model.back());
    model.pop_back();
    raise(copy, before);
    raise(ev, model);
}

TEST(EventTest, ReentrantRaiseWorks) {
    Event<void(int)> ev;
    std::vector<int> seen;
    ev += [&](int depth) {
        seen.push_back(depth);
        if (depth < 3) ev.Invoke(depth + 1);
    };
    ev.Invoke(0);
    EXPECT_THAT(seen, ::testing::ElementsAre(0, 1, 2, 3));
}

// The list a raise calls outlives the event itself, and copies share handlers until one changes.
TEST(EventTest, ARaiseOutlivesItsEventAndCopiesWriteApart) {
    auto owned = std::make_unique<Event<void()>>();
    std::vector<std::string> log;
    *owned += [&] {
        log.push_back("first");
        owned.reset();  // the owner goes away while its event is being raised
    };
    *owned += [&] { log.push_back("second"); };
    owned->Invoke();
    EXPECT_THAT(log, ::testing::ElementsAre("first", "second"));

    // A lone handler too: a lambda (its state is in the list) and a bound member, each of which
    // destroys its event or swaps itself for another handler while it runs.
    owned = std::make_unique<Event<void()>>();
    const std::string name = "lone lambda";
    *owned += [&, name] {
        owned.reset();
        log.push_back(name);  // the lambda's own copy, still there
    };
    log.clear();
    owned->Invoke();
    EXPECT_THAT(log, ::testing::ElementsAre("lone lambda"));

    struct Swapper {
        std::unique_ptr<Event<void()>>* event;
        std::vector<std::string>* log;
        void Destroy() {
            event->reset();
            log->push_back("member, event gone");
        }
        void Swap() {
            **event -= Delegate<void()>::Bind<&Swapper::Swap>(this);
            **event += Delegate<void()>::Bind<&Swapper::Destroy>(this);
            log->push_back("member, swapped");
        }
    } swapper{&owned, &log};
    owned = std::make_unique<Event<void()>>();
    *owned += Delegate<void()>::Bind<&Swapper::Swap>(&swapper);
    log.clear();
    owned->Invoke();  // the handler added during the raise waits for the next one
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->HandlerCount(), 1);
    owned->Invoke();
    EXPECT_EQ(owned, nullptr);
    EXPECT_THAT(log, ::testing::ElementsAre("member, swapped", "member, event gone"));

    Event<void()> original;
    original += [&] { log.push_back("shared"); };
    Event<void()> copy = original;
    copy += [&] { log.push_back("copy only"); };
    Event<void()> moved = std::move(original);
    log.clear();
    moved.Invoke();
    copy.Invoke();
    EXPECT_THAT(log, ::testing::ElementsAre("shared", "shared", "copy only"));
    copy = moved;
    EXPECT_EQ(copy.HandlerCount(), 1);
}

TEST(EventTest, InvokePropagatesButInvokeSafelyLogsAndGoesOn) {
    Event<void()> ev;
    int after = 0;
    ev += [] { throw std::runtime_error("handler broke"); };
    ev += [&] { ++after; };
    EXPECT_THROW(ev.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);

    engine::Debug::Reset();
    engine::Debug::SetEcho(false);
    engine::Debug::BeginCapture();
    ev.InvokeSafely();
    EXPECT_EQ(after, 1);
    auto lines = engine::Debug::CapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, engine::LogType::Exception);
    EXPECT_THAT(lines[0].text, ::testing::HasSubstr("handler broke"));
    engine::Debug::Reset();
}

}  // namespace
