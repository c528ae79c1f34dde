#include "scenes/TutorialBuilders.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/input/DragCamera.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "farm/tilemap/TilemapUnlockableState.h"
#include "progression/dialogs/DialogData.h"
#include "progression/levels/FarmLevelData.h"
#include "progression/levels/NewLevelUI.h"
#include "progression/tutorial/ActivateByCondition.h"
#include "progression/tutorial/AddCustomerByCondition.h"
#include "progression/tutorial/AndCondition.h"
#include "progression/tutorial/CompleteTutorialByCondition.h"
#include "progression/tutorial/DialogConditions.h"
#include "progression/tutorial/FarmDataConditions.h"
#include "progression/tutorial/FarmSceneConditions.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/FocusIfNotVisibleByCondition.h"
#include "progression/tutorial/InventoryConditions.h"
#include "progression/tutorial/LevelConditions.h"
#include "progression/tutorial/NotCondition.h"
#include "progression/tutorial/OrCondition.h"
#include "progression/tutorial/ProgressConditions.h"
#include "progression/tutorial/SendEventByTutorialStep.h"
#include "progression/tutorial/ShowDialogByCondition.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "progression/tutorial/TrueCondition.h"
#include "progression/tutorial/TutorialDirtController.h"
#include "progression/tutorial/TutorialStep_Condition.h"
#include "progression/tutorial/UnlockMailboxByCondition.h"
#include "progression/tutorial/WindowConditions.h"
#include "scenes/FarmObjectBuilders.h"
#include "scenes/SellingBuilders.h"
#include "scenes/Theme.h"
#include "selling/rewards/DailyRewardUI.h"

namespace {

using engine::GameObject;
using TesseraFramework::Tutorial::Conditional;
using TesseraFramework::Tutorial::TutorialStep_Condition;

std::string Flag(const std::string& name) { return "Tutorial:" + name; }
std::string SentFlag(const std::string& name) { return "Tutorial:" + name + "_Sent"; }

// The chain of steps: each step requires the one before it, carries its inner node on a child
// and sends its one-time analytics event when it completes.
class Chain {
public:
    explicit Chain(GameObject* root) : root_(root) {}

    template <class T>
    T* Node(GameObject* parent, const std::string& name, const std::function<void(T&)>& wire = {}) {
        GameObject* go = GameObject::Create(name, parent->transform());
        T* node = go->AddComponent<T>();
        if (wire) wire(*node);
        return node;
    }

    TutorialStep_Condition* Step(const std::string& name,
                                 const std::function<Conditional*(GameObject*)>& inner) {
        GameObject* go = GameObject::Create(name, root_->transform());
        auto* step = go->AddComponent<TutorialStep_Condition>();
        step->stepID = Flag(name);
        step->tutorialCondition = inner(go);
        step->requiredTutorialStep = previous_;
        Node<TesseraFramework::SendEventByTutorialStep>(go, "Sent",
                                                        [&](TesseraFramework::SendEventByTutorialStep& s) {
                                                            s.eventName = SentFlag(name);
                                                            s.tutorialStep = step;
                                                        });
        previous_ = step;
        steps_.push_back(step);
        return step;
    }

    // A step due right after the previous one, completed by its own action.
    TutorialStep_Condition* ActionStep(const std::string& name) {
        return Step(name, [this](GameObject* go) {
            return Node<TesseraFramework::Tutorial::TrueCondition>(go, "Always");
        });
    }

    // A step that completes as soon as its leaf holds.
    template <class Leaf>
    TutorialStep_Condition* LeafStep(const std::string& name, const std::function<void(Leaf&)>& wire) {
        TutorialStep_Condition* step =
            Step(name, [&](GameObject* go) -> Conditional* { return Node<Leaf>(go, "Leaf", wire); });
        Node<CompleteTutorialByCondition>(step->gameObject(), "Complete",
                                          [step](CompleteTutorialByCondition& c) {
                                              c.conditional = step;
                                              c.tutorialToComplete = step;
                                          });
        return step;
    }

