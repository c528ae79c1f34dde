#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/save/SaveManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/stores/MainStoreBuyButtons.h"
#include "economy/stores/SeedStoreManager.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Rect.h"
#include "engine/base/SystemClock.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/PlayerView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "farm/menus/RearrangeUI.h"
#include "farm/objects/DecorationObject.h"
#include "farm/objects/HarvestableObject.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/windows/MenuController.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/NewLevelUI.h"
#include "progression/profile/PlayerProfileManager.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "scenes/GameScenes.h"
#include "scenes/TutorialBuilders.h"
#include "selling/customers/CustomerBehavior.h"
#include "selling/rewards/DailyRewardController.h"
#include "selling/rewards/MailboxController.h"
#include "selling/salebox/SaleBoxManager.h"
#include "selling/salebox/SaleboxContainer.h"
#include "selling/stands/SaleStandObject.h"
#include "tests/fixtures/FarmPlay.h"
#include "tests/fixtures/GameLaunch.h"
#include "tests/fixtures/PhonePlay.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::testing::Drawn;
using engine::testing::PlayerView;
using engine::testing::Sight;
using engine::testing::TextMatch;
using ::testing::HasSubstr;

// One thing a look over the screen takes in: what is on top at a point, and the point.
struct Sighting {
    Drawn drawn;
    Vector2 at;
};

// The tutorial's veil: a dark, see-through layer over everything else.
bool IsVeil(const Drawn& d) {
    return d.kind == engine::DrawKind::Image && d.color.r < 0.05f && d.color.g < 0.05f && d.color.b < 0.05f &&
           d.color.a >= 0.3f && d.color.a < 1.0f;
}

// The picture an interface element or a world object draws, if it is one.
std::shared_ptr<engine::Sprite> PictureOf(const Drawn& d) {
    GameObject* go = d.gameObject();
    if (go == nullptr) return nullptr;
    if (auto* image = go->GetComponent<engine::ui::Image>()) return image->sprite();
    if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) return renderer->sprite();
    return nullptr;
}

bool Shows(const Drawn& d, const char* picture) {
    const std::shared_ptr<engine::Sprite> drawn = PictureOf(d);
    const std::shared_ptr<engine::Sprite> wanted = engine::Sprite::Load(picture);
    return drawn != nullptr && wanted != nullptr && drawn->name == wanted->name;
}

// The folder the pictures of the steps go to: SUNNYACRE_TEST_PICTURES when set, else
// "first-session" beside the test program, in the build tree.
std::filesystem::path PictureFolder() {
    if (std::optional<std::filesystem::path> folder = game_test::PicturesFolder()) return *folder;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::current_path() : program.parent_path()) / "first-session";
}

// The first session as a new player plays it, from the studio splash to the tutorial's end and
// the next start. SDL draws every frame off-screen at a phone's size; the test finds what to press
// only in what is drawn (a button's words, the tutorial's cut-out and drag hand, a picture where a
// player would look) and taps, drags and types only where that thing shows on top. It reads the
// game's state to check what each beat did, never to find what to press.
class FirstSessionPlayTest : public game_test::PhonePlayTest {
protected:
    // ---- what a player sees ----

    // What a look over the whole screen takes in: the top-most picture at points `step` pixels
    // apart, each once, where it was first seen.
    std::vector<Sighting> Glance(float step = 24.0f) const {
        std::vector<Sighting> out;
        std::unordered_set<int> seen;
        for (float y = step / 2; y < game_test::kPhoneHeight; y += step)
            for (float x = step / 2; x < game_test::kPhoneWidth; x += step)
                if (std::optional<Drawn> d = view_->TopAt({x, y}); d && seen.insert(d->instanceId).second)
                    out.push_back({*d, {x, y}});
        return out;
    }

    // The clear hole the tutorial's veil leaves round what the step asks for, while it shows.
    std::optional<Rect> Hole() const {
        std::vector<Rect> veil;
        // A dark layer over the whole screen is a window's backdrop, seen through the hole.
        for (const Sighting& s : Glance(12.0f)) {
            const Rect& r = s.drawn.rect;
            const bool wholeScreen = r.xMin() <= 0 && r.yMin() <= 0 && r.xMax() >= game_test::kPhoneWidth &&
                                     r.yMax() >= game_test::kPhoneHeight;
            if (IsVeil(s.drawn) && !wholeScreen) veil.push_back(r);
        }
        if (veil.empty()) return std::nullopt;
        auto veiled = [&](Vector2 p) {
            return std::any_of(veil.begin(), veil.end(), [&](const Rect& r) { return r.Contains(p); });
        };
        std::vector<Vector2> clear;
        Vector2 sum;
        for (float y = 6; y < game_test::kPhoneHeight; y += 12)
            for (float x = 6; x < game_test::kPhoneWidth; x += 12)
                if (!veiled({x, y})) {
                    clear.push_back({x, y});
                    sum += Vector2(x, y);
                }
        if (clear.empty()) return std::nullopt;
        const Vector2 middle = sum / static_cast<float>(clear.size());
        const Vector2 c = *std::min_element(clear.begin(), clear.end(), [&](Vector2 a, Vector2 b) {
            return (a - middle).sqrMagnitude() < (b - middle).sqrMagnitude();
        });
        // From inside the hole out to the veil's edges.
        float left = 0, right = game_test::kPhoneWidth, bottom = 0, top = game_test::kPhoneHeight;
        for (const Rect& r : veil) {
            const bool acrossX = r.xMin() <= c.x && c.x <= r.xMax();
            const bool acrossY = r.yMin() <= c.y && c.y <= r.yMax();
            if (acrossX && r.yMin() >= c.y) top = std::min(top, r.yMin());
            if (acrossX && r.yMax() <= c.y) bottom = std::max(bottom, r.yMax());
            if (acrossY && r.xMax() <= c.x) left = std::max(left, r.xMax());
            if (acrossY && r.xMin() >= c.x) right = std::min(right, r.xMin());
        }
        const Rect hole = Rect::MinMaxRect(left, bottom, right, top);
        // A veil leaves nothing else clear: a dark panel of a window is no cut-out.
        const Rect inside = Rect::MinMaxRect(left - 2, bottom - 2, right + 2, top + 2);
        for (const Vector2& p : clear)
            if (!inside.Contains(p)) return std::nullopt;
        return hole;
    }

