/*
 * Builds the farm's world objects and windows in code: pooled plants, decorations and previews,
 * puffs, tutorial marks, areas still to be bought, and the cards for plants and furniture.
 * CreatePools registers the object builders under their keys for the pool manager to fill roots
 * with. Plants and decorations are built in the same steps: the main component first, then sprite
 * layers, sorting, feedbacks, overlay cells and touch. BuildGameScenePart makes the pools, icons,
 * windows and placeholder captions; the functions that take the farm object are called separately
 * and add their pieces under it.
 */
#include "scenes/FarmObjectBuilders.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/AssetReferencesData.h"
#include "core/records/FarmObjectData.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/anim/FeedbackSteps.h"
#include "engine/base/Debug.h"
#include "engine/input/FingerDownOnObject.h"
#include "engine/input/Selectable.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Template.h"
#include "engine/runtime/Transform.h"
#include "engine/tilemap/Tile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "farm/areas/BuyNewAreaUI.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "farm/menus/FurniActionsUI.h"
#include "farm/menus/HarvestActionsUI.h"
#include "farm/menus/HarvestStatUI.h"
#include "farm/objects/CropTypeSpriteController.h"
#include "farm/objects/DecorationObject.h"
#include "farm/objects/FlowerObject.h"
#include "farm/objects/TreeObject.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/SortingController.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/Tilemap2D_GO_OverlayBlock.h"
#include "farm/tilemap/Tilemap2D_Gameobject.h"
#include "presentation/localisation/Localization.h"
#include "presentation/pools/FeedbackPoolObject.h"
#include "presentation/pools/FeedbacksKeys.h"
#include "presentation/pools/GameobjectFeedbacksRef.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/ActivateByCondition.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "scenes/Theme.h"
#include "scenes/TutorialBuilders.h"
#include "scenes/UiBuildParts.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
namespace anim = engine::anim;

namespace {

// A feedback sequence on its own child, lasting the time given.
anim::FeedbackPlayer* Feedback(const std::string& name, Transform* parent, float seconds) {
    // The single wait step gives the sequence its length; nothing visible is added here. Having
    // its own child lets a sequence be found and switched by itself or together with its parent.
    GameObject* go = GameObject::Create(name, parent);
    auto* player = go->AddComponent<anim::FeedbackPlayer>();
    player->AddFeedback<anim::WaitFeedback>(seconds);
    return player;
}

// The farm's puffs: turned earth where the ground is worked, dust where a thing is set down.
constexpr engine::Color kPlowPuff{0.62f, 0.45f, 0.28f, 0.9f};
// The alpha is also where the fade begins: BuildPuff runs it from this 0.9 down to 0.
constexpr engine::Color kDustPuff{0.95f, 0.93f, 0.85f, 0.9f};
// Puffs get no sorting controller, so this fixed order alone decides what they are drawn over. It
// has to stay above the orders used for standing objects.
constexpr int kPuffSortingOrder = 200;
// The cells a piece being placed will cover, lit on the ground under it.
constexpr engine::Color kCellMarker{1.0f, 1.0f, 1.0f, 0.55f};
// The ground of the farm areas still to be bought.
constexpr engine::Color kLockedGrass{0.4f, 0.5f, 0.36f, 1.0f};
// Where the tutorial wants a piece carried: a warm mark that stands out from the grass.
constexpr engine::Color kTutorialSpot{1.0f, 0.85f, 0.2f, 0.8f};

// The order of calls matters: each layer becomes the next child, and the sorting draws later
// children in front of earlier ones.
engine::SpriteRenderer* Layer(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<engine::SpriteRenderer>();
}

// A placed object answers the fingers itself: a tap selects it (its own SelectByFinger), and a
// finger put down on it picks it up when it is the object being edited (StartDragging). Its
// colliders are the footprint outlines its sprite loads add; the ground lies behind them.
template <class Object>
void Touchable(GameObject& root, Object* object) {
    using engine::input::Finger;
    // Object is the class whose SelectByFinger and StartDragging are bound. The handlers keep a
    // plain pointer to the object, which works because the object is a component of the same root
    // as the two input components and goes away with it.
    auto* selectable = root.AddComponent<engine::input::Selectable>();
    // Let go with the finger, so the next tap on the same object selects it again.
    selectable->SetDeselectOnUp(true);
    selectable->OnSelected += engine::Delegate<void(Finger*)>::Bind<&Object::SelectByFinger>(object);
    root.AddComponent<engine::input::FingerDownOnObject>()->OnFingerDown +=
        engine::Delegate<void(Finger*)>::Bind<&Object::StartDragging>(object);
}

// Sets only what plants and decorations have in common. The caller still has to fill the list of
// renderers, and the plant builders also set their sorting order.
TesseraFramework::Utility::SortingController* Sorting(GameObject& root) {
    auto* sorting = root.AddComponent<TesseraFramework::Utility::SortingController>();
    sorting->rootTransform = root.transform();
    FarmObjectBuilders::IsometricDepth(*sorting);
    return sorting;
}

using ui_build_parts::Button;
using ui_build_parts::Child;
using ui_build_parts::Label;
using ui_build_parts::Localise;
using ui_build_parts::LocalisedCaption;
using ui_build_parts::Picture;
using ui_build_parts::Words;
using ui_build_parts::WrappedWords;

// The id serves both as the child's name and as the window's ID. The window goes into the
// controller's list only if the canvas carries a MenuController; without one it is still built and
// returned, but the controller does not know it. The canvas itself must not be null. The canvas
// group is added first, so it is already there when the window component arrives.
template <class Window>
Window* WindowObject(const std::string& id, GameObject* canvas) {
    GameObject* go = Child(id, canvas->transform());
    go->AddComponent<ui::CanvasGroup>();
    auto* window = go->AddComponent<Window>();
    window->ID = id;
    if (auto* menus = canvas->GetComponent<TesseraFramework::MenuController>())
        menus->menuWindows.emplace_back(window);
    return window;
}

// The dim veil over the farm and a paper card on it, for a farm object's card over the whole screen.
void StatsFrame(Transform* root) {
    // Must come before a card's contents, so that veil and paper lie behind them. The panel gets
    // no size here: the caller's placement table needs a Panel entry, 1000 by 1500 for a plant and
    // 1000 by 1300 for furniture.
    ui_build_parts::StretchChild(root);
    ui::Image* veil = Picture("Backdrop", root);
    veil->SetColor(theme::kDim);
    ui_build_parts::StretchChild(veil->transform());
    Picture("Panel", root)->SetColor(theme::kPaper);
}

// Back to the farm from a card.
void CloseButton(Transform* root) {
    // The controller is fetched at the moment of the press, so the card can be built before the
    // controller's instance is ready.
    LocalisedCaption(Button("Close", root, engine::Delegate<void()>([] {
                                TesseraFramework::MenuController::Instance()->GoBack(-1.0f);
                            }),
                            theme::kButtonQuiet),
                     "BUTTON_CLOSE");
}

}  // namespace