    // A step that plays a dialog and completes as the dialog window starts hiding.
    // With `afterWindow`, the dialog waits while that window shows: a dialog over another window
    // would be put away by that window's own close.
    TutorialStep_Condition* DialogStep(const std::string& name, const std::string& dialogId,
                                       const char* afterWindow = nullptr) {
        TutorialStep_Condition* step = ActionStep(name);
        Conditional* when = step;
        if (afterWindow != nullptr) {
            auto* showing = Node<TesseraFramework::Tutorial::IsShowingWindow_Condition>(
                step->gameObject(), "Showing",
                [&](TesseraFramework::Tutorial::IsShowingWindow_Condition& w) { w.windowID = afterWindow; });
            auto* closed = Node<TesseraFramework::Tutorial::NotCondition>(
                step->gameObject(), "Closed",
                [&](TesseraFramework::Tutorial::NotCondition& n) { n.condition = showing; });
            auto* both = Node<TesseraFramework::Tutorial::AndCondition>(step->gameObject(), "DueAndClosed");
            both->conditions = {step, closed};
            when = both;
        }
        Node<TesseraFramework::Tutorial::ShowDialogByCondition>(
            step->gameObject(), "Dialog", [&](TesseraFramework::Tutorial::ShowDialogByCondition& d) {
                d.conditional = when;
                d.dialogData = engine::Resources::Load<DialogData>("Dialogs/" + dialogId);
            });
        return step;
    }

    FindableCondition* Named(const std::string& id, Conditional* inner) {
        return Node<FindableCondition>(root_, "Named " + id, [&](FindableCondition& f) {
            f.Id = id;
            f.condition = inner;
        });
    }

    IsCompletedTutorialStep* Completed(TutorialStep_Condition* step) {
        return Node<IsCompletedTutorialStep>(root_, step->gameObject()->name() + ".Completed",
                                             [step](IsCompletedTutorialStep& c) { c.tutorialStep = step; });
    }

    // True while the step is due: the one before it done, itself not yet. The game asks the
    // named steps whether the player may do what they ask for (claim the mailbox, move a
    // piece of furniture), so they answer this, not the step's own result, which holds only in
    // the instant the step completes.
    Conditional* Due(TutorialStep_Condition* step) {
        const std::string name = step->gameObject()->name();
        auto* notDone = Node<TesseraFramework::Tutorial::NotCondition>(
            root_, name + ".NotDone",
            [&](TesseraFramework::Tutorial::NotCondition& n) { n.condition = Completed(step); });
        auto* due = Node<TesseraFramework::Tutorial::AndCondition>(root_, name + ".Due");
        if (step->requiredTutorialStep)
            due->conditions.emplace_back(Completed(step->requiredTutorialStep.get()));
        due->conditions.emplace_back(notDone);
        return due;
    }