    // The tutorial's drag hand, while it is drawn.
    GameObject* Hand() const {
        for (const Sighting& s : Glance())
            if (Shows(s.drawn, "Tutorial/HandIcon")) return s.drawn.gameObject();
        return nullptr;
    }

    struct Drag {
        Vector2 from, to;
    };
    // Watches the hand go round its path: it sets off from the piece to carry, goes to where the
    // piece goes, rests and jumps back to the start. The drag runs from where it sets off to where
    // it rests.
    std::optional<Drag> WatchHand(GameObject* hand) {
        std::vector<Vector2> path;
        for (int frame = 0; frame < 200; ++frame) {
            Step();
            const Sight s = view_->Look(hand);
            if (s.visible) path.push_back(s.rect.center());
        }
        size_t jump = 0;
        float longest = 0;
        for (size_t i = 1; i < path.size(); ++i)
            if (const float d = (path[i] - path[i - 1]).magnitude(); d > longest) {
                longest = d;
                jump = i;
            }
        if (longest < 40.0f) return std::nullopt;
        return Drag{path[jump], path[jump - 1]};
    }

    // A tap on something drawn on the interface: on the control it is part of when that takes the
    // tap (a button's caption takes none of its own).
    bool TapShown(const Drawn& d, engine::testing::CallSite at = {}) {
        GameObject* go = d.gameObject();
        if (go == nullptr) {
            ADD_FAILURE_AT(at.file, at.line) << d.Describe() << " is gone";
            return false;
        }
        if (go->GetComponentInParent<engine::ui::Canvas>(true) == nullptr)
            return view_->TapWorldObject(go, 0, at);
        if (auto* events = engine::ui::EventSystem::current())
            if (GameObject* hit = events->RaycastAt(d.rect.center()).gameObject;
                hit != nullptr && go->transform()->IsChildOf(hit->transform()))
                go = hit;
        return view_->TapDrawn(go, 0, at);
    }

    // What a player taps when the tutorial shows the hole: what is drawn on top in its middle.
    bool TapInHole(const Rect& hole, engine::testing::CallSite at = {}) {
        std::optional<Drawn> top = view_->TopAt(hole.center());
        if (!top) {
            ADD_FAILURE_AT(at.file, at.line) << "nothing is drawn in the middle of the tutorial's cut-out";
            return false;
        }
        // Aimed at the middle of the hole: the ground there, not the middle of the whole farm.
        GameObject* go = top->gameObject();
        if (go != nullptr && go->GetComponentInParent<engine::ui::Canvas>(true) == nullptr)
            return view_->TapWorldObjectAt(go, hole.center(), 0, at);
        top->rect = Rect(hole.center(), Vector2(0, 0));
        return TapShown(*top, at);
    }

    // Runs until `text` is drawn on the screen.
    bool RunUntilShown(const std::string& text, float seconds = 5.0f, TextMatch match = TextMatch::Exact) {
        return RunUntil([&] { return !view_->FindText(text, match).empty(); }, seconds);
    }
    bool RunUntilHole(float seconds = 5.0f) {
        return RunUntil([&] { return Hole().has_value(); }, seconds);
    }

    // A picture of the screen as it is now, for the step's gallery; what it shows is read, and no
    // text may be a localisation key the player cannot read.
    void Picture(const std::string& name) {
        EXPECT_TRUE(SavePicture(PictureFolder(), name + ".png")) << "the picture of " << name;
        for (const Drawn& label : view_->Labels())
            EXPECT_FALSE(LooksLikeAKey(label.text)) << name << ": " << label.Describe() << " shows a key";
    }
    // "CROP_CARROT_NAME": capitals, digits and underscores, with at least one underscore.
    static bool LooksLikeAKey(const std::string& text) {
        return text.find('_') != std::string::npos &&
               std::all_of(text.begin(), text.end(), [](unsigned char c) {
                   return std::isupper(c) != 0 || std::isdigit(c) != 0 || c == '_';
               });
    }

    // Every text a window shows is big enough to read on the phone: a line at least this many
    // pixels high (a 12-pixel font).
    static constexpr float kReadableLine = 14.0f;
    void ExpectReadable(const char* windowId, engine::testing::CallSite at = {}) const {
        const engine::Transform* window = Menus()->GetWindowByID(windowId)->transform();
        for (const Drawn& label : view_->Labels())
            if (const GameObject* go = label.gameObject();
                go != nullptr && go->transform()->IsChildOf(window))
                if (label.rect.height < kReadableLine)
                    ADD_FAILURE_AT(at.file, at.line)
                        << windowId << ": " << label.Describe() << " is too small to read ("
                        << label.rect.height << " pixels high)";
    }

    // The same for the words drawn over the farm (a stand's stock and countdown, the mailbox's and
    // the sale box's countdowns): what `beat` shows there reads on the phone.
    void ExpectFarmWordsReadable(const char* beat, engine::testing::CallSite at = {}) const {
        int seen = 0;
        for (const Drawn& label : view_->Labels()) {
            const GameObject* go = label.gameObject();
            const auto* canvas = go != nullptr ? go->GetComponentInParent<engine::ui::Canvas>(true) : nullptr;
            if (canvas == nullptr || canvas->renderMode() != engine::ui::RenderMode::WorldSpace) continue;
            ++seen;
            if (label.rect.height < kReadableLine)
                ADD_FAILURE_AT(at.file, at.line)
                    << beat << ": " << label.Describe() << " is too small to read (" << label.rect.height
                    << " pixels high)";
        }
        if (seen == 0) ADD_FAILURE_AT(at.file, at.line) << beat << ": no words show over the farm";
    }

    // ---- starting and quitting ----

    // The splash, the consent scene on a first start, the title and the loading, into the game.
    void Launch() {
        GameScenes::Register({});
        engine::SceneManager::LoadScene(GameScenes::StudioSplashIndex);
        ASSERT_TRUE(
            RunUntil([&] { return game_test::GameLoaded() || !view_->FindText("Accept").empty(); }, 40.0f))
            << "the splash leads on";
        if (!game_test::GameLoaded()) PlayConsent();
        ASSERT_TRUE(RunUntil(game_test::GameLoaded, 40.0f)) << "the game loads";
        RunFor(1.0f);  // the cover fades, the actions make their first checks
    }