// Fills the objects of two pools, the harvestable and the flower one. The component goes on first
// because AddOverlayBlocks searches the root for it later.
void FarmObjectBuilders::BuildFlowerObject(GameObject& root) {
    auto* flower = root.AddComponent<FlowerObject>();
    Transform* t = root.transform();
    // The pot first: the sorting puts each child a little nearer than the one before, so the
    // plant is drawn over its pot.
    flower->_flowerpotSpriteRenderer = Layer("Flowerpot", t);
    flower->_myGameobjectRenderer = Layer("Sprite", t);
    auto* sorting = Sorting(root);
    sorting->SortingOrder(kStandingSortingOrder);
    // The sorting works on the renderers it is given here, so a new sprite layer has to be added
    // to this list as well as created above.
    sorting->renderers = {flower->_myGameobjectRenderer, flower->_flowerpotSpriteRenderer};
    flower->_mySortingController = sorting;
    // The drag slot takes the object of the lowest layer: the pot for a flower, the base for a
    // tree.
    flower->baseSpriteToActivateOnDrag = flower->_flowerpotSpriteRenderer->gameObject();
    // One holder for all the sequences, so that the drag slot below can switch them together as a
    // single object.
    GameObject* feedbacks = GameObject::Create("Feedbacks", t);
    flower->feedbacksToActivateOnDrag = feedbacks;
    flower->setSeedFeedback = Feedback("SetSeed", feedbacks->transform(), 0.3f);
    flower->seedlingFeedback = Feedback("Seedling", feedbacks->transform(), 0.3f);
    flower->vegetativeFeedback = Feedback("Vegetative", feedbacks->transform(), 0.3f);
    flower->ripeningFeedback = Feedback("Ripening", feedbacks->transform(), 0.3f);
    flower->collectFeedback = Feedback("Collect", feedbacks->transform(), 0.3f);
    flower->waterFeedback = Feedback("Water", feedbacks->transform(), 0.5f);
    flower->removeFeedback = Feedback("Remove", feedbacks->transform(), 0.3f);
    flower->collectHeartFeedback = Feedback("CollectHeart", feedbacks->transform(), 0.5f);
    // Comes after the layers, yet the overlay blocks insert themselves at the front. The children
    // then stand as four blocks, Flowerpot, Sprite and Feedbacks, which keeps the cell markers
    // beneath the plant.
    AddOverlayBlocks(root);
    // The template argument is written out so that the handlers bind to the methods of
    // HarvestableObject, with the flower's pointer converted to that base.
    Touchable<HarvestableObject>(root, flower);
}

// Differs from the flower in its layers: base, trunk and crown are separate sprites with three
// fruits over them, and there is no heart sequence.
void FarmObjectBuilders::BuildTreeObject(GameObject& root) {
    auto* tree = root.AddComponent<TreeObject>();
    Transform* t = root.transform();
    tree->baseTreeRenderer = Layer("Base", t);
    tree->trunkTreeRenderer = Layer("Trunk", t);
    tree->bushTreeRenderer = Layer("Crown", t);
    // The trunk stands in as the tree's main renderer, so the trunk's sprite is reachable through
    // two fields.
    tree->_myGameobjectRenderer = tree->trunkTreeRenderer;
    tree->fullTreeRenderers = {tree->baseTreeRenderer, tree->trunkTreeRenderer, tree->bushTreeRenderer};
    GameObject* fruit = GameObject::Create("Fruit", t);
    // Each fruit goes into both lists: cropTreesRenderers holds the fruits alone, while
    // fullTreeRenderers holds everything that makes up the tree.
    for (int i = 0; i < 3; ++i) {
        engine::Ref<engine::SpriteRenderer> renderer = Layer("Fruit" + std::to_string(i), fruit->transform());
        tree->cropTreesRenderers.push_back(renderer);
        tree->fullTreeRenderers.push_back(renderer);
    }
    auto* sorting = Sorting(root);
    sorting->SortingOrder(kStandingSortingOrder);
    // Taken after the loop, so the list already has all six renderers: base, trunk, crown and
    // three fruits. Taken earlier, it would leave the fruits out of the sorting.
    sorting->renderers = tree->fullTreeRenderers;
    tree->_mySortingController = sorting;
    tree->baseSpriteToActivateOnDrag = tree->baseTreeRenderer->gameObject();
    GameObject* feedbacks = GameObject::Create("Feedbacks", t);
    tree->feedbacksToActivateOnDrag = feedbacks;
    tree->setSeedFeedback = Feedback("SetSeed", feedbacks->transform(), 0.3f);
    tree->seedlingFeedback = Feedback("Seedling", feedbacks->transform(), 0.3f);
    tree->vegetativeFeedback = Feedback("Vegetative", feedbacks->transform(), 0.3f);
    tree->ripeningFeedback = Feedback("Ripening", feedbacks->transform(), 0.3f);
    tree->collectFeedback = Feedback("Collect", feedbacks->transform(), 0.3f);
    tree->waterFeedback = Feedback("Water", feedbacks->transform(), 0.5f);
    tree->removeFeedback = Feedback("Remove", feedbacks->transform(), 0.3f);
    AddOverlayBlocks(root);
    Touchable(root, tree);
}