    GameObject* root() const { return root_; }

private:
    GameObject* root_;
    TutorialStep_Condition* previous_ = nullptr;
    std::vector<TutorialStep_Condition*> steps_;
};

void FocusWhenDone(Chain& chain, TutorialStep_Condition* step, const std::string& name, engine::Vector2 at) {
    chain.Node<FocusIfNotVisibleByTutorialStep>(step->gameObject(), "Focus",
                                                [&](FocusIfNotVisibleByTutorialStep& f) {
                                                    f.actionName = Flag(name);
                                                    f.tutorialStep = step;
                                                    f.focus.targetPosition = at;
                                                });
}

// The farm cell's centre in the world (the farm's isometric grid of 1 x 0.5 cells at the origin).
engine::Vector3 CellCentre(engine::Vector2Int cell, float z) {
    return {(cell.x - cell.y) * 0.5f, (cell.x + cell.y + 1) * 0.25f, z};
}

// How much of its cell a heap of dirt covers across (its picture is a square: half as tall).
constexpr float kDirtHeapScale = 0.7f;

// Dirt on free cells of the starting area; a tap cleans one. Shown while its step is open.
void BuildDirt(Chain& chain, TutorialStep_Condition* clean) {
    GameObject* group = GameObject::Create("TutorialDirt");
    group->SetActive(false);
    auto* controller = group->AddComponent<TutorialDirtController>();
    const engine::Vector2Int cells[] = {{0, 2}, {6, 4}, {4, 5}};
    int index = 0;
    for (engine::Vector2Int cell : cells) {
        GameObject* dirt = GameObject::Create("Dirt_" + std::to_string(++index), group->transform());
        // In front of the ground, so a tap on it picks the dirt rather than the cell.
        dirt->transform()->SetPosition(CellCentre(cell, -0.1f));
        // A heap on the cell, smaller than a plot and darker, so it reads as something to clear.
        GameObject* heap = GameObject::Create("Heap", dirt->transform());
        heap->transform()->SetLocalScale({kDirtHeapScale, kDirtHeapScale / 2, 1});
        auto* renderer = heap->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::Sprite::Load("Tutorial/dirt_soil"));
        renderer->SetColor(theme::kDirt);
        renderer->SetSortingOrder(FarmObjectBuilders::kStandingSortingOrder);
        dirt->AddComponent<engine::physics::BoxCollider2D>()->SetSize({1.0f, 0.5f});
        auto* selectable = dirt->AddComponent<engine::input::Selectable>();
        engine::Ref<GameObject> self = dirt;
        engine::Ref<TutorialDirtController> owner = controller;
        selectable->OnSelected +=
            engine::Delegate<void(engine::input::Finger*)>([self, owner](engine::input::Finger*) {
                if (self && owner && self->activeSelf()) owner->RemoveDirt(self.get());
            });
    }
    IsCompletedTutorialStep* done = chain.Completed(clean);
    chain.Node<TesseraFramework::Tutorial::ActivateByCondition>(
        clean->gameObject(), "ShowDirt", [&](TesseraFramework::Tutorial::ActivateByCondition& a) {
            a.conditional = done;
            a.target = group;
            a.setActive = false;
        });
}

// The second area can be bought only while its dialog shows, and the dialog's last line puts it
// away: while the area is still to be bought and no window is up (the dialog continued past, a buy
// window closed unbought, a new run), the dialog comes back, so the player never loses the way on.
void ShowAreaDialogAgainWhileDue(Chain& chain, TutorialStep_Condition* buy, const std::string& areaId,
                                 const std::string& dialogId) {
    using namespace TesseraFramework::Tutorial;
    GameObject* at = buy->gameObject();
    auto* locked = chain.Node<IsUnlockableAreaState_Condition>(
        at, "AreaLocked", [&](IsUnlockableAreaState_Condition& l) {
            l.targetBlockId = areaId;
            l.targetState = TilemapUnlockableState::Locked;
        });
    auto* anyWindow = chain.Node<IsShowingAnyWindow_Condition>(at, "AnyWindow");
    auto* noWindow =
        chain.Node<NotCondition>(at, "NoWindow", [&](NotCondition& n) { n.condition = anyWindow; });
    auto* when = chain.Node<AndCondition>(at, "DueAndNoWindow");
    when->conditions = {chain.Due(buy), locked, noWindow};
    chain.Node<ShowDialogByCondition>(at, "DialogAgain", [&](ShowDialogByCondition& d) {
        d.conditional = when;
        d.dialogData = engine::Resources::Load<DialogData>("Dialogs/" + dialogId);
    });
}