    // The age a label of the screen shows, if one shows a number.
    std::optional<int> AgeShown() const {
        for (const Drawn& label : view_->Labels())
            if (!label.text.empty() && std::all_of(label.text.begin(), label.text.end(),
                                                   [](unsigned char c) { return std::isdigit(c) != 0; }))
                return std::stoi(label.text);
        return std::nullopt;
    }

    // The privacy panel is accepted; on the age gate the finger takes the slider's handle, drawn
    // under the question, and moves it right until the age shows, then confirms.
    void PlayConsent() {
        Picture("00-privacy");
        ASSERT_TRUE(view_->TapText("Accept"));
        ASSERT_TRUE(RunUntilShown("How old are you?"));
        const Drawn question = view_->FindText("How old are you?").front();
        engine::ui::Slider* slider = nullptr;
        for (float y = question.rect.yMin(); y > 0 && slider == nullptr; y -= 4.0f)
            if (std::optional<Drawn> d = view_->TopAt({question.rect.center().x, y}); d && d->gameObject())
                slider = d->gameObject()->GetComponentInParent<engine::ui::Slider>();
        ASSERT_NE(slider, nullptr) << "no slider is drawn under the question";
        ASSERT_NE(slider->handleRect(), nullptr);
        const Sight handle = view_->Look(slider->handleRect()->gameObject());
        ASSERT_TRUE(handle.visible) << "the slider's handle " << handle.why;
        const std::optional<Rect> track = view_->PictureRect(slider->gameObject());
        ASSERT_TRUE(track.has_value());
        engine::input::Input::FeedTouchBegin(0, handle.point);
        Step();
        bool reached = false;
        for (Vector2 p = handle.point; p.x < track->xMax() && !reached; p.x += 2.0f) {
            engine::input::Input::FeedTouchMove(0, p);
            Step();
            reached = AgeShown() == 30;
        }
        engine::input::Input::FeedTouchEnd(0);
        Step();
        ASSERT_TRUE(reached) << "the age never showed 30";
        Picture("00-age-gate");
        ASSERT_TRUE(view_->TapText("OK"));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("PlayerAge", 0), 30);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("GDPR_NonConsent", -1), 0);
    }

    // Quit (the save is flushed on the way out) and start the game again on the same data; the
    // events sent so far are kept in the tally, as the log starts empty on every run.
    void QuitAndRestart() {
        Quit();
        Tally();
        StartAgain();
        Launch();
    }
    void Tally() {
        for (const std::string& e : engine::services::AnalyticsLog::EventNames("engine")) ++earlierRuns_[e];
    }
    static bool Saved(const std::string& key) {
        return DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(key, false);
    }
    static bool StepDone(const std::string& name) { return Saved("Tutorial:" + name); }
    static int SentCount(const std::string& name) {
        int n = 0;
        for (const std::string& e : engine::services::AnalyticsLog::EventNames("engine")) n += e == name;
        return n;
    }
    // Over every run of the session so far.
    int SentInAllRuns(const std::string& name) const {
        auto it = earlierRuns_.find(name);
        return SentCount(name) + (it == earlierRuns_.end() ? 0 : it->second);
    }
    // No step's or sender's one-time event went out twice over all runs.
    void ExpectNoOneTimeEventTwice() const {
        for (const std::string& id : TutorialBuilders::SenderIds()) {
            const std::string name = id.substr(id.find(':') + 1);
            EXPECT_LE(SentInAllRuns(name), 1) << name;
        }
    }

    static TesseraFramework::MenuController* Menus() { return TesseraFramework::MenuController::Instance(); }
    static bool Showing(const char* id) { return Menus()->IsWindowShowing(id); }

    // The dirt heaps drawn on the screen, where a player sees them.
    std::vector<GameObject*> DirtShown() const {
        std::vector<GameObject*> out;
        for (const Sighting& s : Glance(16.0f))
            if (Shows(s.drawn, "Tutorial/dirt_soil")) out.push_back(s.drawn.gameObject());
        return out;
    }
    // The heaps still on the farm, shown or not (for checks).
    static int DirtLeft() {
        int n = 0;
        for (const char* name : {"Dirt_1", "Dirt_2", "Dirt_3"})
            if (GameObject* d = GameObject::Find(name); d != nullptr && d->activeInHierarchy()) ++n;
        return n;
    }

    // The player waits: frames run and the device clock moves with them (it stands still
    // otherwise), until `done` or `maxSeconds`.
    bool WaitUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float waited = 0.0f; waited < maxSeconds; waited += 0.25f) {
            if (done()) return true;
            engine::SystemClock::AdvanceFake(engine::TimeSpan::FromSeconds(0.25));
            RunFor(0.25f);
        }
        return done();
    }

    static InventoryDataEntity& Inventory() { return InventoryDataController::Instance()->MyInventoryData(); }
    static std::string FirstSeedId() {
        return SeedStoreManager::instance()->storeData->firstSeed.get()->ID();
    }

    // ---- the beats ----

    // The profile opens by itself: the player steps to the names, taps the name shown beside its
    // "Random name" button, types a name and confirms.
    void PlayProfile() {
        ASSERT_TRUE(RunUntil([] { return Showing("Profile"); }, 5.0f)) << "a new save opens the profile";
        RunFor(1.0f);
        Picture("01-profile");
        ASSERT_TRUE(view_->TapText("Next"));
        RunFor(0.5f);
        ASSERT_TRUE(view_->TapText("Next"));
        RunFor(0.5f);
        const std::vector<Drawn> random = view_->FindText("Random name");
        ASSERT_FALSE(random.empty()) << "the names page shows:" << LabelsShown();
        std::optional<Drawn> name;
        for (const Drawn& d : view_->Labels())
            if (std::abs(d.rect.center().y - random.front().rect.center().y) < 40.0f &&
                d.rect.xMax() < random.front().rect.xMin())
                name = d;
        ASSERT_TRUE(name.has_value()) << "no name shows beside \"Random name\":" << LabelsShown();
        ASSERT_TRUE(TapShown(*name)) << "the name field takes a tap";
        engine::input::Input::FeedText(std::string(name->text.size(), '\b') + "Rosa");
        Step();
        engine::input::Input::FeedText("\n");
        Step();
        RunFor(0.5f);
        EXPECT_FALSE(view_->FindText("Rosa").empty()) << "the typed name shows:" << LabelsShown();
        Picture("01-profile-name");
        ASSERT_TRUE(view_->TapText("Next"));
        RunFor(0.5f);
        ASSERT_TRUE(view_->TapText("Confirm"));
        ASSERT_TRUE(RunUntil([] { return !Showing("Profile"); }, 5.0f));
        EXPECT_TRUE(StepDone("Tutorial_Profile"));
        EXPECT_EQ(PlayerProfileManager::Instance()->PlayerName(), "Rosa");
    }

    // A tutorial dialog shows by itself; the player taps its continue button until it hides,
    // which does its step.
    void PlayDialog(const char* dialogId, const char* step, const std::string& picture) {
        SCOPED_TRACE(dialogId);
        ASSERT_TRUE(RunUntil([] { return Showing(DialogUI::kWindowId); }, 5.0f)) << "the dialog shows";
        auto* window = dynamic_cast<DialogUI*>(Menus()->GetWindowByID(DialogUI::kWindowId));
        EXPECT_EQ(window->MyDialogData()->dialogId, dialogId);
        // The line types itself out: read it once it stands still (the clocks of the bar tick on).
        auto lines = [&] {
            std::string out;
            for (const Drawn& d : view_->Labels())
                if (d.text.size() >= 12) out += d.text + "\n";
            return out;
        };
        std::string before = lines();
        for (int i = 0; i < 20; ++i) {
            RunFor(0.5f);
            const std::string now = lines();
            if (!now.empty() && now == before) break;
            before = now;
        }
        EXPECT_FALSE(StepDone(step)) << "open while the dialog shows";
        Picture(picture);
        ExpectReadable(DialogUI::kWindowId);
        for (int i = 0; i < 40 && Showing(DialogUI::kWindowId); ++i) {
            ASSERT_TRUE(view_->TapText("Continue"));
            RunUntil([] { return !Showing(DialogUI::kWindowId); }, 0.5f);
        }
        // Left the moment the window starts hiding, which is when its step is done.
        ASSERT_FALSE(Showing(DialogUI::kWindowId)) << "the taps reach the end";
        EXPECT_TRUE(StepDone(step));
    }

    // The camera brings the dirt into view; each heap goes with a tap on it.
    void PlayDirt() {
        RunFor(1.0f);
        Picture("03-dirt");
        ASSERT_EQ(DirtShown().size(), 3u) << "the three heaps show";
        for (int i = 0; i < 3; ++i) {
            const std::vector<GameObject*> dirt = DirtShown();
            ASSERT_FALSE(dirt.empty());
            ASSERT_TRUE(view_->TapWorldObject(dirt.front()));
            RunFrames(2);
        }
        EXPECT_TRUE(DirtShown().empty());
        EXPECT_EQ(DirtLeft(), 0);
        RunFor(0.5f);
        EXPECT_TRUE(StepDone("Tutorial_CleanDirt"));
    }

    // The tutorial cuts its veil round what to press: the player taps what shows in the hole.
    void TapTheGuide(const std::string& picture = {}, engine::testing::CallSite at = {}) {
        if (!RunUntilHole()) {
            Picture(picture.empty() ? "unguided" : picture);
            ADD_FAILURE_AT(at.file, at.line)
                << "the tutorial shows nothing to press; labels:" << LabelsShown();
            return;
        }
        RunFor(0.5f);  // the veil fades in
        const std::optional<Rect> hole = Hole();
        if (!hole) {
            ADD_FAILURE_AT(at.file, at.line) << "the cut-out went away";
            return;
        }
        if (!picture.empty()) Picture(picture);
        TapInHole(*hole, at);
    }

    // The store opens from the cut-out on the bar; of its offers the tutorial shows the first
    // seed's, whose buy shows the reward.
    void PlayBuySeed() {
        TapTheGuide("05-store-button");
        ASSERT_TRUE(RunUntil([] { return Showing("MainStore"); }, 3.0f)) << "the store opens";
        RunFor(1.0f);
        int open = 0;
        for (MainStoreCropBuyButton* b : engine::FindObjectsOfType<MainStoreCropBuyButton>())
            if (b->gameObject()->activeInHierarchy() && b->cropData && b->canvasGroup->interactable()) {
                ++open;
                EXPECT_EQ(b->CropID(), FirstSeedId());
            }
        EXPECT_EQ(open, 1) << "before the first buy only the first seed can be bought";
        const int32_t owned = Inventory().GetSeedCropsAmount(FirstSeedId());
        TapTheGuide("05-first-seed");
        ASSERT_TRUE(RunUntil([] { return Showing("MainStoreBuyItem"); }, 3.0f)) << "the offer opens";
        RunFor(0.5f);
        ExpectReadable("MainStoreBuyItem");
        TapTheGuide("05-buy");
        ASSERT_TRUE(RunUntil([] { return Showing("NewReward"); }, 3.0f));
        RunFor(2.0f);  // the reward's entrance
        Picture("05-reward");
        ExpectReadable("NewReward");
        for (int i = 0; i < 10 && Showing("NewReward"); ++i) {
            ASSERT_TRUE(view_->TapText("Close"));
            RunFor(0.5f);
        }
        ASSERT_FALSE(Showing("NewReward"));
        EXPECT_FALSE(Showing("MainStore")) << "the tutorial's buy leaves the store";
        EXPECT_TRUE(StepDone("Tutorial_BuySeed"));
        EXPECT_EQ(Inventory().GetSeedCropsAmount(FirstSeedId()), owned + 1);
    }

    // The inventory opens from the cut-out on the bar; the hand shows the seed carried onto a
    // plot, and the player carries it there.
    void PlaySow() {
        TapTheGuide("06-inventory-button");
        ASSERT_TRUE(RunUntil([] { return Showing(InventoryUI::kWindowId); }, 3.0f));
        RunFor(0.5f);
        GameObject* hand = nullptr;
        for (int i = 0; i < 10 && (hand = Hand()) == nullptr; ++i) TapTheGuide();  // its pages
        ASSERT_NE(hand, nullptr) << "the hand shows the seed's way";
        Picture("06-sow");
        const std::optional<Drag> drag = WatchHand(hand);
        ASSERT_TRUE(drag.has_value()) << "the hand goes nowhere";
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        const auto before = farm->PlacedHarvestablesDictionary();
        const int32_t owned = Inventory().GetSeedCropsAmount(FirstSeedId());
        game_test::Carry(drag->from, drag->to);
        for (const auto& [cell, crop] : farm->PlacedHarvestablesDictionary())
            if (!before.contains(cell)) sownPlot_ = cell;
        EXPECT_EQ(farm->PlacedHarvestablesDictionary().size(), before.size() + 1) << "the seed is sown";
        EXPECT_EQ(Inventory().GetSeedCropsAmount(FirstSeedId()), owned - 1);
        EXPECT_TRUE(StepDone("OpenSeed_Inventory"));
        sownAt_ = engine::Camera::main()->ScreenToWorldPoint({drag->to.x, drag->to.y, 0});
    }

    // The mailbox dialog's end unlocks the mailbox: saved with its step at once, shown a moment
    // later.
    void PlayMailboxUnlock() {
        EXPECT_FALSE(MailboxController::IsMailboxUnlocked());
        PlayDialog("TutorialMailbox", "Tutorial_MailboxDialog", "07-mailbox-dialog");
        EXPECT_TRUE(StepDone("Tutorial_UnlockMailbox"));
        EXPECT_TRUE(MailboxController::IsMailboxUnlocked());
    }

    // The first letter comes in; the tutorial cuts out the mailbox, a tap on it claims the letter,
    // whose reward window the player closes.
    void PlayMailboxClaim() {
        MailboxController* mailbox = MailboxController::Instance();
        ASSERT_TRUE(WaitUntil([&] { return mailbox->mailboxState() == MailboxState::Ready; }, 70.0f))
            << "the first letter comes in";
        const int32_t claimed = MailboxController::ClaimedTimes();
        TapTheGuide("08-mailbox");
        ASSERT_TRUE(RunUntil([] { return Showing("NewReward"); }, 3.0f)) << "the tap reaches the mailbox";
        RunFor(2.0f);
        Picture("08-letter");
        for (int i = 0; i < 10 && Showing("NewReward"); ++i) {
            ASSERT_TRUE(view_->TapText("Close"));
            RunFor(0.5f);
        }
        ASSERT_FALSE(Showing("NewReward"));
        EXPECT_EQ(MailboxController::ClaimedTimes(), claimed + 1);
        EXPECT_TRUE(StepDone("OpenMailbox"));
    }

    HarvestableObject* SownCrop() const {
        auto& placed = FarmObjectSceneController::Instance()->PlacedHarvestablesDictionary();
        auto it = placed.find(sownPlot_);
        return it == placed.end() ? nullptr : dynamic_cast<HarvestableObject*>(it->second.get());
    }

    // The claim filled the harvest coin pool and opened "CanGrowFirstCrop": the sown crop grows
    // and ripens while the player waits.
    void PlayFirstCropRipens() {
        EXPECT_GT(MailboxController::HarvestCoinsPool(), 0)
            << "the first letter filled the harvest coin pool";
        EXPECT_TRUE(SunnyAcreTutorial::IsConditionalFullfilled("CanGrowFirstCrop"));
        ASSERT_NE(SownCrop(), nullptr);
        WaitUntil([] { return false; }, 3.0f);  // a few seconds in, to see it growing
        Picture("09-growing");
        EXPECT_TRUE(WaitUntil(
            [&] {
                return SownCrop()->GetHarvestableState() == HarvestableConstants::HarvestableState::Ripening;
            },
            120.0f))
            << "the first crop grows once the gate is open";
    }

    // The player taps the ripe crop where they sowed it: the coins of the harvest pool fly to the
    // wallet and the crop grows again.
    void PlayHarvest() {
        const int32_t coins = CurrencyManager::Instance()->RealCoins();
        const int32_t pool = MailboxController::HarvestCoinsPool();
        RunFor(0.5f);
        Picture("10-ripe");
        const engine::Vector3 world = engine::Camera::main()->WorldToScreenPoint(sownAt_);
        const Vector2 at(world.x, world.y);
        const std::optional<Drawn> crop = view_->TopAt(at);
        ASSERT_TRUE(crop.has_value()) << "nothing is drawn where the seed went";
        ASSERT_TRUE(view_->TapWorldObjectAt(crop->gameObject(), at));
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_Harvest"); }, 3.0f))
            << "the tap reaches the ripe crop";
        EXPECT_EQ(Inventory().TimesHarvestedProducts, 1);
        EXPECT_EQ(SownCrop()->GetHarvestableState(), HarvestableConstants::HarvestableState::Vegetative)
            << "it grows again";
        EXPECT_LT(MailboxController::HarvestCoinsPool(), pool);
        const int32_t harvested = pool - MailboxController::HarvestCoinsPool();
        EXPECT_TRUE(
            RunUntil([&] { return CurrencyManager::Instance()->RealCoins() - coins == harvested; }, 10.0f))
            << "the coins fly to the wallet";
    }

    static SaleStandObject* Stand() {
        for (SaleStandObject* s : engine::FindObjectsOfType<SaleStandObject>())
            if (s->gameObject()->activeInHierarchy()) return s;
        return nullptr;
    }

    // The farm's stand is ready after its first short wait; the tutorial cuts out its sell
    // button, whose tap sells the stored vegetables for coins and a point of experience.
    void PlayStandSale() {
        SaleStandObject* stand = Stand();
        ASSERT_NE(stand, nullptr) << "the farm starts with a stand";
        ASSERT_TRUE(
            WaitUntil([&] { return stand->StandState() == SaleStandObject::StandStates::Usable; }, 40.0f))
            << "the stand's first wait ends";
        ASSERT_TRUE(stand->CanSellProducts()) << "the stand has enough to sell";
        const int32_t coins = CurrencyManager::Instance()->RealCoins();
        TapTheGuide("11-stand");
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_StandSale"); }, 3.0f)) << "the tap sells";
        EXPECT_EQ(Inventory().TimesSoldProducts, 1);
        EXPECT_TRUE(RunUntil([&] { return CurrencyManager::Instance()->RealCoins() > coins; }, 10.0f));
        EXPECT_TRUE(
            WaitUntil([&] { return stand->StandState() == SaleStandObject::StandStates::Waiting; }, 1.0f))
            << "the stand waits again";
        ExpectFarmWordsReadable("the stand's stock and countdown");
    }

    // The stand's sale brings the tutorial customer, who comes in and waits with an order; the
    // tutorial cuts them out, a tap on them opens the sell window, and its button sells them what
    // they asked for.
    void PlayTutorialCustomer() {
        ASSERT_TRUE(WaitUntil([&] { return Hole().has_value(); }, 30.0f))
            << "the tutorial customer comes in and waits";
        TapTheGuide("12-customer");
        ASSERT_TRUE(RunUntil([] { return Showing(CustomerBehavior::kSellWindowId); }, 2.0f))
            << "the tap reaches the customer";
        RunFor(1.0f);
        ExpectReadable(CustomerBehavior::kSellWindowId);
        // Each number of the order says what it is.
        for (const char* what : {"Wanted", "In storage", "Coins", "Experience"})
            EXPECT_FALSE(view_->FindText(what).empty()) << "the sell window shows no \"" << what << "\"";
        TapTheGuide("12-sell");
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_Customer"); }, 5.0f)) << "the customer buys";
        EXPECT_EQ(Inventory().TimesSoldProducts, 2);
    }

    // The customer's experience fills the first level: the level-up window shows its cards, and a
    // tap on them once they are in closes it.
    void PlayLevelUp() {
        ASSERT_TRUE(RunUntil([] { return Showing(NewLevelUI::kWindowId); }, 15.0f))
            << "the two sales fill the first level: " << FarmLevelManager::Instance()->GetCurrentLevelPoints()
            << " points";
        EXPECT_EQ(FarmLevelManager::Instance()->GetCurrentLevel(), 2);
        auto* window = dynamic_cast<NewLevelUI*>(Menus()->GetWindowByID(NewLevelUI::kWindowId));
        ASSERT_TRUE(RunUntil([&] { return window->isTapEnabled; }, 5.0f)) << "the cards come in";
        EXPECT_TRUE(StepDone("Tutorial_LevelUp"));
        EXPECT_FALSE(Showing(DialogUI::kWindowId)) << "the area dialog waits for the level-up window";
        ExpectReadable(NewLevelUI::kWindowId);
        // The coins' card shows the coin's picture, from where the game's pictures are.
        const std::shared_ptr<engine::Sprite> coin = engine::Sprite::Load("UI/Icons/Coin");
        bool coinShown = false;
        for (const Sighting& s : Glance(12.0f))
            if (const std::shared_ptr<engine::Sprite> p = PictureOf(s.drawn);
                p && p->texture() && coin->texture())
                coinShown |= p->texture()->name == coin->texture()->name;
        EXPECT_TRUE(coinShown) << "the coins' card shows no coin";
        TapTheGuide("13-level-up");
        ASSERT_TRUE(RunUntil([] { return !Showing(NewLevelUI::kWindowId); }, 2.0f))
            << "the tap closes the level-up window";
        // The level opened the sale box.
        EXPECT_TRUE(RunUntil([] { return SaleBoxManager::instance()->HasUnlockedSaleBox(); }, 2.0f));
    }

    static TilemapUnlockableBlock* Area(const char* id) {
        auto& areas = TilemapUnlockableBlock::UnlocabkeBlocksDictionary();
        auto it = areas.find(id);
        return it == areas.end() ? nullptr : it->second.get();
    }

    // The area dialog asks for the next area: the tutorial cuts it out, a tap on it opens its buy
    // window, the coins buy it, and once it has unlocked a tap on it claims it.
    void PlayArea() {
        ASSERT_TRUE(RunUntil([] { return Showing(DialogUI::kWindowId); }, 5.0f)) << "the area dialog shows";
        auto* dialog = dynamic_cast<DialogUI*>(Menus()->GetWindowByID(DialogUI::kWindowId));
        EXPECT_EQ(dialog->MyDialogData()->dialogId, "CleanArea2");
        RunFor(1.0f);
        TilemapUnlockableBlock* area = Area("Area_2");
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(area->State(), TilemapUnlockableState::Locked);
        EXPECT_TRUE(area->IsUnlockingEnabled()) << "the level allows a second area";
        TapTheGuide("14-area");
        ASSERT_TRUE(RunUntil([] { return Showing("BuyNewArea"); }, 2.0f)) << "the tap reaches the area";
        RunFor(1.0f);
        EXPECT_TRUE(StepDone("Tutorial_AreaDialog")) << "the buy window put the dialog away";
        ExpectReadable("BuyNewArea");
        TapTheGuide("14-area-buy");
        ASSERT_TRUE(WaitUntil([&] { return area->State() == TilemapUnlockableState::Claimable; }, 5.0f))
            << "bought, it unlocks";
        EXPECT_FALSE(Showing("BuyNewArea"));
        TapTheGuide("14-area-claim");
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_BuyArea"); }, 3.0f)) << "the tap claims the area";
        EXPECT_EQ(area->State(), TilemapUnlockableState::Unlocked);
    }

    // The motorbike brings the first box: the tutorial cuts out the box, then a stored product to
    // put in a slot, then the send button, which sends the box for coins.
    void PlaySaleBox() {
        SaleboxContainer* box = engine::FindObjectOfType<SaleboxContainer>();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return box->canOpenBox; }, 20.0f)) << "the first box arrives";
        TapTheGuide("15-sale-box");
        ASSERT_TRUE(RunUntil([] { return Showing(SaleboxContainer::kWindowId); }, 2.0f))
            << "the tap reaches the box";
        RunFor(1.0f);
        ExpectReadable(SaleboxContainer::kWindowId);
        TapTheGuide("15-product");
        RunFor(0.5f);
        const int32_t coins = CurrencyManager::Instance()->RealCoins();
        TapTheGuide("15-send");
        ASSERT_TRUE(RunUntil([] { return StepDone("Tutorial_SaleBox"); }, 5.0f)) << "the box is sent";
        EXPECT_FALSE(Showing(SaleboxContainer::kWindowId));
        EXPECT_TRUE(RunUntil([&] { return CurrencyManager::Instance()->RealCoins() > coins; }, 3.0f))
            << "the box's coins land in the wallet";
    }

    // The decoration dialog, then the inventory's furniture page from the cut-outs: the hand shows
    // the free decoration carried onto the new area, and the player carries it there.
    void PlayFreeDecoration() {
        PlayDialog("TutorialDecoration", "Tutorial_DecoDialog", "16-decoration-dialog");
        TapTheGuide("16-inventory-button");
        ASSERT_TRUE(RunUntil([] { return Showing(InventoryUI::kWindowId); }, 3.0f));
        RunFor(0.5f);
        GameObject* hand = nullptr;
        for (int i = 0; i < 4 && (hand = Hand()) == nullptr; ++i)
            TapTheGuide(i == 0 ? "16-furniture-tab" : "");
        ASSERT_NE(hand, nullptr) << "the hand shows the decoration's way";
        Picture("16-decoration");
        const std::optional<Drag> drag = WatchHand(hand);
        ASSERT_TRUE(drag.has_value()) << "the hand goes nowhere";
        const auto& decorations = FarmDataController::Instance()->MyFarmData().Decorations_SaveData;
        const size_t placed = decorations.size();
        game_test::Carry(drag->from, drag->to);
        ASSERT_EQ(decorations.size(), placed + 1);
        const engine::Vector2Int cell{decorations.back()->xOrigin(), decorations.back()->yOrigin()};
        EXPECT_THAT(Area("Area_2")->targetTiles(), ::testing::Contains(cell)) << "it stands on the new area";
        ASSERT_TRUE(RunUntil([] { return StepDone("OpenDeco_Inventory"); }, 3.0f))
            << "the decoration is placed";
        for (int i = 0; i < 4 && Menus()->IsAnyWindowShowing(); ++i) {
            engine::testing::PressKey(engine::input::KeyCode::Escape);
            RunFor(1.0f);
        }
    }

    // The tutorial cuts out a piece of the starting furniture: a tap on it picks it up for moving,
    // and the hand then shows it carried to its cell; the player carries it there, and the drop
    // ends the step by itself.
    void PlayFurniture(const char* step, const char* tag, engine::Vector2Int target,
                       const std::string& picture) {
        SCOPED_TRACE(tag);
        TapTheGuide(picture);
        RunFor(1.0f);
        FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
        auto* piece = dynamic_cast<DecorationObject*>(farm->SelectedFarmObject());
        ASSERT_NE(piece, nullptr) << "the tap opens the edit of a piece";
        EXPECT_EQ(piece->MySaveData()->ObjectTag(), tag);
        EXPECT_TRUE(Showing(RearrangeUI::WindowId));
        // The edit's own controls say what they do.
        for (const char* control : {"Accept", "Cancel", "Rotate", "Remove"})
            EXPECT_FALSE(view_->FindText(control).empty()) << "the edit shows no \"" << control << "\"";
        GameObject* hand = nullptr;
        const bool shown = RunUntil([&] { return (hand = Hand()) != nullptr; }, 5.0f);
        Picture(picture + "-carry");
        ASSERT_TRUE(shown) << "the hand shows the way";
        const std::optional<Drag> drag = WatchHand(hand);
        ASSERT_TRUE(drag.has_value()) << "the hand goes nowhere";
        game_test::Carry(drag->from, drag->to);
        EXPECT_EQ(piece->OriginCoord(), (engine::Vector3Int{target.x, target.y, 0})) << tag << " is carried";
        EXPECT_EQ(farm->SelectedFarmObject(), nullptr);
        EXPECT_FALSE(Showing(RearrangeUI::WindowId));
        ASSERT_TRUE(RunUntil([step] { return StepDone(step); }, 3.0f)) << tag << " stands on its cell";
        int saved = 0;
        for (const auto& d : FarmDataController::Instance()->MyFarmData().Decorations_SaveData)
            saved += d->ObjectTag() == tag && d->xOrigin() == target.x && d->yOrigin() == target.y;
        EXPECT_EQ(saved, 1) << "the save has " << tag << " on its cell";
    }

    // The daily reward's week is a row of seven cards, today's drawn larger than the others; the
    // player taps today's.
    void TapTodaysReward() {
        struct Day {
            Drawn label;
            Rect card;
        };
        std::vector<Day> cards;
        for (const Drawn& label : view_->Labels()) {
            // Just over the words, on what they are written on.
            const std::optional<Drawn> card = view_->TopAt({label.rect.center().x, label.rect.yMax() + 3});
            if (card && card->kind == engine::DrawKind::Image &&
                card->rect.width < game_test::kPhoneWidth / 4.0f)
                cards.push_back({label, card->rect});
        }
        std::optional<Day> today;
        for (const Day& day : cards) {
            const auto inRow = std::count_if(cards.begin(), cards.end(), [&](const Day& other) {
                return std::abs(other.card.center().y - day.card.center().y) < 2.0f;
            });
            if (inRow >= 7 && (!today || day.card.height > today->card.height)) today = day;
        }
        ASSERT_TRUE(today.has_value()) << "no week of seven days is drawn:" << LabelsShown();
        ASSERT_TRUE(TapShown(today->label));
    }

    engine::Vector3Int sownPlot_{};
    engine::Vector3 sownAt_{};

