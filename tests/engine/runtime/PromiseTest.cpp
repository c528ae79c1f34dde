/*
 * Builds promise chains, settles their sources by hand and checks what each link then holds. No
 * waiting is involved: handlers run inside Resolve, Reject or the attaching call, so each check
 * can follow directly. Copies of a promise share one state, which lets a test settle a source
 * after handing it to a handler, to All or to Race. A rejection that nobody handles ends up in
 * Debug's captured lines, so tests that leave one behind attach a Catch or clear those lines.
 */
#include "engine/runtime/Promise.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/testing/StaticsTest.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PromiseTest : public testing::StaticsTest {
protected:
    // Rethrowing is how an exception_ptr gives up its text. The pointer must not be null, so call
    // this only on a promise that has been rejected; an error outside std::exception comes back as
    // "?".
    static std::string Message(const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            return ex.what();
        } catch (...) {
            return "?";
        }
    }
};

TEST_F(PromiseTest, ThenChainsValuesOnceResolved) {
    Promise<int> source;
    std::vector<std::string> seen;
    // Each Then yields a new promise of its handler's return type: 21 becomes 42 in the first link
    // and the string "42" in the second.
    auto text = source.Then([](int v) { return v * 2; }).Then([&](int v) {
        seen.push_back("twice");
        return std::to_string(v);
    });
    EXPECT_TRUE(text.IsPending());
    EXPECT_TRUE(seen.empty());

    source.Resolve(21);
    ASSERT_TRUE(text.IsResolved());
    EXPECT_EQ(text.Value(), "42");

    // Handlers attached to a settled promise run at once.
    int late = 0;
    source.Then([&](int v) { late = v; });
    EXPECT_EQ(late, 21);
    EXPECT_THAT(seen, ElementsAre("twice"));
}

TEST_F(PromiseTest, ThenReturningAPromiseWaitsForIt) {
    Promise<int> outer;
    Promise<std::string> inner;
    // The handler returns a promise, and the chain takes on that promise's outcome instead of
    // wrapping it, so the type is Promise<std::string> and not a promise of a promise.
    auto chained = outer.Then([&](int) { return inner; });
    static_assert(std::is_same_v<decltype(chained), Promise<std::string>>);

    outer.Resolve(1);
    EXPECT_TRUE(chained.IsPending());
    inner.Resolve("crate");
    EXPECT_EQ(chained.Value(), "crate");

    Promise<void> step;
    // The source is already resolved, so the handler hands over step at once; the rejection of
    // step afterwards still has to reach the chained promise.
    auto rejected = Promise<void>::Resolved().Then([&] { return step; });
    step.Reject(std::runtime_error("no stock"));
    ASSERT_TRUE(rejected.IsRejected());
    EXPECT_EQ(Message(rejected.Error()), "no stock");
    rejected.Catch([](std::exception_ptr) {});
}

TEST_F(PromiseTest, ErrorSkipsThensUntilACatchRecovers) {
    Promise<int> source;
    std::vector<std::string> steps;
    auto result = source
                      .Then([&](int v) -> int {
                          steps.push_back("first");
                          if (v < 0) throw ArgumentException("negative seeds");
                          return v;
                      })
                      .Then([&](int v) {
                          steps.push_back("skipped");
                          return v;
                      })
                      .Catch([&](const std::exception& e) {
                          steps.push_back(std::string("caught ") + e.what());
                          return 7;
                      })
                      .Then([&](int v) {
                          steps.push_back("after " + std::to_string(v));
                          return v;
                      });
    // With -1 the first handler throws, the second is passed over, the Catch turns the error into
    // 7, and the last Then goes on with 7 as with an ordinary value.
    source.Resolve(-1);
    EXPECT_THAT(steps, ElementsAre("first", "caught negative seeds", "after 7"));
    EXPECT_EQ(result.Value(), 7);

    // A resolved value passes through a Catch untouched.
    EXPECT_EQ(Promise<int>::Resolved(3).Catch([](std::exception_ptr) { return 0; }).Value(), 3);
}

TEST_F(PromiseTest, CatchHandlerForms) {
    // An error that is not a std::exception passes by a handler that wants one.
    bool typedCalled = false;
    std::exception_ptr seen;
    // The error is a plain int, so the handler taking std::exception is skipped and the error
    // travels on to the one that takes any exception_ptr.
    Promise<void>::Rejected(std::make_exception_ptr(42))
        .Catch([&](const std::exception&) { typedCalled = true; })
        .Catch([&](std::exception_ptr e) { seen = e; });
    EXPECT_FALSE(typedCalled);
    ASSERT_TRUE(seen);
    EXPECT_THROW(std::rethrow_exception(seen), int);

    // A Catch that throws rejects the next promise with the new error.
    auto rethrown =
        Promise<int>::Rejected(std::runtime_error("first")).Catch([](const std::exception&) -> int {
            // The lambda spells out its int return type because a body that only throws would
            // deduce void.
            throw std::runtime_error("second");
        });
    EXPECT_EQ(Message(rethrown.Error()), "second");
    // Done writes the unhandled error to the log at once, and the next line drops that entry.
    rethrown.Done();
    Debug::ClearCaptured();
}

