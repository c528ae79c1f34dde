/*
 * Checks asynchronous asset loading: a load returns a handle at once, and its result or failure
 * arrives on a later frame, or when a test that holds loads completes or fails it by key. The
 * first fixture has no scene and moves on by draining the main-thread queue, with its own loader
 * for Picture that records the keys it is asked for. The second runs the engine, for tests that
 * build objects from a template or wait in a routine. Much of the checking concerns release, which
 * invalidates every copy of a handle and must give back exactly one load.
 */
#include "engine/storage/Addressables.h"

#include <gmock/gmock.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/storage/StorageTest.h"

using engine::Addressables;
using engine::AsyncOperationHandle;
using engine::AsyncOperationStatus;
using engine::LogType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A data asset read from JSON. No loader is registered for it here, so it shows the general path
// through Resources, as opposed to Picture's.
struct Balance {
    int coins = 0;
};
ENGINE_RECORD(Balance, coins)

// Stands in for a kind of asset with a loader of its own, as sprites will have.
struct Picture {
    std::string key;
};

// Provides one JSON asset and a Picture loader with three outcomes, chosen by key. Tests compare
// loaded_ with the keys they asked for to see which loads actually reached the loader.
class AddressablesTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        Write(assetDir_ / "Balance" / "Start.json", R"({"coins": 50})");
        // The key is noted before the outcome is decided, so failed loads are recorded too. Null
        // means there is no such asset, while an exception carries its own message to the handle.
        // The lambda holds this, so it may run only while the fixture lives.
        Addressables::RegisterLoader<Picture>([this](const std::string& key) -> std::shared_ptr<Picture> {
            loaded_.push_back(key);
            if (key == "Pictures/Missing") return nullptr;
            if (key == "Pictures/Broken") throw engine::IOException("the file is cut off");
            return std::make_shared<Picture>(Picture{key});
        });
    }

    // One frame's worth of main-thread work.
    static void NextFrame() { engine::MainThread::Drain(); }

    // Makes a listener that adds "tag:key" on success or "tag:error text" on failure. It keeps a
    // reference to the vector, which must therefore outlive the loads it is attached to.
    auto Record(std::vector<std::string>& into, std::string tag) {
        return [&into, tag](AsyncOperationHandle<Picture> h) {
            into.push_back(
                tag + ":" +
                (h.Status() == AsyncOperationStatus::Succeeded ? h.Result()->key : h.OperationException()));
        };
    }

    // Keys passed to the Picture loader, in order, including those that then failed.
    std::vector<std::string> loaded_;
};

TEST_F(AddressablesTest, CompletesOnALaterFrame) {
    auto handle = Addressables::LoadAssetAsync<Balance>("Balance/Start");
    int calls = 0;
    // There is still time to add a listener after the load has started, because completion waits
    // for the main-thread queue to be drained.
    handle.Completed += [&](AsyncOperationHandle<Balance> h) {
        ++calls;
        EXPECT_TRUE(h == handle);
        EXPECT_EQ(h.Result()->coins, 50);
    };
    ASSERT_TRUE(handle.IsValid());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.PercentComplete(), 0.0f);
    EXPECT_TRUE(handle.keepWaiting());
    // Asking for the result too early gives null and does not throw.
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(calls, 0);

    NextFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    EXPECT_FALSE(handle.keepWaiting());
    EXPECT_EQ(handle.Result(), engine::Resources::Load<Balance>("Balance/Start"));  // the shared asset
    // A second frame shows that completion is announced once and not again on each drain.
    NextFrame();
    EXPECT_EQ(calls, 1);

    // Too late to wait: a listener added now is told at once.
    handle.Completed += [&](AsyncOperationHandle<Balance>) { ++calls; };
    EXPECT_EQ(calls, 2);
}

TEST_F(AddressablesTest, LoadStartedByAListenerWaitsForTheNextFrame) {
    std::vector<std::string> order;
    auto first = Addressables::LoadAssetAsync<Picture>("Pictures/A");
    // Declared outside the listener so that the handle it assigns is still there for the second
    // frame.
    AsyncOperationHandle<Picture> second;
    first.Completed += [&](AsyncOperationHandle<Picture>) {
        order.push_back("A");
        second = Addressables::LoadAssetAsync<Picture>("Pictures/B");
        second.Completed += [&](AsyncOperationHandle<Picture>) { order.push_back("B"); };
    };
    // B's load is queued while this drain is running. It must wait for the next one, or a chain of
    // loads started by listeners could keep a single frame going without end.
    NextFrame();
    EXPECT_THAT(order, ElementsAre("A"));
    NextFrame();
    EXPECT_THAT(order, ElementsAre("A", "B"));
}