private:
    std::map<std::string, int> earlierRuns_;
};

// A new save opens the profile over the whole screen: the farm's dirt is there, out of a
// player's sight and reach, until the profile's step is done. Quitting part-way brings the first
// look back and sends nothing.
TEST_F(FirstSessionPlayTest, ANewSaveOpensTheProfileOverTheDirtUntilItsStepIsDone) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_FALSE(SunnyAcreTutorial::IsTutorialFinished());
    ASSERT_TRUE(RunUntil([] { return Showing("Profile"); }, 5.0f)) << "a new save opens the profile";
    RunFor(1.0f);
    EXPECT_EQ(DirtLeft(), 3) << "a new farm has its dirt";
    EXPECT_TRUE(DirtShown().empty()) << "the full-screen profile covers the farm";
    for (const char* name : {"Dirt_1", "Dirt_2", "Dirt_3"}) {
        const Sight dirt = view_->Look(GameObject::Find(name));
        EXPECT_FALSE(dirt.visible) << name;
        EXPECT_THAT(dirt.why, HasSubstr("covered")) << name;
    }

    // Quit part-way: the first look comes back, nothing was sent.
    ASSERT_NO_FATAL_FAILURE(QuitAndRestart());
    EXPECT_EQ(DirtLeft(), 3);
    EXPECT_TRUE(RunUntil([] { return Showing("Profile"); }, 5.0f));
    EXPECT_EQ(SentInAllRuns("Tutorial_Profile_Sent"), 0);
    EXPECT_EQ(SentInAllRuns("Tutorial_CleanDirt_Sent"), 0);
}