// A decoration has one sprite and no growth stages, so it needs only the rotate and place
// sequences. They hang directly on the root, without the common holder the plants use.
void FarmObjectBuilders::BuildDecorationObject(GameObject& root) {
    auto* decoration = root.AddComponent<DecorationObject>();
    decoration->_myGameobjectRenderer = Layer("Sprite", root.transform());
    auto* sorting = Sorting(root);
    sorting->renderers = {decoration->_myGameobjectRenderer};
    decoration->_mySortingController = sorting;
    decoration->rotateFurniFeedback = Feedback("Rotate", root.transform(), 0.2f);
    decoration->placeFurniFeedback = Feedback("Place", root.transform(), 0.3f);
    AddOverlayBlocks(root);
    Touchable(root, decoration);
}

// Only a picture at 60 percent opacity: a preview has no farm component, no sorting and no touch
// handlers, so it cannot be selected or dragged.
void FarmObjectBuilders::BuildFurniPreview(GameObject& root) {
    auto* renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer->SetColor(engine::Color(1, 1, 1, 0.6f));
}

// Here the renderer sits on a child named Sprite and not on the root as in BuildFurniPreview, so
// code that sets the picture has to look below the root.
void FarmObjectBuilders::BuildStandPreview(GameObject& root) {
    Layer("Sprite", root.transform())->SetColor(engine::Color(1, 1, 1, 0.6f));
}

void FarmObjectBuilders::BuildRemoveFurniFeedback(GameObject& root) {
    auto* player = root.AddComponent<anim::FeedbackPlayer>();
    player->AddFeedback<anim::WaitFeedback>(0.4f);
    // This key has to be the one under which CreatePools registers this builder, since it names
    // the pool the object belongs to.
    root.AddComponent<FeedbackPoolObject>()->poolKey = std::string(FeedbacksKeys::RemoveFurniFeedback);
}

