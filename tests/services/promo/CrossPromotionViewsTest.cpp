/*
 * Checks the views that promote other games: the interstitial, the strip of three banners, the
 * icons and the install button. A list or a single game goes in through SuccessGamesEvent,
 * HandleGames or SetGame; a view picks from it, downloads the picture from a local test server,
 * has it decoded on a background thread and puts it on its Image. The server's routes make that
 * path fail at different steps, and the interstitial can then fall back on a picture kept in
 * PlayerPrefs. Downloads and decoding take an unknown number of frames, so tests run frames until
 * a condition holds. Random picks are repeated over fixed seeds, so a failure can be reproduced.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/BackgroundPngDecoder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/UrlHandler.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "services/promo/CrossPromotionState.h"
#include "services/promo/NimboCrossGameEntry.h"
#include "services/promo/NimboCrossInterstatial.h"
#include "services/promo/NimboCrossPromo.h"
#include "services/promo/StoreLinks.h"
#include "tests/services/promo/PromoFixture.h"

namespace {

using namespace Corvane::CrossPromotion;
using engine::services::UrlHandler;

// A blank picture of the given size. The tests recognise the usual 8 by 4 one by its width.
std::string Png(int width, int height) { return engine::Texture2D(width, height).EncodeToPNG(); }

// The level decides the rank in the interstitial's choice: 2 goes first, 1 may be picked when no
// other game has 2, and 0 is not promoted.
NimboGame Game(std::string name, int level = 1) {
    NimboGame g;
    g.name = std::move(name);
    g.cross_promotion = level;
    return g;
}

class CrossPromotionViewsTest : public promo_test::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        auto& s = server_.server();
        // Any name under /pic/ gives the same picture, and only this route counts downloads. The
        // count is atomic because handlers run on the server's threads.
        s.Get("/pic/.*", [this](const httplib::Request&, httplib::Response& res) {
            ++downloads_;
            res.set_content(Png(8, 4), "image/png");
        });
        // Answers with success, so the download itself is fine and the refusal has to come from
        // looking at the content.
        s.Get("/notpng", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("GIF89a", "image/gif");
        });
        // A well-formed PNG with few bytes, so it gets past the download and is refused for its
        // width in pixels.
        s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Png(2049, 1), "image/png");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        s.Get("/heavy", [](const httplib::Request&, httplib::Response& res) {
            // Starts with a valid picture and is padded with zeros to one byte over the limit, so
            // only the size check can refuse it.
            std::string body = Png(8, 4);
            body.resize(NimboCrossPicture::kMaxPictureBytes + 1, '\0');
            res.set_content(body, "image/png");
        });
        StartServer();
        // Pictures decode on the decoder's thread: the usual bound is far from a busy machine's
        // worst, so only the tests that mean to run out of time do.
        NimboCrossPicture::maxDecodeSeconds = 60.0;
    }

    // An icon view showing a placeholder until a picture arrives.
    struct Icon {
        engine::ui::Image* image;
        NimboCrossGameIcon* view;
    };
    Icon MakeIcon() {
        auto* object = engine::GameObject::Create("Icon");
        // The Image comes first, with its placeholder, so that the view finds it on its own object
        // and a later isPlaceholder check tells whether it was replaced.
        auto* image = object->AddComponent<engine::ui::Image>();
        image->SetSprite(engine::Sprite::Placeholder("CrossPromo/Icon"));
        return {image, object->AddComponent<NimboCrossGameIcon>()};
    }

    NimboCrossInterstatial* MakeInterstitial() {
        auto* object = engine::GameObject::Create("Interstitial");
        auto* view = object->AddComponent<NimboCrossInterstatial>();
        auto* background = engine::GameObject::Create("Background");
        background->AddComponent<engine::ui::Image>();
        auto* panel = engine::GameObject::Create("Panel");
        // The panel starts hidden, so tests of Show can tell from its active state whether the
        // routine opened it.
        panel->SetActive(false);
        // These settings must be in place before the Step below: Start checks them and subscribes
        // to the list event only when they are there.
        view->background = background;
        view->uiGO = panel;
        view->gameName = "Sunny Acre";
        view->tutorialFinishedPlayerPrefsKey = "TutorialFinished";
        Step();  // Start: settings checked, subscribed
        return view;
    }

    std::atomic<int> downloads_{0};
};

TEST_F(CrossPromotionViewsTest, TheInterstitialPicksAsTheRulesSay) {
    struct Case {
        const char* name;
        std::vector<NimboGame> list;
        std::set<std::string> allowed;  // empty: nothing promoted
    };
    // In the first row this game holds the only 2 but is passed over, so the pick falls to A or B
    // at 1. In the fourth, A at 2 keeps C at 1 out. Only when nothing else can be promoted, as in
    // the last row, does the game show itself.
    const Case cases[] = {
        {"only this game first, two others may",
         {Game("Sunny Acre", 2), Game("A", 1), Game("B", 1)},
         {"A", "B"}},
        {"no first, one other may", {Game("Sunny Acre", 0), Game("A", 1), Game("B", 0)}, {"A"}},
        {"all never", {Game("Sunny Acre", 0), Game("A", 0)}, {}},
        {"two first, one of them this game", {Game("A", 2), Game("Sunny Acre", 2), Game("C", 1)}, {"A"}},
        {"only this game, nothing else", {Game("Sunny Acre", 2)}, {"Sunny Acre"}},
    };
    auto* view = MakeInterstitial();
    for (const auto& c : cases) {
        // The pick is random, so a forbidden game might turn up only now and then. Forty seeds
        // make that more likely to show, and the trace names the seed that did it.
        for (int seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            // Seeded before the event, because the pick is made while the event is being raised.
            engine::Random::InitState(seed);
            // Forgets the previous pick; otherwise the row that expects no game would still find
            // the last one.
            view->SetGame(std::nullopt);
            CrossPromotionState::SuccessGamesEvent.Invoke(c.list);
            if (c.allowed.empty()) {
                EXPECT_FALSE(view->game().has_value());
            } else {
                ASSERT_TRUE(view->game().has_value());
                EXPECT_TRUE(c.allowed.count(view->game()->name)) << view->game()->name;
            }
        }
    }
    ExpectNoErrors();
}

TEST_F(CrossPromotionViewsTest, MissingSettingsLeaveTheInterstitialDeaf) {
    auto* view = engine::GameObject::Create("Interstitial")->AddComponent<NimboCrossInterstatial>();
    Step();
    ExpectLog(":: Add a Game Name!", engine::LogType::Error);
    // A configured interstitial would pick this game at once, so the missing pick shows that the
    // view did not subscribe.
    CrossPromotionState::SuccessGamesEvent.Invoke(std::vector<NimboGame>{Game("A", 2)});
    EXPECT_FALSE(view->game().has_value());
}

TEST_F(CrossPromotionViewsTest, TheInterstitialFallsBackOnItsStoredPicture) {
    auto* view = MakeInterstitial();
    NimboGame game = Game("A", 2);
    game.intersitial = Url("/pic/a.png");
    game.androidLink = "market://details?id=a";
    game.iOSLink = "https://store.example.invalid/a";
    view->SetGame(game);
    // This successful load has to come first: it fills the stored copy that the three failing
    // addresses below fall back on.
    ASSERT_TRUE(FramesUntil([&] { return view->hasBeenLoaded; }));
    EXPECT_FALSE(view->usingMemory);
    ASSERT_NE(view->image()->sprite(), nullptr);
    EXPECT_EQ(view->image()->sprite()->texture()->width(), 8);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(NimboCrossInterstatial::ImagePrefsKey));
    // The link stored with the picture is the one for the current platform, here the Android one.
    EXPECT_EQ(engine::PlayerPrefs::GetString(NimboCrossInterstatial::WebLinkPrefsKey),
              "market://details?id=a");

    struct Case {
        const char* name;
        const char* path;
    };
    for (const Case c :
         {Case{"failed", "/missing"}, Case{"not a picture", "/notpng"}, Case{"too large", "/huge"}}) {
        SCOPED_TRACE(c.name);
        // Once the view shows its stored copy it stops downloading, so the flag is cleared for
        // each address to be tried at all.
        view->usingMemory = false;
        game.intersitial = Url(c.path);
        // Removes the picture left from before, so that the width of 8 found below can only come
        // from this row's fallback.
        view->image()->SetSprite(nullptr);
        view->SetGame(game);
        // SetGame takes the flag back at once, so the wait below cannot end on the previous load.
        EXPECT_FALSE(view->hasBeenLoaded);
        ASSERT_TRUE(FramesUntil([&] { return view->hasBeenLoaded; }));
        EXPECT_TRUE(view->usingMemory);
        ASSERT_NE(view->image()->sprite(), nullptr);
        // The width is that of the stored /pic/a.png, also for the route that serves 2049 pixels.
        EXPECT_EQ(view->image()->sprite()->texture()->width(), 8);
    }
    ExpectLog("No internet conection or couldn't download the image");
    // From the stored copy, a refresh downloads nothing.
    const int before = downloads_;
    game.intersitial = Url("/pic/b.png");
    view->SetGame(game);
    EXPECT_EQ(view->downloadingCount(), 0);
    RunFrames(3);
    EXPECT_EQ(downloads_, before);
}

TEST_F(CrossPromotionViewsTest, WithoutAStoredPictureAFailureShowsNothing) {
    auto* view = MakeInterstitial();
    NimboGame game = Game("A", 2);
    game.intersitial = Url("/missing");
    view->SetGame(game);
    ASSERT_TRUE(Settle());
    // The flag stays false on a failure without a stored copy, and the show routine opens the
    // panel only once it is true.
    EXPECT_FALSE(view->hasBeenLoaded);
    EXPECT_FALSE(view->usingMemory);
    EXPECT_EQ(view->image()->sprite(), nullptr);
}

TEST_F(CrossPromotionViewsTest, PicturesOnlyFromAllowedHosts) {
    // Replaces the allowed hosts with an empty list. The address is one that loads in the fallback
    // test, so only the host rule can stop it, and the zero count shows that the rule is applied
    // before a request is sent.
    engine::Settings::Set(MakerServer::PictureHostsSetting, nlohmann::json::array());
    auto* view = MakeInterstitial();
    NimboGame game = Game("A", 2);
    game.intersitial = Url("/pic/a.png");
    view->SetGame(game);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(downloads_, 0);
    EXPECT_FALSE(view->hasBeenLoaded);
}

TEST_F(CrossPromotionViewsTest, TheShowRoutineWaitsThenGivesUp) {
    struct Case {
        const char* name;
        float loadedAfter;  // < 0: never
        bool cancel;
        float runFor;
        bool shown;
    };
    // The routine first waits about 2 s for the logo, then looks every 0.2 s whether the picture
    // is loaded. In the second row it loads at 5.0 s and is shown by 5.3 s, at the next look. In
    // the third, 51 waits end near 2.1 + 10.2 = 12.3 s, and the row runs one second longer.
    const Case cases[] = {
        {"loaded before the logo time", 0.5f, false, 2.2f, true},
        {"loaded during the polling", 5.0f, false, 5.3f, true},
        {"never loaded: gives up after 51 waits", -1, false, 2.1f + 0.2f * 51 + 1, false},
        {"cancelled", 5.0f, true, 5.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = MakeInterstitial();
        view->SetGame(Game("A", 2));  // no picture address: it stays unloaded until the test says
        view->hasBeenLoaded = false;
        // Set before Show, so the cancelled row differs from the one that loads during polling
        // only in this flag and a slightly longer run.
        view->cancelLoad = c.cancel;
        view->Show();
        float elapsed = 0;
        // Steps of 0.05 s are a quarter of the polling interval, so the flag is raised close to
        // the wanted time and several frames fall between two looks.
        while (elapsed < c.runFor) {
            if (c.loadedAfter >= 0 && elapsed >= c.loadedAfter) view->hasBeenLoaded = true;
            Step(0.05f);
            elapsed += 0.05f;
        }
        EXPECT_EQ(view->uiGO->activeSelf(), c.shown);
        // Each row builds its own view. The old one is destroyed, and a frame run for that to take
        // effect, so it does not go on polling or listening during the next row.
        engine::Object::Destroy(view->gameObject());
        RunFrames(1);
    }
    // Past the last poll the routine has ended: a late picture shows nothing.
    auto* view = MakeInterstitial();
    view->Show();
    // 52 waits and half a second more come to 13.0 s, past the end of the 51 waits that the
    // routine allows.
    RunFor(2.1f + 0.2f * 52 + 0.5f);
    view->hasBeenLoaded = true;
    RunFor(1.0f);
    EXPECT_FALSE(view->uiGO->activeSelf());
}

TEST_F(CrossPromotionViewsTest, LinksFollowThePlatformAndOnlySafeSchemesOpen) {
    auto* view = MakeInterstitial();
    NimboGame game = Game("A", 2);
    game.androidLink = "market://details?id=a";
    game.iOSLink = "https://store.example.invalid/a";
    view->SetGame(game);
    auto* button = engine::GameObject::Create("Install")->AddComponent<engine::ui::Button>();
    auto* install = button->gameObject()->AddComponent<NimboCrossInstallButton>();
    install->SetGame(game);

    // The interstitial reads the platform at the click, not when it gets its game: the same view,
    // set up once, opens the iOS link here and the Android link after the switch below.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    view->ClickPromo();
    button->onClick.Invoke();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    view->ClickPromo();
    EXPECT_EQ(UrlHandler::opened(),
              (std::vector<std::string>{"https://store.example.invalid/a", "market://details?id=a",
                                        "market://details?id=a"}));

    // The plain http address has the same host and path as the accepted https one, so the scheme
    // alone makes the difference.
    for (const char* bad :
         {"intent://details#Intent;end", "javascript:alert(1)", "http://store.example.invalid/a"}) {
        EXPECT_FALSE(StoreLinks::Open(bad)) << bad;
    }
    // Still the three links from the clicks: a refused address must not reach the URL handler. The
    // accepted scheme is tried after this so that it cannot disturb the count.
    EXPECT_EQ(UrlHandler::opened().size(), 3u);
    EXPECT_TRUE(StoreLinks::Open("itms-apps://itunes.example.invalid/app/1"));
}

TEST_F(CrossPromotionViewsTest, TheStripShowsDifferentOtherGamesOrStaysEmpty) {
    auto* object = engine::GameObject::Create("Strip");
    // Kept inactive until the banners and the game's own name are set, so that the strip wakes up
    // complete.
    object->SetActive(false);
    auto* strip = object->AddComponent<NimboCrossPromo>();
    for (int i = 0; i < 3; ++i) {
        auto* banner = engine::GameObject::Create("Banner" + std::to_string(i));
        banner->AddComponent<engine::ui::Image>();
        strip->banners[static_cast<size_t>(i)] = banner;
    }
    strip->gameName = "Sunny Acre";
    object->SetActive(true);

    const std::vector<NimboGame> all = {Game("Sunny Acre"), Game("A"), Game("B"), Game("C")};
    for (const bool selfFirst : {true, false}) {
        // One to four games, with this game always among them, leave zero to three others for the
        // three banners.
        for (size_t count = 1; count <= all.size(); ++count) {
            for (int seed = 1; seed <= 20; ++seed) {
                SCOPED_TRACE("count " + std::to_string(count) + " seed " + std::to_string(seed));
                std::vector<NimboGame> list(all.begin(), all.begin() + static_cast<long>(count));
                // Moves this game from the front to the back: with three games the list becomes A,
                // B, Sunny Acre. Its place must not matter.
                if (!selfFirst) std::rotate(list.begin(), list.begin() + 1, list.end());
                engine::Random::InitState(seed);
                // The short lists are the hard ones: with fewer other games than banners, drawing
                // again until a new name turns up would go on for ever.
                strip->HandleGames(list);  // must end
                std::set<std::string> shown;
                int filled = 0;
                for (const auto& name : strip->gameNames) {
                    // An empty name marks a banner that was left without a game.
                    if (name.empty()) continue;
                    ++filled;
                    EXPECT_NE(name, "Sunny Acre");
                    EXPECT_TRUE(shown.insert(name).second) << "twice: " << name;
                }
                // Every other game fits, up to three banners.
                const int others = static_cast<int>(std::count_if(
                    list.begin(), list.end(), [](const NimboGame& g) { return g.name != "Sunny Acre"; }));
                EXPECT_EQ(filled, std::min(3, others));
            }
        }
    }
}

TEST_F(CrossPromotionViewsTest, IconsKeepTheirPlaceholderUnlessAPictureArrives) {
    struct Case {
        const char* path;
        bool replaced;
    };
    for (const Case c :
         {Case{"/missing", false}, Case{"/notpng", false}, Case{"/huge", false}, Case{"/pic/i", true}}) {
        SCOPED_TRACE(c.path);
        // A new icon for each address, so a picture from one row cannot pass for the result of
        // another.
        auto* object = engine::GameObject::Create("Icon");
        auto* image = object->AddComponent<engine::ui::Image>();
        image->SetSprite(engine::Sprite::Placeholder("CrossPromo/Icon"));
        auto* icon = object->AddComponent<NimboCrossGameIcon>();
        NimboGame game = Game("A");
        game.storeIcon = Url(c.path);
        icon->SetGame(game);
        ASSERT_TRUE(Settle());
        // Unlike the interstitial, an icon shows no stored picture when a download fails; it keeps
        // the placeholder it began with.
        EXPECT_EQ(image->sprite()->texture()->isPlaceholder(), !c.replaced);
    }
}

// A downloaded picture is decoded off the main thread: the frames go on meanwhile, and the
// picture shows once it is decoded.
TEST_F(CrossPromotionViewsTest, FramesGoOnWhileADownloadedPictureDecodes) {
    // Held before the download starts, as a small picture could otherwise be decoded before the
    // checks below get to run.
    engine::BackgroundPngDecoder::HoldForTests(true);
    const Icon icon = MakeIcon();
    NimboGame game = Game("A");
    game.storeIcon = Url("/pic/i");
    icon.view->SetGame(game);
    // A pending count of 1 means that the download is over and the decode is queued, so what
    // follows concerns the decode alone.
    ASSERT_TRUE(FramesUntil([] { return engine::BackgroundPngDecoder::PendingCount() == 1; }));
    const int frame = engine::Time::frameCount();
    // The decoder stands still during these frames, so a view that waited for it on the main
    // thread would hang here.
    RunFrames(30);
    EXPECT_EQ(engine::Time::frameCount(), frame + 30);
    EXPECT_TRUE(icon.image->sprite()->texture()->isPlaceholder());
    // The count covers the decode as well as the download.
    EXPECT_EQ(icon.view->downloadingCount(), 1);

    // Released before settling, since the view would otherwise go on waiting for a decode that
    // cannot finish.
    engine::BackgroundPngDecoder::HoldForTests(false);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(icon.image->sprite()->texture()->isPlaceholder());
    EXPECT_EQ(icon.image->sprite()->texture()->width(), 8);
    EXPECT_EQ(icon.view->downloadingCount(), 0);
}

// Too large a download, or a decode that does not finish in time, is refused with a clear
// warning and shows nothing, also once the late decode is done.
TEST_F(CrossPromotionViewsTest, ATooLargeOrTooSlowPictureIsRefused) {
    const Icon heavy = MakeIcon();
    NimboGame game = Game("A");
    game.storeIcon = Url("/heavy");
    heavy.view->SetGame(game);
    ASSERT_TRUE(Settle());
    ExpectLog("A cross-promotion picture is not shown: the answer is larger than 2097152 bytes",
              engine::LogType::Warning);
    EXPECT_TRUE(heavy.image->sprite()->texture()->isPlaceholder());

    // With no time allowed, a decode that is not ready at once is late, and holding the decoder
    // makes sure that it is not ready. The limit is static; SetUp puts it back to 60 s for the
    // next test.
    NimboCrossPicture::maxDecodeSeconds = 0.0;
    engine::BackgroundPngDecoder::HoldForTests(true);
    const Icon slow = MakeIcon();
    game.storeIcon = Url("/pic/i");
    slow.view->SetGame(game);
    // The view gives up while the decoder still holds the work, so its own count can reach 0
    // before the decode is done.
    ASSERT_TRUE(FramesUntil([&] { return slow.view->downloadingCount() == 0; }));
    ExpectLog("A cross-promotion picture is not shown: the picture did not decode within 0 s",
              engine::LogType::Warning);
    // The hold is static too, so releasing it also leaves the decoder running for later tests.
    engine::BackgroundPngDecoder::HoldForTests(false);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(slow.image->sprite()->texture()->isPlaceholder());
}

TEST_F(CrossPromotionViewsTest, AStripTapIsCountedAndOpensNothing) {
    auto* strip = engine::GameObject::Create("Strip")->AddComponent<NimboCrossPromo>();
    strip->gameNames = {"A", "B", ""};
    // Index 1 is the second banner, "B". Index 7 lies outside the three banners and must be
    // ignored, so only one event is recorded.
    strip->ClickBannerPromo(1);
    strip->ClickBannerPromo(7);
    EXPECT_TRUE(UrlHandler::opened().empty());
    const auto events = engine::services::AnalyticsLog::Records("engine");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Banner Promo Click");
    EXPECT_EQ(events[0].data, (nlohmann::ordered_json{{"Game Name", "B"}}));
}

}  // namespace
