/*
 * Checks how a delegate compares, calls and outlives its target. Delegates are made from bound
 * members, free functions and lambdas, then compared in a table or called, with counters in the
 * targets showing whether a call arrived. Targets come in two kinds: a plain object, and one that
 * offers a life token, whose end turns later calls into no-ops.
 */
#include "engine/base/Delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::Delegate;

// Has no LifeToken, so it stands for a plain target. OnOpen and OnClose share a signature, which
// lets the identity table vary the member alone.
struct Shop {
    int opened = 0;
    void OnOpen() { ++opened; }
    void OnClose() {}
    int Price(int base) const { return base * 2; }
};

// Shared by the whole program, so a test that counts calls must set it to zero first.
int calls = 0;
void FreeA() { ++calls; }
void FreeB() {}

// Something with a life token, as engine objects have: the delegate holds it weakly.
struct Owned {
    // What the token points to is irrelevant; only whether it still has an owner counts.
    std::shared_ptr<void> life = std::make_shared<char>(0);
    int hits = 0;
    const std::shared_ptr<void>& LifeToken() const { return life; }
    void Hit() { ++hits; }
};

TEST(DelegateTest, IdentityTable) {
    Shop a, b;
    // Made once and copied, because a copy equals its source while two lambdas written alike do
    // not.
    auto lambda = Delegate<void()>([] {});
    auto lambdaCopy = lambda;
    struct Row {
        const char* what;
        Delegate<void()> x, y;
        bool equal;
    };
    const Row rows[] = {
        {"same member, same object", Delegate<void()>::Bind<&Shop::OnOpen>(&a),
         Delegate<void()>::Bind<&Shop::OnOpen>(&a), true},
        {"same member, other object", Delegate<void()>::Bind<&Shop::OnOpen>(&a),
         Delegate<void()>::Bind<&Shop::OnOpen>(&b), false},
        {"other member, same object", Delegate<void()>::Bind<&Shop::OnOpen>(&a),
         Delegate<void()>::Bind<&Shop::OnClose>(&a), false},
        {"same free function", &FreeA, &FreeA, true},
        {"other free function", &FreeA, &FreeB, false},
        {"a lambda and its copy", lambda, lambdaCopy, true},
        {"two identical lambdas", [] {}, [] {}, false},
        {"free function and member", &FreeA, Delegate<void()>::Bind<&Shop::OnOpen>(&a), false},
        {"two empty delegates", {}, nullptr, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.x == row.y, row.equal);
    }
}

TEST(DelegateTest, CallsItsTargetWithArgumentsAndResult) {
    Shop shop;
    auto open = Delegate<void()>::Bind<&Shop::OnOpen>(&shop);
    // Both call forms must reach the target, which is why the count below is 2.
    open();
    open.Invoke();
    EXPECT_EQ(shop.opened, 2);
    // A const member with an argument and a result: 21 * 2 = 42.
    EXPECT_EQ((Delegate<int(int)>::Bind<&Shop::Price>(&shop)(21)), 42);
    calls = 0;
    Delegate<void()> free = &FreeA;
    free();
    EXPECT_EQ(calls, 1);
    std::string seen;
    Delegate<void(const std::string&)> lambda = [&](const std::string& s) { seen = s; };
    lambda("hello");
    EXPECT_EQ(seen, "hello");
}

TEST(DelegateTest, EmptyDelegateThrowsAndNullObjectIsRefused) {
    Delegate<void()> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), engine::NullReferenceException);
    // A null object is refused while binding, before any call. The cast gives the null pointer the
    // type the member needs.
    EXPECT_THROW(Delegate<void()>::Bind<&Shop::OnOpen>(static_cast<Shop*>(nullptr)),
                 engine::ArgumentNullException);
}

TEST(DelegateTest, TargetWithLifeTokenIsSkippedOnceItsLifeEnds) {
    Owned owned;
    auto member = Delegate<void()>::Bind<&Owned::Hit>(&owned);
    int lambdaHits = 0;
    // The lambda does not touch the owner; passing it ties the lambda's calls to the owner's life
    // token.
    auto ownedLambda = Delegate<int()>::Bind(&owned, [&] { return ++lambdaHits; });
    member();
    EXPECT_EQ(ownedLambda(), 1);
    // Only the token ends here. The object itself stays in scope, so its hit count can still be
    // read below.
    owned.life.reset();  // what the engine does when the object is destroyed
    member();
    EXPECT_EQ(ownedLambda(), 0);  // skipped: the default value
    EXPECT_EQ(owned.hits, 1);
    // The counter stayed at 1, so the 0 returned above came from skipping the lambda, not from
    // running it.
    EXPECT_EQ(lambdaHits, 1);
    EXPECT_FALSE(member.IsAlive());
}

}  // namespace