// Areas are bought in the clean-up dialog. Past the tutorial it comes again for each level that
// allows one more area, while that area is still to be bought: once that level's level-up window
// is put away, and at each start once the daily reward is; put away, it stays away for the run
// (not back at every window's close: the player may be saving up for the area).
void AreaDialogsAfterTheEnd(Chain& chain, GameObject* root, Conditional* finished) {
    using namespace TesseraFramework::Tutorial;
    auto table = engine::Resources::Load<FarmLevelData>(FarmLevelData::AssetName);
    auto shared = engine::Resources::Load<DialogData>("Dialogs/CleanArea2");
    if (!table || !shared) return;
    int32_t allowed = 0;
    for (const FarmLevelObject& row : table->farmLevels) {
        if (row.unlockablesData.unlockedFarmingAreas <= 0) continue;
        allowed += row.unlockablesData.unlockedFarmingAreas;
        // The starting area and the tutorial's are the first two.
        if (allowed <= 2) continue;
        GameObject* at =
            GameObject::Create("AreaDialog.Level" + std::to_string(row.level), root->transform());
        // A copy of the dialog per level: what this level's dialog has shown is told apart from
        // the others'.
        auto dialog = std::make_shared<DialogData>(*shared);
        auto* reached = chain.Node<HasReachedLevel>(
            at, "Level", [&](HasReachedLevel& l) { l.reachedTargetLevel = row.level; });
        // Claimed by the player, the starting area not counted.
        auto* bought = chain.Node<HasReachedBoughtXFarmingAreas_Condition>(
            at, "Bought",
            [&](HasReachedBoughtXFarmingAreas_Condition& b) { b.reachedBoughtFarmingAreas = allowed - 1; });
        auto* toBuy = chain.Node<NotCondition>(at, "ToBuy", [&](NotCondition& n) { n.condition = bought; });
        auto* levelUp = chain.Node<IsShowingWindow_Condition>(
            at, "LevelUp", [&](IsShowingWindow_Condition& w) { w.windowID = NewLevelUI::kWindowId; });
        auto* levelUpAway =
            chain.Node<NotCondition>(at, "LevelUpAway", [&](NotCondition& n) { n.condition = levelUp; });
        auto* daily = chain.Node<IsShowingWindow_Condition>(
            at, "DailyReward", [&](IsShowingWindow_Condition& w) { w.windowID = DailyRewardUI::kWindowId; });
        auto* dailyAway =
            chain.Node<NotCondition>(at, "DailyRewardAway", [&](NotCondition& n) { n.condition = daily; });
        auto* shown = chain.Node<IsDialogWrittingState>(at, "Shown", [&](IsDialogWrittingState& w) {
            w.targetData = dialog;
            w.targetIndex = 0;
            w.targetEvent = DialogWrittingEvent::OnStartWritting;
        });
        auto* notShown =
            chain.Node<NotCondition>(at, "NotShown", [&](NotCondition& n) { n.condition = shown; });
        auto* when = chain.Node<AndCondition>(at, "When");
        when->conditions = {finished, reached, toBuy, levelUpAway, dailyAway, notShown};
        chain.Node<ShowDialogByCondition>(at, "Dialog", [&](ShowDialogByCondition& d) {
            d.conditional = when;
            d.dialogData = dialog;
        });
    }
}

}  // namespace

const std::vector<std::string>& TutorialBuilders::StepIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const char* name :
             {"Tutorial_Profile",          "Tutorial_Welcome",          "Tutorial_CleanDirt",
              "Tutorial_SeedDialog",       "Tutorial_BuySeed",          "OpenSeed_Inventory",
              "Tutorial_MailboxDialog",    "Tutorial_UnlockMailbox",    "OpenMailbox",
              "Tutorial_Harvest",          "Tutorial_StandSale",        "Tutorial_Customer",
              "Tutorial_LevelUp",          "Tutorial_AreaDialog",       "Tutorial_BuyArea",
              "Tutorial_SaleBox",          "Tutorial_DecoDialog",       "OpenDeco_Inventory",
              "MoveFurniture(1).Tutorial", "MoveFurniture(2).Tutorial", "MoveFurniture(3).Tutorial",
              "TutorialFinished"})
            out.push_back(Flag(name));
        return out;
    }();
    return ids;
}

