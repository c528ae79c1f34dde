#include "engine/base/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