TEST_F(AddressablesTest, HeldLoadsCompleteInAnyOrder) {
    // While loads are held, passing frames finish nothing. Each load waits for Complete or Fail
    // with its key.
    Addressables::HoldLoads(true);
    std::vector<std::string> told;
    auto a = Addressables::LoadAssetAsync<Picture>("Pictures/A");
    auto b = Addressables::LoadAssetAsync<Picture>("Pictures/B");
    auto c = Addressables::LoadAssetAsync<Picture>("Pictures/C");
    a.Completed += Record(told, "a");
    b.Completed += Record(told, "b");
    c.Completed += Record(told, "c");
    EXPECT_THAT(Addressables::PendingKeys(), ElementsAre("Pictures/A", "Pictures/B", "Pictures/C"));
    for (int i = 0; i < 3; ++i) NextFrame();
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(loaded_.empty());  // nothing read before its turn

    // The loads end in the order of these calls, not the order they were started, and the
    // listeners run inside the calls, with no frame needed in between.
    EXPECT_TRUE(Addressables::Complete("Pictures/C"));
    EXPECT_TRUE(Addressables::Fail("Pictures/B", "no network"));
    EXPECT_TRUE(Addressables::Complete("Pictures/A"));
    // Nothing with this key is waiting any more, so the call reports false.
    EXPECT_FALSE(Addressables::Complete("Pictures/A"));
    EXPECT_THAT(told, ElementsAre("c:Pictures/C", "b:no network", "a:Pictures/A"));
    EXPECT_EQ(b.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(b.Result(), nullptr);
    EXPECT_EQ(Logged(LogType::Error, "\"Pictures/B\": no network"), 1);
    // B is absent because Fail ends a load without going to the loader.
    EXPECT_THAT(loaded_, ElementsAre("Pictures/C", "Pictures/A"));
    EXPECT_TRUE(Addressables::PendingKeys().empty());
}

TEST_F(AddressablesTest, LettingGoOfHeldLoadsCompletesThemNextFrame) {
    Addressables::HoldLoads(true);
    auto a = Addressables::LoadAssetAsync<Picture>("Pictures/A");
    // Two loads of one key stay separate: both are listed as pending and both have to finish.
    auto again = Addressables::LoadAssetAsync<Picture>("Pictures/A");
    EXPECT_THAT(Addressables::PendingKeys(), ElementsAre("Pictures/A", "Pictures/A"));
    // Ending the hold does not complete anything by itself. The waiting loads finish on the next
    // frame, as ordinary ones do.
    Addressables::HoldLoads(false);
    EXPECT_FALSE(a.IsDone());
    NextFrame();
    EXPECT_TRUE(a.IsDone() && again.IsDone());
}

TEST_F(AddressablesTest, ReleaseBeforeCompletionSilencesTheListener) {
    // A load that is held and one already due on the next frame wait in different ways, so release
    // is tried against both.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        Addressables::HoldLoads(held);
        int calls = 0;
        auto handle = Addressables::LoadAssetAsync<Picture>("Pictures/A");
        // A copy refers to the same load, so releasing through one handle invalidates the other.
        auto copy = handle;
        handle.Completed += [&](AsyncOperationHandle<Picture>) { ++calls; };
        Addressables::Release(handle);
        EXPECT_FALSE(handle.IsValid());
        EXPECT_FALSE(copy.IsValid());
        EXPECT_FALSE(copy.keepWaiting());  // a routine waiting on it goes on
        // A released handle can still be asked whether it is valid or waiting, but reading its
        // status throws. Code that may hold a released handle must check IsValid first.
        EXPECT_THROW(copy.Status(), engine::InvalidOperationException);
        EXPECT_FALSE(Addressables::Complete("Pictures/A"));
        NextFrame();
        EXPECT_EQ(calls, 0);
        Addressables::Release(handle);  // again: nothing
    }
    // Reading takes place at completion, so in neither round did the released load get as far as
    // the loader.
    EXPECT_TRUE(loaded_.empty());
}

TEST_F(AddressablesTest, ReleaseAfterCompletionInvalidatesAndFindsTheLoadByAsset) {
    auto handle = Addressables::LoadAssetAsync<Picture>("Pictures/A");
    NextFrame();
    auto picture = handle.Result();
    // A caller that kept only the asset can release as well: the load is found by its result, and
    // the handle becomes invalid just the same.
    Addressables::Release(picture);
    EXPECT_FALSE(handle.IsValid());
    Addressables::Release(std::shared_ptr<Picture>());  // nothing for null
    EXPECT_FALSE(Addressables::ReleaseInstance(nullptr));
}