void FarmObjectBuilders::AddOverlayBlocks(GameObject& root) {
    using TesseraFramework::Tilemap2D::Tilemap2D_GO_OverlayBlock;
    // Looks for the grid component that the calling builder put on the root. A root without one
    // simply gets no markers.
    auto* object = root.GetComponent<TesseraFramework::Tilemap2D::Tilemap2D_Gameobject>();
    if (object == nullptr) return;
    // The farm grid's isometric cells (1 x 0.5): a cell's centre from the origin cell's.
    auto offset = [](int x, int y) {
        // A step in x goes right and up, a step in y goes left and up. Cell (1,0) lands at (0.5,
        // 0.25), (0,1) at (-0.5, 0.25), and (1,1) at (0, 0.5), straight above the origin cell.
        return engine::Vector3(static_cast<float>(x - y) * 0.5f, static_cast<float>(x + y) * 0.25f, 0.0f);
    };
    const std::shared_ptr<engine::Sprite> marker = engine::Sprite::Load("Farm/overlay_tile");
    int index = 0;
    // Blocks for a footprint of up to two by two cells, built for every object whatever its size.
    // They all share the one marker sprite loaded above.
    for (const engine::Vector2Int coord : {engine::Vector2Int{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        GameObject* go = GameObject::Create("OverlayBlock" + std::to_string(index), root.transform());
        // First among the children: the sorting stacks later children in front.
        go->transform()->SetSiblingIndex(index++);
        // Local to the root, so the markers travel with the object while it is carried. The scale
        // halves the height to match the flat cells of the grid.
        go->transform()->SetLocalPosition(offset(coord.x, coord.y));
        go->transform()->SetLocalScale({1.0f, 0.5f, 1.0f});
        auto* picture = go->AddComponent<engine::SpriteRenderer>();
        picture->SetSprite(marker);
        picture->SetColor(kCellMarker);
        auto* block = go->AddComponent<Tilemap2D_GO_OverlayBlock>();
        // The block remembers which cell of the footprint it stands for, relative to the origin
        // cell.
        block->Coord = engine::Vector2(static_cast<float>(coord.x), static_cast<float>(coord.y));
        block->renderers = {picture};
        // Markers start switched off; an object that merely stands on the farm shows none.
        block->IsActived(false);
        object->_overlayBlocks.emplace_back(block);
    }
}

// Does nothing unless the farm has a scene controller with a grid and a tutorial object is given.
// The marks come from the same cell constants of SunnyAcreTutorial, so a mark moves with its
// constant and no second position has to be kept in step.
void FarmObjectBuilders::BuildTutorialFurnitureMarks(GameObject* farm, GameObject* tutorial) {
    auto* scene = farm != nullptr ? farm->GetComponentInChildren<FarmObjectSceneController>(true) : nullptr;
    if (scene == nullptr || !scene->farmGrid || tutorial == nullptr) return;
    const struct {
        const char* step;
        engine::Vector2Int cell;
    } spots[] = {
        {"MoveFurniture(1).Tutorial", SunnyAcreTutorial::firstFurniTutorialPosition},
        {"MoveFurniture(2).Tutorial", SunnyAcreTutorial::secondFurniTutorialPosition},
        {"MoveFurniture(3).Tutorial", SunnyAcreTutorial::thirdFurniTutorialPosition},
    };
    const std::shared_ptr<engine::Sprite> marker = engine::Sprite::Load("Farm/overlay_tile");
    for (const auto& spot : spots) {
        // Finds the condition that belongs to this step. If the tutorial has no such node, only
        // this spot is skipped and the others are still built.
        TesseraFramework::Tutorial::Conditional* due = TutorialBuilders::DueNode(tutorial, spot.step);
        if (due == nullptr) continue;
        // The holder stays awake to switch its mark on and off.
        GameObject* holder = GameObject::Create(std::string("Mark.") + spot.step, farm->transform());
        GameObject* mark = GameObject::Create("Mark", holder->transform());
        // The grid gives a world position, so it is set as one; used as a local position it would
        // be shifted again by wherever the farm itself stands.
        mark->transform()->SetPosition(scene->farmGrid->GetCellCenterWorld({spot.cell.x, spot.cell.y, 0}));
        mark->transform()->SetLocalScale({1.0f, 0.5f, 1.0f});
        auto* picture = mark->AddComponent<engine::SpriteRenderer>();
        picture->SetSprite(marker);
        picture->SetColor(kTutorialSpot);
        // Over the ground, under what stands on it.
        picture->SetSortingOrder(kStandingSortingOrder / 2);
        // Hidden from the start, so the mark does not appear before the condition has been
        // checked.
        mark->SetActive(false);
        // The switch sits on the holder and acts on its child. On the mark itself it would be
        // switched off along with it and could not bring it back.
        auto* shows = holder->AddComponent<TesseraFramework::Tutorial::ActivateByCondition>();
        shows->target = mark;
        shows->conditional = due;
    }
}

// Kept in one place so that everything sorted on the farm uses the same type and angle. Depths
// worked out with different angles could not be compared with each other.
void FarmObjectBuilders::IsometricDepth(TesseraFramework::Utility::SortingController& sorting) {
    sorting.sortingType = TesseraFramework::Utility::SortingType::ConvertAddingRotation;
    sorting.IsometricRotation(-45.0f);
}

// Plays for 0.4 seconds: the picture is switched on, grows and fades at the same time, and is
// switched off at the end. The player sits on the outer object and the picture on a child, so
// hiding the picture leaves the player awake for the next round.
anim::FeedbackPlayer* FarmObjectBuilders::BuildPuff(const std::string& name, Transform* parent,
                                                    engine::Color colour) {
    GameObject* go = GameObject::Create(name, parent);
    auto* player = go->AddComponent<anim::FeedbackPlayer>();
    GameObject* puff = GameObject::Create("Puff", go->transform());
    auto* picture = puff->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(engine::Sprite::Load("Feedbacks/puff"));
    picture->SetColor(colour);
    // Over everything standing on the farm, like a dragged object.
    picture->SetSortingOrder(kPuffSortingOrder);
    puff->SetActive(false);
    // The growth, the fade and the delay before hiding all use this one length, so they end
    // together when it is changed.
    constexpr float kSeconds = 0.4f;
    auto* show = player->AddFeedback<anim::SetActiveFeedback>();
    show->target = puff;
    // If the sequence is stopped or reset halfway, the delayed hide below may not get its turn;
    // these two settings put the picture away in that case.
    show->onStop = anim::SetActiveFeedback::Change::Inactive;
    show->onReset = anim::SetActiveFeedback::Change::Inactive;
    auto* swell = player->AddFeedback<anim::ScaleFeedback>();
    swell->target = puff->transform();
    swell->useFrom = true;
    // Start and end are both twice as wide as high, 0.3 by 0.15 and 1 by 0.5, so the puff keeps
    // its flattened shape while it grows.
    swell->from = engine::Vector3(0.3f, 0.15f, 1.0f);
    swell->to = engine::Vector3(1.0f, 0.5f, 1.0f);
    swell->duration = kSeconds;
    auto* fade = player->AddFeedback<anim::FadeFeedback>();
    // The callbacks hold a checked reference, because they may be called after the renderer is
    // gone: reading then gives 0 and writing does nothing.
    engine::Ref<engine::SpriteRenderer> faded = picture;
    fade->Bind([faded] { return faded ? faded->color().a : 0.0f; },
               [faded, colour](float a) {
                   if (faded) faded->SetColor(engine::Color(colour.r, colour.g, colour.b, a));
               },
               picture);
    // The start is fixed and not read from the picture. After one play the picture's alpha is 0,
    // and a second play beginning from there would show nothing.
    fade->useFrom = true;
    fade->from = colour.a;
    fade->to = 0.0f;
    fade->duration = kSeconds;
    auto* hide = player->AddFeedback<anim::SetActiveFeedback>();
    hide->target = puff;
    hide->onPlay = anim::SetActiveFeedback::Change::Inactive;
    // Waits out the full length, so the picture is switched off just as it has become transparent.
    hide->delay = kSeconds;
    return player;
}

// The player is on a child while the pool component is on the root, so the link between them has
// to be made by hand.
void FarmObjectBuilders::BuildPlowFeedback(GameObject& root) {
    anim::FeedbackPlayer* player = BuildPuff("Puff", root.transform(), kPlowPuff);
    auto* pooled = root.AddComponent<FeedbackPoolObject>();
    pooled->poolKey = FeedbacksKeys::PlowFeedbackKey;
    // Set here, not only at its start: the plow plays the first puff before that.
    pooled->feedback = player;
}

// Fills the six feedback slots of the scene controller and leaves quietly if there is none. Work
// on the soil, moving crops and recycling, gets the earth colour; furniture and cleaning get dust.
// A second call would build another set and point the slots at it.
void FarmObjectBuilders::BuildSceneCentreFeedbacks(GameObject* farm) {
    auto* scene = farm != nullptr ? farm->GetComponentInChildren<FarmObjectSceneController>(true) : nullptr;
    if (scene == nullptr) return;
    GameObject* effects = GameObject::Create("Feedbacks", farm->transform());
    Transform* t = effects->transform();
    scene->moveCropFeedback = BuildPuff("MoveCrop", t, kPlowPuff);
    scene->confirmMoveCropFeedback = BuildPuff("ConfirmMoveCrop", t, kPlowPuff);
    scene->moveFurniFeedback = BuildPuff("MoveFurni", t, kDustPuff);
    scene->confirmMoveFurniFeedback = BuildPuff("ConfirmMoveFurni", t, kDustPuff);
    scene->recycleFeedback = BuildPuff("Recycle", t, kPlowPuff);
    scene->cleanDirtFeedback = BuildPuff("CleanDirt", t, kDustPuff);
}

void FarmObjectBuilders::BuildBuyNewAreaFeedback(GameObject& root) {
    auto* set = root.AddComponent<GameobjectFeedbacksRef>();
    // Each player is stored together with a name, and the names are constants of
    // TilemapUnlockableBlock. Using them here and not literal strings keeps the two sides from
    // drifting apart.
    set->feedbackReferences.push_back(
        {TilemapUnlockableBlock::UNLOCKING_FEEDBACK_NAME, Feedback("Unlocking", root.transform(), 0.5f)});
    set->feedbackReferences.push_back({TilemapUnlockableBlock::END_UNLOCKING_FEEDBACK_NAME,
                                       Feedback("EndUnlocking", root.transform(), 0.5f)});
}

// Can be called again: each key is checked by itself, so a later call adds only the pools that are
// still absent and leaves the present ones as they are.
void FarmObjectBuilders::CreatePools() {
    PoolManager* pools = PoolManager::Instance();
    struct Row {
        std::string name;
        engine::Template::Builder builder;
        int amount;
    };
    // One row per pool: its key, the function that fills a new object, and the amount to create it
    // with. Harvestables and flowers share a builder but have pools of their own. A builder that
    // stores its pool key in the object has to use the same key as its row.
    const std::vector<Row> rows{
        {FarmObjectData::HARVESTABLE_POOL_KEY, &FarmObjectBuilders::BuildFlowerObject, 8},
        {FarmObjectData::FLOWER_POOL_KEY, &FarmObjectBuilders::BuildFlowerObject, 4},
        {FarmObjectData::TREE_POOL_KEY, &FarmObjectBuilders::BuildTreeObject, 4},
        {FarmObjectData::DECORATION_POOL_KEY, &FarmObjectBuilders::BuildDecorationObject, 8},
        {std::string(PoolKeys::UnlockableFurniInBlock), &FarmObjectBuilders::BuildFurniPreview, 4},
        {std::string(PoolKeys::UnlockableStandInBlock), &FarmObjectBuilders::BuildStandPreview, 2},
        {std::string(FeedbacksKeys::RemoveFurniFeedback), &FarmObjectBuilders::BuildRemoveFurniFeedback, 2},
        {FeedbacksKeys::BuyNewAreaFeedbackKey, &FarmObjectBuilders::BuildBuyNewAreaFeedback, 2},
        {FeedbacksKeys::PlowFeedbackKey, &FarmObjectBuilders::BuildPlowFeedback, 2},
    };
    for (const Row& row : rows)
        if (!pools->Pools.Contains(row.name))
            pools->CreateTemplatePool(engine::Template{row.name, row.builder}, row.amount, row.name);
}

// Builds five windows, each through WindowObject, so each is listed with the canvas's controller
// if there is one. The pattern repeats: create the parts, store in the component those it has to
// change, bind the buttons to its methods, then place everything by name.
void FarmObjectBuilders::BuildWindows(GameObject* canvas) {
    using engine::Delegate;

    auto* action = WindowObject<HarvestActionsUI>("HarvestAction", canvas);
    Transform* a = action->transform();
    // The canvas's rectangle is handed over as the frame to place the small menu in, since this
    // window has to follow a plant and does not fill the screen.
    action->transformReference = canvas->GetComponent<ui::RectTransform>();
    action->harvestTimeText = Label("Time", a);
    action->harvestBarTimeImage = Picture("TimeBar", a);
    Button("Move", a, Delegate<void()>::Bind<&HarvestActionsUI::MovePlant>(action));
    Button("Recycle", a, Delegate<void()>::Bind<&HarvestActionsUI::RecyclePlant>(action));
    Button("Stats", a, Delegate<void()>::Bind<&HarvestActionsUI::ShowHarvestStatUI>(action));
    Button("SkipGems", a, Delegate<void()>::Bind<&HarvestActionsUI::SkipTimeWithGems>(action));
    // Kept in a field, unlike the buttons before it, so that the window can reach it after it is
    // built.
    action->adSkipButton =
        Button("SkipVideo", a, Delegate<void()>::Bind<&HarvestActionsUI::SkipTimeByAD>(action));

    // A plant's card over the whole screen: its name, picture and description, what it gives and
    // how long it still needs, and what can be done with it.
    auto* stats = WindowObject<HarvestStatUI>("HarvestStats", canvas);
    Transform* s = stats->transform();
    stats->IsFullscreenWindow = true;
    StatsFrame(s);
    stats->cropNameText = Words("Name", s, theme::kTitleSize);
    // The description is the one text here that may run over several lines, so it gets the
    // wrapping kind of label.
    stats->cropDescriptionText = WrappedWords("Description", s, theme::kBodySize);
    stats->experienceToGiveText = Words("Experience", s, theme::kBodySize);
    stats->wateringTimeText = Words("WateringTime", s, theme::kBodySize);
    stats->harvestTimeText = Words("HarvestTime", s, theme::kBodySize);
    stats->cropImage = Picture("Picture", s);
    stats->cropTypeIcon = Picture("TypeIcon", s);
    stats->waterBarTimeImage = Picture("WaterBar", s);
    stats->harvestBarTimeImage = Picture("HarvestBar", s);
    // A bar can only be shown in part when its image is of the filled type; a plain image would be
    // drawn at full width whatever the amount.
    for (ui::Image* bar : {stats->waterBarTimeImage.get(), stats->harvestBarTimeImage.get()}) {
        bar->SetType(ui::Image::Type::Filled);
        bar->SetColor(theme::kFill);
    }
    // Fixed captions next to the changing values. The component never needs them, so they are made
    // from pairs of name and text key and not stored.
    for (const auto& [name, key] :
         {std::pair{"ExperienceLabel", "FARM_EXPERIENCE"}, std::pair{"WateringLabel", "FARM_WATERING"},
          std::pair{"HarvestLabel", "FARM_HARVEST_IN"}})
        Localise(Words(name, s, theme::kCaptionSize), key)->SetColor(theme::kInkSoft);
    stats->gemsSkipButton =
        Button("SkipGems", s, Delegate<void()>::Bind<&HarvestStatUI::SkipTimeWithGems>(stats), theme::kPrice);
    LocalisedCaption(stats->gemsSkipButton.get(), "FARM_SKIP");
    // The cost is a child of the button, so it moves and hides with it. The button then carries
    // two lines, which is why the table below places its caption at the top and the cost at the
    // bottom.
    stats->skipWithGemsText = Words("Cost", stats->gemsSkipButton->transform(), theme::kSmallSize);
    stats->waterButton =
        Button("Water", s, Delegate<void()>::Bind<&HarvestStatUI::WaterPlant>(stats), theme::kButton);
    LocalisedCaption(stats->waterButton.get(), "FARM_WATER");
    stats->adSkipButton =
        Button("SkipVideo", s, Delegate<void()>::Bind<&HarvestStatUI::SkipTimeByAD>(stats), theme::kPrice);
    LocalisedCaption(stats->adSkipButton.get(), "FARM_SKIP");
    LocalisedCaption(
        Button("Move", s, Delegate<void()>::Bind<&HarvestStatUI::MovePlant>(stats), theme::kButton),
        "FARM_MOVE");
    LocalisedCaption(Button("Recycle", s, Delegate<void()>::Bind<&HarvestStatUI::RecyclePlant>(stats),
                            theme::kButtonQuiet),
                     "FARM_RECYCLE");
    CloseButton(s);
    {
        using namespace ui_build_parts::anchors;
        // Three buttons of 300 at -320, 0 and 320 leave gaps of 20 and reach 470 to either side,
        // within the 500 that half the panel gives. Wider buttons need new positions as well.
        const engine::Vector2 button{300, theme::kButtonSize.y};
        // Every name has to match one given above, and a slash leads into a child. Captions are
        // 400 wide around -200 and end at the centre line, and values begin at 50, so a long
        // translation has room only up to the middle.
        ui_build_parts::PinAll(s, {
                                      {"Panel", kCentre, {0, 0}, {1000, 1500}},
                                      {"Name", kCentre, {0, 640}, {900, 90}},
                                      {"Picture", kCentre, {0, 440}, {260, 260}},
                                      {"TypeIcon", kCentre, {180, 540}, {70, 70}},
                                      {"Description", kCentre, {0, 220}, {860, 140}},
                                      {"ExperienceLabel", kCentre, {-200, 110}, {400, 56}},
                                      {"Experience", kCentre, {200, 110}, {300, 56}},
                                      {"WateringLabel", kCentre, {-200, 20}, {400, 56}},
                                      {"WateringTime", kCentre, {200, 20}, {300, 56}},
                                      {"WaterBar", kCentre, {0, -30}, {800, 20}},
                                      {"HarvestLabel", kCentre, {-200, -90}, {400, 56}},
                                      {"HarvestTime", kCentre, {200, -90}, {300, 56}},
                                      {"HarvestBar", kCentre, {0, -140}, {800, 20}},
                                      {"Water", kCentre, {-320, -260}, button},
                                      {"SkipVideo", kCentre, {0, -260}, button},
                                      {"SkipGems", kCentre, {320, -260}, button},
                                      {"SkipGems/Caption", kTop, {0, -8}, {300, 60}},
                                      {"SkipGems/Cost", kBottom, {0, 6}, {300, 44}},
                                      {"Move", kCentre, {-170, -420}, button},
                                      {"Recycle", kCentre, {170, -420}, button},
                                      {"Close", kCentre, {0, -620}, theme::kButtonSize},
                                  });
    }

    // Over a piece of furniture: moving it, putting it away and its card, in a row above it.
    auto* furni = WindowObject<FurniActionsUI>("FurniAction", canvas);
    Transform* f = furni->transform();
    // As with the plant's menu, the canvas's rectangle serves as the frame for placing the window
    // over an object.
    furni->transformReference = canvas->GetComponent<ui::RectTransform>();
    LocalisedCaption(
        Button("Move", f, Delegate<void()>::Bind<&FurniActionsUI::MoveFurni>(furni), theme::kButton),
        "FARM_MOVE");
    LocalisedCaption(
        Button("Remove", f, Delegate<void()>::Bind<&FurniActionsUI::RemoveFurni>(furni), theme::kButtonQuiet),
        "FARM_REMOVE");
    LocalisedCaption(Button("Stats", f, Delegate<void()>::Bind<&FurniActionsUI::ShowFurniStatUI>(furni),
                            theme::kButtonQuiet),
                     "FARM_INFO");
    {
        using namespace ui_build_parts::anchors;
        // At 240 wide and 260 apart the buttons are 20 apart. The whole row sits 160 above the
        // window's centre, which leaves the piece of furniture itself in view.
        const engine::Vector2 button{240, theme::kButtonSize.y};
        ui_build_parts::PinAll(f, {
                                      {"Move", kCentre, {-260, 160}, button},
                                      {"Stats", kCentre, {0, 160}, button},
                                      {"Remove", kCentre, {260, 160}, button},
                                  });
    }

    // A piece of furniture's card over the whole screen.
    auto* furniStats = WindowObject<FurniStatUI>("FurniStats", canvas);
    Transform* fs = furniStats->transform();
    // Marks the card as covering the whole screen, like the plant's card; the small action menus
    // leave this unset.
    furniStats->IsFullscreenWindow = true;
    StatsFrame(fs);
    furniStats->furniNameText = Words("Name", fs, theme::kTitleSize);
    furniStats->furniImage = Picture("Picture", fs);
    furniStats->furniDesccriptionText = WrappedWords("Description", fs, theme::kBodySize);
    Localise(Words("PriceLabel", fs, theme::kCaptionSize), "FARM_PRICE")->SetColor(theme::kInkSoft);
    furniStats->furniPriceText = Words("Price", fs, theme::kBodySize);
    LocalisedCaption(
        Button("Move", fs, Delegate<void()>::Bind<&FurniStatUI::MoveFurni>(furniStats), theme::kButton),
        "FARM_MOVE");
    LocalisedCaption(Button("Remove", fs, Delegate<void()>::Bind<&FurniStatUI::RemoveFurni>(furniStats),
                            theme::kButtonQuiet),
                     "FARM_REMOVE");
    CloseButton(fs);
    {
        using namespace ui_build_parts::anchors;
        // Only two buttons stand in the row here, so they sit 170 to either side of the centre and
        // leave a gap of 40.
        const engine::Vector2 button{300, theme::kButtonSize.y};
        ui_build_parts::PinAll(fs, {
                                       {"Panel", kCentre, {0, 0}, {1000, 1300}},
                                       {"Name", kCentre, {0, 540}, {900, 90}},
                                       {"Picture", kCentre, {0, 320}, {300, 300}},
                                       {"Description", kCentre, {0, 80}, {860, 140}},
                                       {"PriceLabel", kCentre, {-150, -40}, {300, 56}},
                                       {"Price", kCentre, {150, -40}, {300, 56}},
                                       {"Move", kCentre, {-170, -220}, button},
                                       {"Remove", kCentre, {170, -220}, button},
                                       {"Close", kCentre, {0, -500}, theme::kButtonSize},
                                   });
    }

    auto* buy = WindowObject<BuyNewAreaUI>("BuyNewArea", canvas);
    Transform* b = buy->transform();
    // A paper card under the price and the two ways to pay it, so they stand off the farm.
    Picture("Panel", b)->SetColor(theme::kPaper);
    buy->coinsPriceText = Label("Price", b);
    buy->coinsPriceText->SetFontSize(theme::kTitleSize);
    buy->coinsPriceText->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The price must not catch touches, as it is only there to be read.
    buy->coinsPriceText->SetRaycastTarget(false);
    buy->buyButton =
        Button("BuyWithCoins", b, Delegate<void()>::Bind<&BuyNewAreaUI::OnClickBuyWithCoinsButton>(buy));
    Button("BuyWithGems", b, Delegate<void()>::Bind<&BuyNewAreaUI::OnClickBuyWithGemsButton>(buy));
    // Side by side under the price, each wide enough for its words and taking its own taps.
    using namespace ui_build_parts::anchors;
    // Each button is 440 wide, from 15 to 455 on its side of the centre, so the two are 30 apart
    // and stay inside the card's 490. The card runs from -170 to 250 in height and holds both the
    // price and the buttons.
    ui_build_parts::PinAll(b, {
                                  {"Panel", kCentre, {0, 40}, {980, 420}},
                                  {"Price", kCentre, {0, 140}, {400, 100}},
                                  {"BuyWithCoins", kCentre, {-235, -60}, {440, 120}},
                                  {"BuyWithGems", kCentre, {235, -60}, {440, 120}},
                              });
}

namespace {

// A farm to grow into: the starting area in the corner, each next one beside one it opens from
// (any one of them unlocked will do), outward until every cell of the farm belongs to one. The
// level table allows one more area at levels 2, 3, 9, 12, 15, 18, 21 and 24; the price is the
// balance's, by the number of areas bought.
constexpr FarmObjectBuilders::FarmArea kFarmAreas[] = {
    {"Area_Start", {0, 0, 7, 7}, {}, {}},
    // Bought in the tutorial's clean-up dialog; the tutorial's decorations go onto it. Its fruit
    // stand is the farm's first way to sell what the apple trees give.
    {"Area_2", {8, 0, 11, 7}, {"Area_Start"}, {{"stand_fruit", {9, 5}}}},
    {"Area_3", {0, 8, 11, 11}, {"Area_2"}, {{"bird_bath", {9, 11}}}},
    {"Area_4", {12, 0, 15, 11}, {"Area_2", "Area_3"}, {{"stand_fruit", {13, 5}}}},
    {"Area_5", {0, 12, 7, 15}, {"Area_3"}, {{"picnic_table", {3, 13}}}},
    {"Area_6", {8, 12, 15, 15}, {"Area_3", "Area_4", "Area_5"}, {{"garden_lamp", {11, 13}}}},
    {"Area_7", {16, 0, 19, 15}, {"Area_4", "Area_6"}, {{"water_well", {17, 7}}}},
    {"Area_8", {0, 16, 9, 19}, {"Area_5", "Area_6"}, {{"hammock", {4, 17}}}},
    {"Area_9", {10, 16, 19, 19}, {"Area_6", "Area_7", "Area_8"}, {{"fountain", {14, 17}}}},
};

}  // namespace

// The table is a constant with static storage, so the view handed out stays valid for the whole
// run.
std::span<const FarmObjectBuilders::FarmArea> FarmObjectBuilders::FarmAreas() { return kFarmAreas; }

// Both bounds count as part of the area: Area_2 covers x from 8 to 11 and y from 0 to 7, which
// makes 4 times 8, or 32 cells. They come column by column, with y running fastest. An unknown id
// gives an empty list.
std::vector<engine::Vector2Int> FarmObjectBuilders::AreaCells(const std::string& id) {
    std::vector<engine::Vector2Int> cells;
    for (const FarmArea& area : kFarmAreas)
        if (id == area.id)
            for (int x = area.cells.x0; x <= area.cells.x1; ++x)
                for (int y = area.cells.y0; y <= area.cells.y1; ++y) cells.emplace_back(x, y);
    return cells;
}

// Goes through the table once, in order, creating one object per area. Without a farm the objects
// are created with no parent and the areas get a null tilemap.
void FarmObjectBuilders::BuildFarmAreas(GameObject* farm) {
    TesseraFramework::Tilemap2D::Tilemap2D* tilemap =
        farm != nullptr ? farm->GetComponentInChildren<TesseraFramework::Tilemap2D::Tilemap2D>(true)
                        : nullptr;
    // Areas already built, by id, so that later ones can refer to them as their conditions.
    std::map<std::string, engine::Ref<TilemapUnlockableBlock>, std::less<>> built;
    // Land still to be bought: a darker, duller grass than the open farm's.
    auto locked = std::make_shared<engine::tilemap::Tile>();
    locked->sprite = "Tiles/grass_locked";
    locked->color = kLockedGrass;
    for (const FarmArea& area : kFarmAreas) {
        GameObject* go = GameObject::Create(area.id, farm != nullptr ? farm->transform() : nullptr);
        // Filled before it wakes: the area registers under its id when it does.
        go->SetActive(false);
        auto* block = go->AddComponent<TilemapUnlockableBlock>();
        block->_blockId = area.id;
        block->_myCompleteTilemap = tilemap;
        block->_targetTiles = AreaCells(area.id);
        // All areas share the one locked tile, so changing it changes the look of all the land
        // still for sale.
        block->lockedTile = locked;
        // Empty places in the list are passed over. An area must stand in the table after the
        // areas it names, because at() throws for an id that has not been built yet.
        for (const char* needed : area.needed)
            if (needed != nullptr) block->blocksNeeded.push_back(built.at(needed));
        for (const FarmArea::Grant& grant : area.grants) {
            if (grant.item == nullptr) continue;
            std::shared_ptr<FarmObjectData> data = AssetReferencesData::GetFarmObjectById(grant.item);
            // An unknown item costs the area that one gift and an error in the log; the area
            // itself is still built and can be bought.
            if (data == nullptr) {
                engine::Debug::LogError(std::string("Farm area ") + area.id + " grants an unknown " +
                                        grant.item);
                continue;
            }
            block->unlockableFarmObjects.push_back(
                {"", std::move(data), grant.cell,
                 TesseraFramework::Tilemap2D::Tilemap2D_GO_Direction::FrontRight});
        }
        // The middle between the inclusive bounds: for Area_2 that is (8 + 11) * 0.5 = 9.5 and (0
        // + 7) * 0.5 = 3.5. Both icons get the same place.
        const float cx = (area.cells.x0 + area.cells.x1) * 0.5f;
        const float cy = (area.cells.y0 + area.cells.y1) * 0.5f;
        block->buyIcon = GameObject::Create("BuyIcon", go->transform());
        block->buyIcon->transform()->SetLocalPosition({cx, cy, 0.0f});
        block->buyIcon->AddComponent<engine::SpriteRenderer>();
        block->claimIcon = GameObject::Create("ClaimIcon", go->transform());
        block->claimIcon->transform()->SetLocalPosition({cx, cy, 0.0f});
        block->claimIcon->AddComponent<engine::SpriteRenderer>();
        GameObject* fill = Child("Fill", go->transform());
        block->fillCanvasGroup = fill->AddComponent<ui::CanvasGroup>();
        block->fillImg = Picture("FillImage", fill->transform());
        GameObject* garbage = GameObject::Create("Clutter", go->transform());
        garbage->AddComponent<engine::SpriteRenderer>();
        block->blockGarbage.emplace_back(garbage);
        // Woken only now that the id, cells, conditions and gifts are set. A field filled after
        // this line would come too late for anything the area reads as it wakes.
        go->SetActive(true);
        // Entered last, for the areas further down the table that name this one.
        built.emplace(area.id, block);
    }
}

void FarmObjectBuilders::InstallPlaceholderCaptions() {
    // Asked for each placeholder drawn in every frame: looked up once per look and language.
    struct Cache {
        // The value -1 also stands for having no localisation yet. Captions looked up before then
        // are stored under -1 and dropped as soon as a language with another number is selected.
        int32_t language = -1;
        // The transparent comparison lets find take the string_view directly, so a repeated look
        // costs no new string.
        std::map<std::string, std::string, std::less<>> byLook;
    };
    // Owned by the callback through a shared pointer, so the cache outlives this function and
    // lasts as long as the callback does.
    auto cache = std::make_shared<Cache>();
    engine::Sprite::SetPlaceholderCaptions([cache](std::string_view look) -> std::string {
        const Lexicana::Localization* texts =
            Lexicana::Localization::HasInstance() ? Lexicana::Localization::Instance() : nullptr;
        const int32_t language = texts != nullptr ? texts->selectedLanguage : -1;
        // Stored captions are in the old language, so a change throws all of them away, and they
        // are looked up again as they are asked for.
        if (language != cache->language) {
            cache->byLook.clear();
            cache->language = language;
        }
        if (auto known = cache->byLook.find(look); known != cache->byLook.end()) return known->second;
        // ".../<item id>/<picture>": the item's folder names it.
        std::string caption;
        const size_t last = look.rfind('/');
        // A slash in first place must be caught: last - 1 would wrap around to the largest number,
        // and the search would find the same slash again. With fewer than two slashes there is no
        // item folder and the caption stays empty.
        const size_t before =
            last == std::string_view::npos || last == 0 ? std::string_view::npos : look.rfind('/', last - 1);
        if (before != std::string_view::npos) {
            // For "Farm/bird_bath/front" the slashes are at 4 and 14, so nine characters are taken
            // from position 5, giving "bird_bath".
            const std::string id(look.substr(before + 1, last - before - 1));
            if (std::shared_ptr<FarmObjectData> item = AssetReferencesData::GetFarmObjectById(id);
                item != nullptr && texts != nullptr && Lexicana::Localization::KeyExist(item->nameKey))
                caption = Lexicana::Localization::Get(item->nameKey);
        }
        // Empty results are stored too, so a look that names no item is not searched for again in
        // every frame.
        cache->byLook.emplace(std::string(look), caption);
        return caption;
    });
}

CropTypeSpriteController* FarmObjectBuilders::BuildCropTypeIcons(Transform* parent) {
    auto* icons = GameObject::Create("CropTypeIcons", parent)->AddComponent<CropTypeSpriteController>();
    // Until they have art each is the round icon placeholder in a colour of its own name.
    auto icon = [](const char* name) { return engine::Sprite::Load(std::string("UI/Icons/") + name); };
    // Trees and flowers each have two icons from different folders: "UI/Icons/Tree" for the kind
    // of plant and "UI/Icons/Categories/Tree" for the category. The two must not be swapped when
    // art is added.
    icons->treeIcon = icon("Tree");
    icons->carrotIcon = icon("Crop");
    icons->flowerIcon = icon("Flower");
    icons->vegetableIcon = icon("Categories/Vegetable");
    icons->fruitIcon = icon("Categories/Fruit");
    icons->cerealIcon = icon("Categories/Cereal");
    icons->spiceIcon = icon("Categories/Spice");
    icons->nutsIcon = icon("Categories/Nuts");
    icons->flowerCategoryIcon = icon("Categories/Flower");
    icons->treeCategoryIcon = icon("Categories/Tree");
    icons->otherIcon = icon("Categories/Other");
    return icons;
}

// The canvas must not be null, since the windows are made as its children. The farm areas, the
// puffs of the scene controller and the tutorial marks are not part of this call.
void FarmObjectBuilders::BuildGameScenePart(GameObject* interfaceCanvas) {
    CreatePools();
    BuildCropTypeIcons();
    BuildWindows(interfaceCanvas);
    InstallPlaceholderCaptions();
}