const std::vector<std::string>& TutorialBuilders::SenderIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const std::string& step : StepIds()) out.push_back(step + "_Sent");
        out.push_back(Flag("Focus_Mailbox"));
        return out;
    }();
    return ids;
}

GameObject* TutorialBuilders::BuildTutorial(engine::input::DragCamera* cameraPan) {
    GameObject* root = GameObject::Create("Tutorial");
    // Woken at the end as one: the named nodes register before any node starts.
    root->SetActive(false);
    Chain chain(root);

    // The profile window opens by itself on a new save; the welcome follows the first look.
    chain.LeafStep<IsFirstTimeCustomizedProfile>("Tutorial_Profile", {});
    chain.DialogStep("Tutorial_Welcome", "WelcomeFarm");
    TutorialStep_Condition* clean =
        chain.LeafStep<IsDirtCleaned>("Tutorial_CleanDirt", [](IsDirtCleaned& l) { l.requiredCount = 3; });
    BuildDirt(chain, clean);
    chain.DialogStep("Tutorial_SeedDialog", "TutorialSeed");
    chain.LeafStep<HaveReachedBoughtXSeeds>("Tutorial_BuySeed",
                                            [](HaveReachedBoughtXSeeds& l) { l.reachedBoughtSeeds = 1; });
    TutorialStep_Condition* sow = chain.LeafStep<HaveReachedSownXSeeds>(
        "OpenSeed_Inventory", [](HaveReachedSownXSeeds& l) { l.reachedSownXSeeds = 1; });
    chain.Named("OpenSeed_Inventory", chain.Due(sow));

    TutorialStep_Condition* mailboxDialog = chain.DialogStep("Tutorial_MailboxDialog", "TutorialMailbox");
    chain.Named("IsCompletedFirstMailboxDialog", chain.Completed(mailboxDialog));
    TutorialStep_Condition* unlock = chain.ActionStep("Tutorial_UnlockMailbox");
    chain.Node<UnlockMailboxByCondition>(unlock->gameObject(), "Unlock",
                                         [unlock](UnlockMailboxByCondition& a) { a.conditional = unlock; });
    FocusWhenDone(chain, unlock, "Focus_Mailbox",
                  {SellingBuilders::kMailboxPosition.x, SellingBuilders::kMailboxPosition.y});
    TutorialStep_Condition* claim = chain.LeafStep<HasReachedXClaimedMailbox>(
        "OpenMailbox", [](HasReachedXClaimedMailbox& l) { l.reachedClaimedTimes = 1; });
    chain.Named("OpenMailbox", chain.Due(claim));

    chain.LeafStep<HaveReachedXHarvestedProducts_Condition>(
        "Tutorial_Harvest",
        [](HaveReachedXHarvestedProducts_Condition& l) { l.reachedTimesHarvestedProducts = 1; });
    chain.LeafStep<HaveReachedSoldXTimes_Condition>(
        "Tutorial_StandSale", [](HaveReachedSoldXTimes_Condition& l) { l.reachedTimesSoldProducts = 1; });
    // The tutorial customer comes in once the stand has sold, and buys the second sale.
    TutorialStep_Condition* customer = chain.LeafStep<HaveReachedSoldXTimes_Condition>(
        "Tutorial_Customer", [](HaveReachedSoldXTimes_Condition& l) { l.reachedTimesSoldProducts = 2; });
    // Sent in while the step is due: the step's own result holds only once the customer has bought.
    Conditional* customerDue = chain.Due(customer);
    chain.Node<AddCustomerByCondition>(
        customer->gameObject(), "Customer",
        [customerDue](AddCustomerByCondition& a) { a.conditional = customerDue; });
    chain.LeafStep<HasReachedLevel>("Tutorial_LevelUp", [](HasReachedLevel& l) { l.reachedTargetLevel = 2; });
    // Shown once the level-up window is put away.
    chain.DialogStep("Tutorial_AreaDialog", "CleanArea2", NewLevelUI::kWindowId);
    TutorialStep_Condition* buyArea = chain.LeafStep<IsUnlockableAreaState_Condition>(
        "Tutorial_BuyArea", [](IsUnlockableAreaState_Condition& l) {
            l.targetBlockId = "Area_2";
            l.targetState = TilemapUnlockableState::Unlocked;
        });
    ShowAreaDialogAgainWhileDue(chain, buyArea, "Area_2", "CleanArea2");
    chain.LeafStep<HaveReachedSentXSaleBox>("Tutorial_SaleBox",
                                            [](HaveReachedSentXSaleBox& l) { l.reachedSentSaleBox = 1; });
    chain.DialogStep("Tutorial_DecoDialog", "TutorialDecoration");
    TutorialStep_Condition* deco = chain.LeafStep<HasReachedXPlacedDecorations_Condition>(
        "OpenDeco_Inventory",
        [](HasReachedXPlacedDecorations_Condition& l) { l.reachedPlacedDecorations = 1; });
    chain.Named("OpenDeco_Inventory", chain.Due(deco));

    const struct {
        const char* id;
        const char* tag;
        engine::Vector2Int cell;
    } furniture[] = {
        {"MoveFurniture(1).Tutorial", "Furniture_1", SunnyAcreTutorial::firstFurniTutorialPosition},
        {"MoveFurniture(2).Tutorial", "Furniture_2", SunnyAcreTutorial::secondFurniTutorialPosition},
        {"MoveFurniture(3).Tutorial", "Furniture_3", SunnyAcreTutorial::thirdFurniTutorialPosition},
    };
    for (const auto& f : furniture) {
        TutorialStep_Condition* move = chain.LeafStep<IsPlacedDecoration>(f.id, [&](IsPlacedDecoration& l) {
            l.ObjectTag = f.tag;
            l.TargetCoord = f.cell;
        });
        chain.Named(f.id, chain.Due(move));
    }

    TutorialStep_Condition* last = chain.ActionStep("TutorialFinished");
    chain.Node<CompleteTutorialByCondition>(last->gameObject(), "Complete",
                                            [last](CompleteTutorialByCondition& c) {
                                                c.conditional = last;
                                                c.tutorialToComplete = last;
                                            });
    IsCompletedTutorialStep* finished = chain.Completed(last);
    chain.Named("TutorialFinished", finished);
    chain.Node<StartCustomersNormallyByCondition>(
        root, "StartCustomers",
        [finished](StartCustomersNormallyByCondition& a) { a.conditional = finished; });

    AreaDialogsAfterTheEnd(chain, root, finished);

    // The player pans the farm once the tutorial is over. Until then the tutorial steers the
    // camera, and a finger carrying a piece of furniture moves the piece, not the view.
    if (cameraPan != nullptr)
        chain.Node<ActivateComponentByCondition>(root, "PanAfterTheEnd",
                                                 [finished, cameraPan](ActivateComponentByCondition& a) {
                                                     a.conditional = finished;
                                                     a.componentTarget = cameraPan;
                                                 });

    // Crops may grow once the mailbox has filled the harvest coin pool, and always after the end.
    auto* canGrow = chain.Node<TesseraFramework::Tutorial::OrCondition>(root, "CanGrowFirstCrop.Or");
    canGrow->conditions = {chain.Completed(claim), finished};
    chain.Named("CanGrowFirstCrop", canGrow);

    root->SetActive(true);
    return root;
}

Conditional* TutorialBuilders::DueNode(GameObject* tutorial, const std::string& step) {
    engine::Transform* found = tutorial != nullptr ? tutorial->transform()->Find(step) : nullptr;
    auto* condition =
        found != nullptr ? found->gameObject()->GetComponent<TutorialStep_Condition>() : nullptr;
    if (condition == nullptr) return nullptr;
    Chain chain(tutorial);
    return chain.Due(condition);
}