// Loads released in a row, as a scene's teardown does: each release by handle or
// by asset gives back its own load, and only once.
TEST_F(AddressablesTest, ManyReleasesInARowEachGiveBackTheirOwnLoad) {
    std::vector<AsyncOperationHandle<Picture>> handles;
    // The loader makes a new Picture on each call, so the 300 loads share a key but not an asset.
    // That is what lets a release by asset pick out one load.
    for (int i = 0; i < 300; ++i) handles.push_back(Addressables::LoadAssetAsync<Picture>("Pictures/Same"));
    NextFrame();
    std::vector<std::shared_ptr<Picture>> pictures;
    for (auto& h : handles) pictures.push_back(h.Result());
    // Releases the first 200 by handle, which leaves 300 - 200 = 100 live.
    for (int i = 0; i < 200; ++i) Addressables::Release(handles[i]);
    EXPECT_EQ(Addressables::LiveCount("Pictures/Same"), 100);
    // The asset of a released load is held by none: giving it back again does nothing.
    Addressables::Release(pictures[0]);
    EXPECT_EQ(Addressables::LiveCount("Pictures/Same"), 100);
    Addressables::Release(pictures[299]);
    // The last load alone has gone. Its neighbour with the same key must stay valid, which rules
    // out a search by key.
    EXPECT_FALSE(handles[299].IsValid());
    EXPECT_TRUE(handles[298].IsValid());
    // These are the 99 loads left, 200 to 298, since 299 was released above.
    for (int i = 200; i < 299; ++i) Addressables::Release(pictures[i]);
    EXPECT_EQ(Addressables::LiveCount("Pictures/Same"), 0);
    for (auto& h : handles) EXPECT_FALSE(h.IsValid());
    // Another release of an asset already given back. It must leave nothing behind that would
    // upset the count of the next load with this key, which is 1 below.
    Addressables::Release(pictures[250]);
    auto again = Addressables::LoadAssetAsync<Picture>("Pictures/Same");
    NextFrame();
    EXPECT_EQ(Addressables::LiveCount("Pictures/Same"), 1);
    Addressables::Release(again.Result());
    EXPECT_FALSE(again.IsValid());
}

TEST_F(AddressablesTest, FailuresAreReportedThroughTheHandle) {
    struct Case {
        const char* key;
        const char* why;
    };
    // Each row fails for a different reason: the loader returns null, the loader throws, the key
    // leads out of the asset folder, or the key is empty.
    const Case cases[] = {
        {"Pictures/Missing", "no asset \"Pictures/Missing\""},
        {"Pictures/Broken", "the file is cut off"},
        {"../Pictures/A", "not a valid asset key"},
        {"", "not a valid asset key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Even a malformed key gives a handle and fails on the next frame instead of throwing
        // here, so callers need one way of handling errors.
        auto handle = Addressables::LoadAssetAsync<Picture>(c.key);
        int calls = 0;
        handle.Completed += [&](AsyncOperationHandle<Picture> h) {
            ++calls;
            EXPECT_EQ(h.Result(), nullptr);
        };
        NextFrame();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        EXPECT_THAT(handle.OperationException(), HasSubstr(c.why));
    }
    EXPECT_THAT(loaded_, ElementsAre("Pictures/Missing", "Pictures/Broken"));  // bad keys never reach it
    // Data assets without a file fail the same way.
    auto balance = Addressables::LoadAssetAsync<Balance>("Balance/Nothing");
    NextFrame();
    EXPECT_EQ(balance.Status(), AsyncOperationStatus::Failed);
}

TEST_F(AddressablesTest, AThrowingListenerIsLoggedAndTheOthersRun) {
    auto handle = Addressables::LoadAssetAsync<Picture>("Pictures/A");
    int calls = 0;
    // Added first on purpose: the second listener can run only if the exception is caught for each
    // listener separately.
    handle.Completed += [](AsyncOperationHandle<Picture>) { throw std::runtime_error("listener broke"); };
    handle.Completed += [&](AsyncOperationHandle<Picture>) { ++calls; };
    NextFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Logged(LogType::Exception, "listener broke"), 1);
}