TEST_F(PromiseTest, FinallyRunsOnBothOutcomesAndPassesThemOn) {
    int runs = 0;
    auto kept = Promise<int>::Resolved(5).Finally([&] { ++runs; });
    EXPECT_EQ(kept.Value(), 5);

    auto failed = Promise<int>::Rejected(std::runtime_error("wilted")).Finally([&] { ++runs; });
    EXPECT_EQ(Message(failed.Error()), "wilted");
    EXPECT_EQ(runs, 2);

    // A throw inside Finally replaces the good outcome: the resolved promise is followed by a
    // rejected one.
    auto broken = Promise<void>::Resolved().Finally([] { throw std::runtime_error("cleanup"); });
    EXPECT_EQ(Message(broken.Error()), "cleanup");
    failed.Catch([](std::exception_ptr) {});
    broken.Catch([](std::exception_ptr) {});
}

TEST_F(PromiseTest, SettlingIsOnceOnly) {
    Promise<int> p;
    p.Resolve(1);
    EXPECT_THROW(p.Resolve(2), InvalidOperationException);
    EXPECT_THROW(p.Reject(std::runtime_error("late")), InvalidOperationException);
    EXPECT_EQ(p.Value(), 1);

    Promise<int> pending;
    EXPECT_THROW((void)pending.Value(), InvalidOperationException);
    // A null error is refused before the state changes, so the promise is still pending afterwards
    // and can be settled later.
    EXPECT_THROW(pending.Reject(std::exception_ptr{}), ArgumentNullException);
    EXPECT_TRUE(pending.IsPending());
    EXPECT_FALSE(pending.Error());
}

TEST_F(PromiseTest, AllGathersValuesInInputOrderOrFailsFirst) {
    Promise<int> a, b, c;
    auto all = Promise<int>::All({a, b, c});
    // Settling in the order c, a, b shows that results are placed by input position and not by
    // arrival.
    c.Resolve(3);
    a.Resolve(1);
    EXPECT_TRUE(all.IsPending());
    b.Resolve(2);
    EXPECT_THAT(all.Value(), ElementsAre(1, 2, 3));

    Promise<void> x, y;
    auto failed = Promise<void>::All({x, y});
    // y is second in the list but fails first, so its error wins; the later rejection of x changes
    // nothing.
    y.Reject(std::runtime_error("y failed"));
    x.Reject(std::runtime_error("x failed"));
    EXPECT_EQ(Message(failed.Error()), "y failed");
    failed.Catch([](std::exception_ptr) {});

    // With no inputs there is nothing to wait for, so All resolves immediately, with an empty list
    // in the case of int.
    EXPECT_TRUE(Promise<int>::All({}).Value().empty());
    EXPECT_TRUE(Promise<void>::All({}).IsResolved());
}

TEST_F(PromiseTest, RaceTakesTheFirstToSettle) {
    Promise<std::string> slow, fast;
    auto first = Promise<std::string>::Race({slow, fast});
    fast.Resolve("fast");
    slow.Reject(std::runtime_error("too late"));
    EXPECT_EQ(first.Value(), "fast");
    // Losing the race does not handle the loser's own rejection, so slow needs a Catch of its own.
    slow.Catch([](std::exception_ptr) { return std::string(); });

    // Without entrants no promise could ever settle the race, hence an exception and not a promise
    // that stays pending.
    EXPECT_THROW(Promise<int>::Race({}), ArgumentException);
}

TEST_F(PromiseTest, UnhandledRejectionIsLoggedOncePerChain) {
    {
        // The inner block ends the life of source and tail before the log is read. The error
        // passes through three promises, the source and two Thens, yet must give a single line.
        Promise<int> source;
        auto tail = source.Then([](int v) { return v + 1; }).Then([](int v) { return v * 2; });
        source.Reject(std::runtime_error("lost the order"));
    }
    auto lines = Debug::CapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, LogType::Error);
    EXPECT_THAT(lines[0].text, HasSubstr("lost the order"));

    // Handled somewhere along the chain: nothing to report.
    Debug::ClearCaptured();
    {
        Promise<int> source;
        source.Then([](int v) { return v; }).Catch([](std::exception_ptr) { return 0; });
        source.Reject(std::runtime_error("quiet"));
    }
    EXPECT_TRUE(Debug::CapturedLines().empty());

    // Done reports at once, and only once.
    {
        auto p = Promise<void>::Rejected(std::runtime_error("done"));
        p.Done();
        EXPECT_EQ(Debug::CapturedLines().size(), 1u);
    }
    // Destroying p after Done must not add a second line, so the count is taken again outside the
    // block.
    EXPECT_EQ(Debug::CapturedLines().size(), 1u);
}

}  // namespace
}  // namespace engine