// The first session by what is drawn alone, quitting and starting again part-way, to the
// tutorial's end and one start after it; a picture of each beat goes to PictureFolder().
TEST_F(FirstSessionPlayTest, TheFirstSessionPlaysByInputToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(PlayProfile());
    ASSERT_NO_FATAL_FAILURE(PlayDialog("WelcomeFarm", "Tutorial_Welcome", "02-welcome"));
    ASSERT_NO_FATAL_FAILURE(PlayDirt());
    ASSERT_NO_FATAL_FAILURE(
        QuitAndRestart());  // between two beats: the done steps stay done, the dirt stays gone
    EXPECT_EQ(DirtLeft(), 0);
    EXPECT_FALSE(Showing("Profile"));
    ASSERT_NO_FATAL_FAILURE(PlayDialog("TutorialSeed", "Tutorial_SeedDialog", "04-seed-dialog"));
    ASSERT_NO_FATAL_FAILURE(PlayBuySeed());
    ASSERT_NO_FATAL_FAILURE(PlaySow());
    ASSERT_NO_FATAL_FAILURE(PlayMailboxUnlock());
    // Quit 0.1 s after the mailbox's step, before the unlock is shown: it comes back unlocked.
    RunFor(0.1f);
    ASSERT_NO_FATAL_FAILURE(QuitAndRestart());
    EXPECT_TRUE(MailboxController::IsMailboxUnlocked());
    EXPECT_NE(MailboxController::Instance()->mailboxState(), MailboxState::Locked);
    ASSERT_NO_FATAL_FAILURE(PlayMailboxClaim());
    ASSERT_NO_FATAL_FAILURE(PlayFirstCropRipens());
    ASSERT_NO_FATAL_FAILURE(PlayHarvest());
    ASSERT_NO_FATAL_FAILURE(PlayStandSale());
    // Quit between the stand's sale and the customer it brings: the customer comes in the next
    // run, as the step is still due.
    ASSERT_NO_FATAL_FAILURE(QuitAndRestart());
    EXPECT_TRUE(StepDone("Tutorial_StandSale"));
    EXPECT_EQ(Inventory().TimesSoldProducts, 1);
    ASSERT_NO_FATAL_FAILURE(PlayTutorialCustomer());
    ASSERT_NO_FATAL_FAILURE(PlayLevelUp());
    ASSERT_NO_FATAL_FAILURE(PlayArea());
    ASSERT_NO_FATAL_FAILURE(PlaySaleBox());
    ASSERT_NO_FATAL_FAILURE(PlayFreeDecoration());
    ASSERT_NO_FATAL_FAILURE(PlayFurniture("MoveFurniture(1).Tutorial", "Furniture_1",
                                          SunnyAcreTutorial::firstFurniTutorialPosition, "17-furniture-1"));
    ASSERT_NO_FATAL_FAILURE(PlayFurniture("MoveFurniture(2).Tutorial", "Furniture_2",
                                          SunnyAcreTutorial::secondFurniTutorialPosition, "18-furniture-2"));
    ASSERT_NO_FATAL_FAILURE(PlayFurniture("MoveFurniture(3).Tutorial", "Furniture_3",
                                          SunnyAcreTutorial::thirdFurniTutorialPosition, "19-furniture-3"));
    ASSERT_TRUE(RunUntil([] { return SunnyAcreTutorial::IsTutorialFinished(); }, 3.0f));
    EXPECT_TRUE(StepDone("TutorialFinished"));
    for (const std::string& id : TutorialBuilders::StepIds()) EXPECT_TRUE(Saved(id)) << id;
    EXPECT_FALSE(game_test::DailyRewardShowing()) << "not in the session that ends the tutorial";
    Picture("20-finished");
    ExpectFarmWordsReadable("the farm at the tutorial's end");

    // The next start is an ordinary one: the daily reward and the main music.
    ASSERT_NO_FATAL_FAILURE(QuitAndRestart());
    EXPECT_TRUE(SunnyAcreTutorial::IsTutorialFinished());
    EXPECT_TRUE(RunUntil([] { return game_test::DailyRewardShowing(); }, 3.0f));
    RunFor(2.0f);  // its entrance
    Picture("21-next-start");
    ExpectReadable(DailyRewardController::kWindowId);
    EXPECT_EQ(game_test::MusicPlaying(), "Sunny Acre");
    // Today's day, drawn larger, takes a tap: it pays what its day pays now (a Monday rolls its
    // coins again at each check, after the window has shown them).
    const DailyReward* today = DailyRewardController::instance()->CurrentReward();
    ASSERT_NE(today, nullptr);
    ASSERT_EQ(today->rewardType, RewardType::Coins) << "the test clock's day pays coins";
    const int32_t coins = CurrencyManager::Instance()->RealCoins();
    const int32_t pays = today->currentCoins;
    ASSERT_NO_FATAL_FAILURE(TapTodaysReward());
    EXPECT_TRUE(RunUntil([] { return DailyRewardController::instance()->HasClaimedReward(); }, 3.0f));
    EXPECT_TRUE(RunUntil([&] { return CurrencyManager::Instance()->RealCoins() == coins + pays; }, 10.0f))
        << "the day's coins reach the wallet";
    ExpectNoOneTimeEventTwice();
}

}  // namespace