TEST_F(AddressablesTest, ResetForgetsLoadsAndTheLoadersTestsRegistered) {
    Addressables::HoldLoads(true);
    auto held = Addressables::LoadAssetAsync<Picture>("Pictures/A");
    auto posted = Addressables::LoadAssetAsync<Balance>("Balance/Start");
    // Clears the hold and the pending list together. The next frame then finishes neither load,
    // and their handles can still be asked whether they are done.
    Addressables::ResetForTests();
    EXPECT_FALSE(Addressables::IsHoldingLoads());
    EXPECT_TRUE(Addressables::PendingKeys().empty());
    NextFrame();
    EXPECT_FALSE(held.IsDone());
    EXPECT_FALSE(posted.IsDone());  // its completion was already on its way, and is dropped
    // Without the test's loader a Picture goes through Resources, which cannot read it.
    loaded_.clear();
    auto picture = Addressables::LoadAssetAsync<Picture>("Pictures/A");
    (void)picture;
    EXPECT_TRUE(loaded_.empty());
}

}  // namespace

namespace {

// Runs the engine's frames and offers a popup template with one child, Panel, so that a copy can
// be checked for its contents as well as its root.
class AddressablesEngineTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::RegisterTemplate("Popups/ExitPopup", [](engine::GameObject& root) {
            engine::GameObject::Create("Panel", root.transform());
        });
    }
};

TEST_F(AddressablesEngineTest, InstantiateAsyncBuildsACopyUnderTheParentOnALaterFrame) {
    auto* canvas = engine::GameObject::Create("Canvas");
    auto handle = Addressables::InstantiateAsync("Popups/ExitPopup", canvas->transform());
    // Starting the call builds nothing. The copy appears under the parent during the following
    // step.
    EXPECT_EQ(canvas->transform()->childCount(), 0);
    Step();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    engine::GameObject* popup = handle.Result();
    ASSERT_NE(popup, nullptr);
    // The copy is named after the last part of the key, with "(Clone)" added.
    EXPECT_EQ(popup->name(), "ExitPopup(Clone)");
    EXPECT_EQ(popup->transform()->parent(), canvas->transform());
    EXPECT_EQ(popup->transform()->GetChild(0)->gameObject()->name(), "Panel");

    EXPECT_TRUE(Addressables::ReleaseInstance(popup));
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(Addressables::ReleaseInstance(canvas));  // not made by a load: left alone
    // Gives the destruction a frame to take effect before the children are counted.
    Step();
    EXPECT_EQ(canvas->transform()->childCount(), 0);
    ExpectNoErrors();
}

TEST_F(AddressablesEngineTest, InstantiateAsyncFailures) {
    auto missing = Addressables::InstantiateAsync("Popups/Nothing");
    auto* parent = engine::GameObject::Create("Parent");
    auto orphan = Addressables::InstantiateAsync("Popups/ExitPopup", parent->transform());
    // The parent disappears between the request and its completion. The load has to notice this
    // when its turn comes and fail, since attaching the copy would use a destroyed transform.
    engine::Object::DestroyImmediate(parent);
    Step();
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(orphan.Status(), AsyncOperationStatus::Failed);
    EXPECT_THAT(orphan.OperationException(), HasSubstr("parent was destroyed"));
    EXPECT_EQ(orphan.Result(), nullptr);
}

// A component whose routine waits for a load and then notes how it ended, for the test to read
// from outside.
class Loader : public engine::MonoBehaviour {
public:
    // The key is taken by value because the coroutine is still running after the call returns. A
    // reference to the caller's temporary string would dangle by then.
    engine::Routine LoadThenShow(std::string key) {
        auto handle = Addressables::LoadAssetAsync<Balance>(key);
        co_await handle;
        // The wait also ends when the handle is released, and Status would throw on it then, so
        // validity is checked first.
        status = handle.IsValid() ? handle.Status() : AsyncOperationStatus::None;
        finished = true;
    }
    AsyncOperationStatus status = AsyncOperationStatus::None;
    // Tells a routine that is still waiting from one that ended with status None after a release.
    bool finished = false;
};

TEST_F(AddressablesEngineTest, RoutinesCanAwaitALoad) {
    Addressables::HoldLoads(true);
    auto* loader = engine::GameObject::Create("Loader")->AddComponent<Loader>();
    loader->StartRoutine(loader->LoadThenShow("Balance/Start"));
    // Held loads do not finish by themselves, so the routine must still be suspended after three
    // frames.
    RunFrames(3);
    EXPECT_FALSE(loader->finished);
    // A failure wakes the routine just as a success would. The frames that follow give it time to
    // resume and store the status.
    EXPECT_TRUE(Addressables::Fail("Balance/Start", "offline"));
    RunFrames(2);
    EXPECT_TRUE(loader->finished);
    EXPECT_EQ(loader->status, AsyncOperationStatus::Failed);
}

}  // namespace
