/*
 * Builds the player's profile, naming, level and dialog windows, the level badge, the unlock cards
 * and the avatar that stands on the farm. BuildGameScenePart is the entry for a game scene: it
 * sees to the profile manager and the card pool, adds the windows to the menu controller, then
 * places the badge and the first customization. A window builder creates its pieces by name,
 * stores them in the window's fields, places them by path and activates the window last. The names
 * are therefore a contract between the creating code and the layout tables: renaming a piece in
 * one place leaves it unplaced in the other.
 */
#include "scenes/ProfileBuilders.h"

#include <string>

#include "economy/widgets/BasicItemDisplay.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "farm/tilemap/SortingController.h"
#include "presentation/localisation/LocalizedText.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuButton.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/TabButton.h"
#include "presentation/windows/TabGroup.h"
#include "presentation/windows/TooltipController.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/levels/FarmLevelUI.h"
#include "progression/levels/NewLevelUI.h"
#include "progression/profile/AvatarController.h"
#include "progression/profile/AvatarObject.h"
#include "progression/profile/AvatarUI.h"
#include "progression/profile/PlayerProfileManager.h"
#include "progression/profile/PlayerStylesDisplay.h"
#include "progression/profile/ProfileControllers.h"
#include "progression/profile/ProfileTabs.h"
#include "progression/profile/ProfileWindows.h"
#include "progression/profile/SetNameUI.h"
#include "scenes/FarmObjectBuilders.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"

using engine::GameObject;
using engine::Transform;
using namespace ui_build_parts;
namespace ui = engine::ui;

namespace {

// Activates a finished window and passes the typed pointer through, so a builder can end with it.
// It has to be the last step: whatever runs on activation should find the fields, the children and
// the layout in place.
template <class Window>
Window* Wake(Window* window) {
    window->gameObject()->SetActive(true);
    return window;
}

using TesseraFramework::UI::Utility::TabButton;
using TesseraFramework::UI::Utility::TabGroup;
using Click = engine::Delegate<void()>;

// Returns the object it was given, so a piece can be created, hidden and stored in one expression.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// The picture of a style on a button: hairdos, clothes, accessories and colour blobs.
BasicItemDisplay* StyleDisplay(GameObject* go) {
    // The four groups start hidden, and the display receives both each group and the pictures
    // inside it. Hair and tints have two pictures each, clothes and accessories one. A button
    // built here therefore shows no picture until a group is switched on.
    auto* display = go->AddComponent<BasicItemDisplay>();
    Transform* root = go->transform();
    GameObject* hairs = Hidden(Child("Hairs", root));
    display->hairsContainer = hairs;
    display->lowerHairImage = Picture("Lower", hairs->transform());
    display->upperHairImage = Picture("Upper", hairs->transform());
    GameObject* clothes = Hidden(Child("Clothes", root));
    display->clothesContainer = clothes;
    display->clothesImage = Picture("Image", clothes->transform());
    GameObject* accesories = Hidden(Child("Accesories", root));
    display->accesoriesContainer = accesories;
    display->accesoriesImage = Picture("Image", accesories->transform());
    GameObject* tints = Hidden(Child("Tints", root));
    display->tintsContainer = tints;
    display->tintsImage = Picture("Tint", tints->transform());
    display->tintBlobImage = Picture("Blob", tints->transform());
    return display;
}

// Every piece under `t` over the whole of its parent.
void StretchTree(Transform* t) {
    // Goes down depth first and leaves `t` itself alone. For a style button it stretches Hairs,
    // then Lower and Upper inside it, then Clothes, and so on. A group has to be stretched as well
    // as its pictures, since a picture can only cover as much as its parent does.
    for (int i = 0; i < t->childCount(); ++i) {
        StretchChild(t->GetChild(i));
        StretchTree(t->GetChild(i));
    }
}

// With `withDisplay` false the button carries no pictures and itemDisplay stays unset;
// FixedButtons uses that form and colours the background instead. The button's own image is the
// graphic that takes the tap.
PlayerProfileButton* StyleButton(const std::string& name, Transform* parent, bool withDisplay = true) {
    GameObject* go = Child(name, parent);
    auto* background = go->AddComponent<ui::Image>();
    auto* click = go->AddComponent<ui::Button>();
    click->SetTargetGraphic(background);
    auto* button = go->AddComponent<PlayerProfileButton>();
    if (withDisplay) button->itemDisplay = StyleDisplay(go);
    // The selection frame goes by the name that PlayerProfileButton declares, so both sides agree
    // on it. It is added after the style's pictures to be drawn over them, and before the
    // stretching below, which reaches just the children that exist by then.
    Hidden(Child(PlayerProfileButton::frameName, go->transform()));
    // The style's pictures and the selection frame cover the button.
    StretchTree(go->transform());
    click->onClick.AddListener(Click::Bind<&PlayerProfileButton::ChangePlayerStyle>(button));
    return button;
}

// A picker of three buttons with its page buttons.
PlayerStylesDisplay* Picker(const std::string& name, Transform* parent, PlayerPartsType type) {
    // The style buttons are created before the page strip, so the row reads three buttons and then
    // the strip. The buttons are given no style here: displayType tells the display which part it
    // pages through.
    GameObject* go = Child(name, parent);
    auto* row = go->AddComponent<ui::HorizontalLayoutGroup>();
    // Three buttons and the page strip share the row alike.
    row->SetChildControlWidth(true);
    // Width and height are both handed to the row's layout, so the cells need no placement of
    // their own and LayOutProfileWindow pins just the picker as a whole.
    row->SetChildControlHeight(true);
    row->SetSpacing(20);
    for (int i = 0; i < 3; ++i) StyleButton("Style" + std::to_string(i), go->transform());
    GameObject* pages = Child("Pages", go->transform());
    auto* display = go->AddComponent<PlayerStylesDisplay>();
    display->displayType = type;
    // Looks the buttons up by the names given a few lines above, Style0 to Style2, so their order
    // in the list matches their order in the row. Both loops must run to the same count, as a
    // missing name would be dereferenced as null.
    for (int i = 0; i < 3; ++i)
        display->buttons.emplace_back(go->transform()
                                          ->Find("Style" + std::to_string(i))
                                          ->gameObject()
                                          ->GetComponent<PlayerProfileButton>());
    display->pageButtonsContainer = pages;
    // No click action is passed for the two page buttons, because the display binds them itself.
    display->prevBtn = Button("Previous", pages->transform(), {});
    display->nextBtn = Button("Next", pages->transform(), {});
    display->pageCount = Label("PageCount", pages->transform());
    display->pageCount->SetAlignment(engine::TextAnchor::MiddleCenter);
    display->pageCount->SetFontSize(36);
    display->pageCount->SetColor(theme::kInk);
    // The page strip: the count on top, previous and next under it (each over a share of the
    // strip, from its lower-left to its upper-right corner).
    const struct {
        // The fractions leave gaps between the pieces: 0.48 to 0.52 is 4% of the strip's width
        // between the two buttons, and 0.5 to 0.55 is 5% of its height between the buttons and the
        // count.
        GameObject* piece;
        engine::Vector2 min, max;
    } strip[] = {
        {display->pageCount->gameObject(), {0, 0.55f}, {1, 1}},
        {display->prevBtn->gameObject(), {0, 0}, {0.48f, 0.5f}},
        {display->nextBtn->gameObject(), {0.52f, 0}, {1, 0.5f}},
    };
    for (const auto& [piece, min, max] : strip) {
        auto* rect = ui::RectTransform::Ensure(piece);
        rect->SetAnchorMin(min);
        rect->SetAnchorMax(max);
        // With the anchors apart, the size delta is what is added to the anchored share. Zero size
        // and zero position make the piece fill its share exactly, whatever width the row gives
        // the strip.
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
    // The objects keep the names Previous and Next, and just the visible words are replaced by the
    // arrows.
    pages->transform()->Find("Previous")->Find("Caption")->GetComponent<ui::Text>()->SetText("<");
    pages->transform()->Find("Next")->Find("Caption")->GetComponent<ui::Text>()->SetText(">");
    // Awake binds the page buttons, so the fields are set first.
    return display;
}

// One fixed button per catalogue style of the part.
std::vector<engine::Ref<PlayerProfileButton>> FixedButtons(const std::string& name, Transform* parent,
                                                           PlayerPartsType type) {
    // The result holds the buttons in catalogue order, and their number follows the catalogue,
    // unlike a picker's fixed three. The row's layout shares the width among however many there
    // are.
    std::vector<engine::Ref<PlayerProfileButton>> buttons;
    GameObject* row = Child(name, parent);
    auto* layout = row->AddComponent<ui::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetSpacing(20);
    auto catalogue = engine::Resources::Load<PlayerStylesData>(PlayerStylesData::ASSET_PATH);
    // Without the catalogue the caller gets an empty list, and the row object remains as an empty
    // piece that can still be placed.
    if (!catalogue) return buttons;
    for (const auto& style : catalogue->StylesOf(type)) {
        // A fixed button is a swatch of its colour.
        PlayerProfileButton* button = StyleButton(style->partStyleName, row->transform(), false);
        // This is the background image StyleButton put on the object, which is also the button's
        // tap target. Colouring it turns the whole button into the swatch.
        auto* swatch = button->GetComponent<ui::Image>();
        // The class of the style, not the `type` argument, decides which colour field is read. A
        // cast that does not match gives null and its line is skipped.
        if (auto* skin = dynamic_cast<PlayerSkinColor*>(style.get())) swatch->SetColor(skin->mainSkinColor);
        if (auto* color = dynamic_cast<PlayerHairColor*>(style.get())) swatch->SetColor(color->hairColor);
        // A fixed button keeps one style for good, so the style and its part are set once here.
        // The buttons of a picker get neither from their builder.
        button->playerStyle = style;
        button->stylePart = type;
        buttons.emplace_back(button);
    }
    return buttons;
}

TooltipController* Tooltip(Transform* parent) {
    GameObject* go = Child("Tooltip", parent);
    auto* group = go->AddComponent<ui::CanvasGroup>();
    // Hidden by transparency and not by deactivation, so the object and its controller stay active
    // while no message is shown.
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);  // a message only: taps go through it
    auto* tooltip = go->AddComponent<TooltipController>();
    // The tooltip moves and fades as one piece: the parent, the canvas group and the text all
    // belong to this object.
    tooltip->tooltipParent = go->transform();
    tooltip->myCanvasGroup = group;
    tooltip->tooltipTxt = Label("Text", go->transform());
    tooltip->idleMove = {0.0f, 40.0f, 0.0f};
    return tooltip;
}

// The order of creation is the order of drawing, from back to front: lower hair behind the body,
// the face over the clothing, upper hair and accessory on top. A new layer has to be inserted at
// its right depth, not simply appended.
GameObject* AvatarPicture(Transform* parent) {
    GameObject* go = Child("Avatar", parent);
    auto* avatar = go->AddComponent<AvatarUI>();
    Transform* root = go->transform();
    avatar->lowerHairSprite = Picture("LowerHair", root);
    avatar->bodySprite = Picture("Body", root);
    avatar->clothingSprite = Picture("Clothing", root);
    avatar->headSprite = Picture("Head", root);
    avatar->earSprite = Picture("Ear", root);
    avatar->cheeksSprite.emplace_back(Picture("CheekLeft", root));
    avatar->cheeksSprite.emplace_back(Picture("CheekRight", root));
    avatar->upperHairSprite = Picture("UpperHair", root);
    avatar->accesorySprite = Picture("Accesory", root);
    // Drawn as soon as the profile is in, and again on every part change.
    auto* background = Picture("Background", root);
    background->gameObject()->AddComponent<BackgroundProfileController>()->backgroundImage = background;
    // The background is created last but must lie behind the avatar, so it is moved to the front
    // of the child list, which is drawn first.
    background->transform()->SetAsFirstSibling();
    return go;
}

// Beside the avatar, two buttons that step through every outfit of the catalogue, owned or not.
void OutfitCycler(Transform* parent, GameObject* avatar) {
    // The cycler object itself shows nothing. LayOutProfileWindow stretches it over the look tab,
    // so its two buttons are placed as if they were the tab's own children.
    GameObject* go = Child("OutfitCycler", parent);
    auto* cycler = go->AddComponent<ChangePlayerClothe>();
    // The cycler works on the avatar's own clothing picture, so stepping through outfits shows on
    // the avatar at once. A null avatar, or one without AvatarUI, leaves clothImage unset and the
    // buttons are still built.
    if (auto* picture = avatar != nullptr ? avatar->GetComponent<AvatarUI>() : nullptr)
        cycler->clothImage = picture->clothingSprite;
    const struct {
        const char* name;
        const char* words;
        Click click;
    } buttons[] = {
        {"PreviousOutfit", "< Outfit", Click::Bind<&ChangePlayerClothe::PreviousCloth>(cycler)},
        {"NextOutfit", "Outfit >", Click::Bind<&ChangePlayerClothe::MoveNextCloth>(cycler)},
    };
    for (const auto& b : buttons) {
        ui::Button* button = Button(b.name, go->transform(), b.click);
        // The object name has to stay PreviousOutfit or NextOutfit for the layout path, so the
        // words the player sees are set on the caption separately. A button without a caption is
        // left as it is.
        if (Transform* caption = button->transform()->Find("Caption"))
            caption->GetComponent<ui::Text>()->SetText(b.words);
    }
}

// Over the whole of its parent but `margin` in from its left and right edges.
void Inset(Transform* t, float margin) {
    // The order matters: once the piece is stretched, its size is relative to the parent, so a
    // negative width narrows it evenly on both sides. In a parent 500 wide, a margin of 20 gives
    // -40, which is a width of 460 with 20 free at each end.
    StretchChild(t);
    ui_build_parts::Resize(t->gameObject(), {-2 * margin, 0});
}

// A name as the profile shows it: ink at the body size, on one line from the left.
ui::Text* NameText(ui::Text* text) {
    // Returns the text it was given, so it can be wrapped around the call that creates the label.
    // Taps are let through to whatever lies under the name, which for the typed name is the input
    // field.
    text->SetFontSize(theme::kBodySize);
    text->SetColor(theme::kInk);
    text->SetAlignment(engine::TextAnchor::MiddleLeft);
    text->SetWordWrapping(false);
    text->SetRaycastTarget(false);
    return text;
}

// A shown name on a field of its own (drawn behind it), so the player sees where the name is.
ui::Text* NameOnField(const std::string& name, Transform* parent) {
    // The field is created before the label, so it is drawn behind it. Its name is the label's
    // plus Field, as in FarmName and FarmNameField, and the layout table gives both the same
    // place.
    Picture(name + "Field", parent)->SetColor(theme::kPaperDeep);
    return NameText(Label(name, parent));
}

// A label at the top of the window or over its summary, centred on one line.
void Heading(ui::Text* text, float size, engine::Color ink) {
    text->SetFontSize(size);
    text->SetColor(ink);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetWordWrapping(false);
    text->SetRaycastTarget(false);
}

// The full-screen profile windows: the avatar and the step's tab above, the step's buttons
// along the bottom (back or discard at the left, next or confirm at the right), the names tab in
// rows of a name on its field and the button beside it.
void LayOutProfileWindow(Transform* root) {
    using anchors::kTop, anchors::kCentre, anchors::kBottom, anchors::kBottomLeft, anchors::kBottomRight;
    // Shared by both profile windows, though neither has every piece listed: Back and Next exist
    // in one, Discard in the other, and PlayerNameField just where the name is shown and not
    // typed. Call it after all children are made, because pieces are found by their path from the
    // root. The outfit buttons clear the avatar by 25 a side: centred at 395 and 240 wide, their
    // inner edge is at 275, while the avatar reaches 250.
    StretchChild(root);
    // The names and tabs down the top, the avatar under them; each step's tab below the avatar
    // with its pickers in rows down the tab. The outfit buttons stand either side of the avatar,
    // level with its middle, above the tab.
    PinAll(root, {
                     {"PlaceHolderName", kTop, {0, -40}, {700, 70}},
                     {"PlaceHolderFarmName", kTop, {0, -110}, {700, 70}},
                     {"Tabs", kTop, {0, -190}, {1000, 130}},
                     {"Avatar", kTop, {0, -340}, {500, 560}},
                     {"HairTab", kCentre, {0, -300}, {1000, 760}},
                     {"LookTab", kCentre, {0, -300}, {1000, 760}},
                     {"NamesTab", kCentre, {0, -300}, {1000, 760}},
                     {"Done", kCentre, {0, -300}, {1000, 760}},
                     {"HairTab/Hairs", kTop, {0, -40}, {1000, 300}},
                     {"HairTab/HairColors", kTop, {0, -400}, {1000, 300}},
                     {"LookTab/SkinColors", kTop, {0, 0}, {1000, 150}},
                     {"LookTab/Clothes", kTop, {0, -170}, {1000, 200}},
                     {"LookTab/Accesories", kTop, {0, -390}, {1000, 200}},
                     {"LookTab/Backgrounds", kTop, {0, -610}, {1000, 150}},
                     {"LookTab/OutfitCycler/PreviousOutfit", kTop, {-395, 340}, {240, 160}},
                     {"LookTab/OutfitCycler/NextOutfit", kTop, {395, 340}, {240, 160}},
                 });
    // The avatar's layers lie over one another, each the whole picture.
    if (Transform* avatar = root->Find("Avatar"))
        for (int i = 0; i < avatar->childCount(); ++i) StretchChild(avatar->GetChild(i));
    // The cycler must fill the look tab, since its buttons are placed from the tab's top edge.
    // Their positive offset of 340 lifts them above the tab, to the avatar's height.
    if (Transform* cycler = root->Find("LookTab/OutfitCycler")) StretchChild(cycler);
    // A field wide enough for a long name, its random button as wide as its caption needs.
    constexpr float kTab = 1000.0f, kRow = 130.0f, kField = 500.0f;
    // The widths split a row without remainder. If the spacing were 20, the button beside the
    // field would be 1000 - 500 - 20 = 480 wide.
    constexpr float kBeside = kTab - kField - theme::kSpacing;
    constexpr float kHalf = (kTab - theme::kSpacing) / 2;
    // Centres are measured from the tab's middle. The field's is (500 - 1000) / 2 = -250, so it
    // covers -500 to 0. With a spacing of 20 the button's centre is (1000 - 480) / 2 = 260, so it
    // covers 20 to 500 and ends flush with the tab's right edge.
    constexpr float kFieldX = (kField - kTab) / 2, kBesideX = (kTab - kBeside) / 2;
    // Half the gap plus half a button from the middle, to either side. With a spacing of 20 each
    // half is 490 wide and its centre lies 255 out, so the right one covers 10 to 500 and the left
    // one mirrors it.
    constexpr float kHalfX = (kHalf + theme::kSpacing) / 2;
    // Three rows with centres 200 apart and 130 high, which leaves 70 between them. A name and the
    // field drawn behind it get the same rectangle here, and the name is narrowed afterwards.
    PinAll(root, {
                     {"NamesTab/PlayerNameField", kCentre, {kFieldX, 250}, {kField, kRow}},
                     {"NamesTab/PlayerName", kCentre, {kFieldX, 250}, {kField, kRow}},
                     {"NamesTab/RandomName", kCentre, {kBesideX, 250}, {kBeside, kRow}},
                     {"NamesTab/FarmNameField", kCentre, {kFieldX, 50}, {kField, kRow}},
                     {"NamesTab/FarmName", kCentre, {kFieldX, 50}, {kField, kRow}},
                     {"NamesTab/RandomFarmName", kCentre, {kBesideX, 50}, {kBeside, kRow}},
                     {"NamesTab/ChangeName", kCentre, {-kHalfX, -150}, {kHalf, kRow}},
                     {"NamesTab/ChangeFarmName", kCentre, {kHalfX, -150}, {kHalf, kRow}},
                 });
    // A name sits inside its field, off the field's edges: a typed one in the field's own text, a
    // shown one over the field drawn behind it.
    if (Transform* typed = root->Find("NamesTab/PlayerName/Text")) Inset(typed, theme::kSpacing);
    // PlayerName is an input field in one window and a plain label in the other. The check for a
    // Text on the object itself tells them apart: the input field keeps its full width, its inner
    // text having been inset above, while a label loses one spacing at each end. Resizing keeps
    // the label's centre, so this has to follow the placement.
    for (const char* shown : {"NamesTab/PlayerName", "NamesTab/FarmName"})
        if (Transform* t = root->Find(shown); t != nullptr && t->gameObject()->GetComponent<ui::Text>())
            ui_build_parts::Resize(t->gameObject(), {kField - 2 * theme::kSpacing, kRow});
    // The finished profile: the names, then the chosen pieces over one another as a small picture.
    PinAll(root, {
                     {"Done/PlayerName", kTop, {0, -60}, {900, 90}},
                     {"Done/FarmName", kTop, {0, -160}, {900, 70}},
                     {"Done/AccesoryBackground", kTop, {0, -250}, {280, 280}},
                     {"Done/LowerHair", kTop, {0, -250}, {280, 280}},
                     {"Done/Clothing", kTop, {0, -250}, {280, 280}},
                     {"Done/UpperHair", kTop, {0, -250}, {280, 280}},
                     {"Done/Accesory", kTop, {0, -250}, {280, 280}},
                     {"Back", kBottomLeft, {40, 60}, {320, 160}},
                     {"Next", kBottomRight, {-40, 60}, {320, 160}},
                     {"Discard", kBottomLeft, {40, 60}, {320, 160}},
                     {"Confirm", kBottomRight, {-40, 60}, {320, 160}},
                     {"Tooltip", kBottom, {0, 260}, {800, 100}},
                 });
    // Stretching the words over the tooltip lets them use its full 800 by 100 and wrap inside it.
    if (Transform* tip = root->Find("Tooltip/Text")) StretchChild(tip);
}

// The parts both profile windows share; the caller adds the tabs and the steps' buttons.
template <class Window>
void BuildProfileCommon(Window* window, engine::Ref<engine::GameObject> tabContainers[3]) {
    // `Window` must offer the fields used below and a ConfirmProfile method of its own; the name
    // actions come from ProfileWindowBase. The caller passes an array of at least three entries,
    // which is filled in the fixed order hair, look, names. newPlayerNameText is left to the
    // caller, because its type differs between the two windows.
    window->IsFullscreenWindow = true;
    Transform* root = window->transform();
    window->gameObject()->template AddComponent<ui::Image>()->SetColor(theme::kPaper);
    window->avatarObject = AvatarPicture(root);
    window->placeHolderNameText = Label("PlaceHolderName", root);
    window->placeHolderFarmNameText = Label("PlaceHolderFarmName", root);
    Heading(window->placeHolderNameText.get(), theme::kBodySize, theme::kInk);
    Heading(window->placeHolderFarmNameText.get(), theme::kCaptionSize, theme::kInkSoft);
    GameObject* hairTab = Child("HairTab", root);
    window->hairsDisplay = Picker("Hairs", hairTab->transform(), PlayerPartsType::Hair);
    window->hairColorsDisplay = Picker("HairColors", hairTab->transform(), PlayerPartsType::HairColor);
    GameObject* lookTab = Child("LookTab", root);
    window->skinColorButtons = FixedButtons("SkinColors", lookTab->transform(), PlayerPartsType::SkinColor);
    window->clothingDisplay = Picker("Clothes", lookTab->transform(), PlayerPartsType::Clothing);
    window->accesoriesDisplay = Picker("Accesories", lookTab->transform(), PlayerPartsType::Accesory);
    window->backgroundButtons =
        FixedButtons("Backgrounds", lookTab->transform(), PlayerPartsType::BackgroundColor);
    // Needs the avatar built at the start of this function, since the cycler takes the clothing
    // picture from it.
    OutfitCycler(lookTab->transform(), window->avatarObject.get());
    GameObject* namesTab = Child("NamesTab", root);
    window->newFarmNameText = NameOnField("FarmName", namesTab->transform());
    Button("RandomName", namesTab->transform(),
           Click::template Bind<&ProfileWindowBase::GetRandomName>(window));
    Button("RandomFarmName", namesTab->transform(),
           Click::template Bind<&ProfileWindowBase::GetRandomFarmName>(window));
    Button("ChangeName", namesTab->transform(),
           Click::template Bind<&ProfileWindowBase::OpenChangePlayerNamePopUp>(window));
    Button("ChangeFarmName", namesTab->transform(),
           Click::template Bind<&ProfileWindowBase::OpenChangeFarmNamePopUp>(window));
    // The callers index these entries by number: entry 2 receives the player's name, and each tab
    // is matched with the entry at its own position. Reordering them would put the wrong content
    // under a tab.
    tabContainers[0] = hairTab;
    tabContainers[1] = lookTab;
    tabContainers[2] = namesTab;

    // The summary stays hidden while the player is still editing. It has its own name labels and
    // pictures, so the avatar and the names tab are not reused for it.
    GameObject* done = Hidden(Child("Done", root));
    window->doneBackgrounds = done;
    // The summary's pieces share names with others in the window, such as FarmName and PlayerName.
    // Their parent keeps them apart: the layout addresses them as Done/FarmName and
    // NamesTab/FarmName.
    Transform* summary = done->transform();
    window->accesoryBackground = Child("AccesoryBackground", summary);
    window->lowerHairImage = Picture("LowerHair", summary);
    window->clothingImage = Picture("Clothing", summary);
    window->upperHairImage = Picture("UpperHair", summary);
    window->accesoryImage = Picture("Accesory", summary);
    window->playerNameText = Label("PlayerName", summary);
    window->farmNameText = Label("FarmName", summary);
    Heading(window->playerNameText.get(), theme::kTitleSize, theme::kInk);
    Heading(window->farmNameText.get(), theme::kBodySize, theme::kInkSoft);
    // Hidden at first. The window keeps the object and not the button component, so showing and
    // hiding it takes the whole piece along.
    window->confirmButton =
        Hidden(Button("Confirm", root, Click::template Bind<&Window::ConfirmProfile>(window))->gameObject());
    window->tooltip = Tooltip(root);
    Heading(window->tooltip->tooltipTxt.get(), theme::kCaptionSize, theme::kInk);
    // Heading has just switched wrapping off, so this line must come after it; a message may need
    // more than one line.
    window->tooltip->tooltipTxt->SetWordWrapping(true);
}

// Makes one tab and enters it in the group. A tap goes to the ChangeTab of the `Tab` component,
// while the group is given the TabButton on the same object, so each tab needs both.
template <class Tab>
Tab* TabObject(const std::string& name, Transform* parent, TabGroup* group,
               engine::Ref<GameObject> container) {
    GameObject* go = Child(name, parent);
    auto* image = go->AddComponent<ui::Image>();
    auto* tabButton = go->AddComponent<TabButton>();
    auto* tab = go->AddComponent<Tab>();
    auto* click = go->AddComponent<ui::Button>();
    click->SetTargetGraphic(image);
    click->onClick.AddListener(Click::Bind<&Tab::ChangeTab>(tab));
    // The button and its content are stored as one entry, and calls are made in step order, so an
    // entry's position equals the tab's position in the window's tabButtons. The container may be
    // an empty reference for a tab without content in the group.
    group->tabs.push_back({tabButton, std::move(container)});
    return tab;
}

}  // namespace

// Builds the window for creating a profile. It differs from the in-game one in that the player's
// name is typed straight into a field and the player moves on with Back and Next through four
// steps.
PlayerProfileUI* ProfileBuilders::BuildProfileWindow(Transform* parent) {
    auto* window = WindowObject<PlayerProfileUI>(PlayerProfileUI::kWindowId, parent);
    engine::Ref<GameObject> containers[3];
    BuildProfileCommon(window, containers);
    Transform* root = window->transform();
    // The field is drawn, and takes the tap that starts the typing.
    GameObject* field = Child("PlayerName", containers[2]->transform());
    field->AddComponent<ui::Image>()->SetColor(theme::kPaperDeep);
    window->newPlayerNameText = field->AddComponent<ui::InputField>();
    // The field edits the text of this inner label. The label ignores taps, so a tap on the words
    // reaches the field and starts the typing.
    window->newPlayerNameText->SetTextComponent(NameText(Label("Text", field->transform())));
    auto* group = window->gameObject()->AddComponent<TabGroup>();
    window->tabGroup = group;
    // The group is kept from opening a tab by default; the same is done for the in-game window.
    group->activeDefaultTab = false;
    GameObject* tabs = Child("Tabs", root);
    tabs->AddComponent<ui::HorizontalLayoutGroup>();
    window->tabsButtons = tabs;
    const char* names[] = {"HairStep", "LookStep", "NamesStep", "DoneStep"};
    for (int i = 0; i < 4; ++i) {
        // There are four steps but three containers. For i = 3, DoneStep, an empty reference is
        // passed, because its content is the Done summary that the window holds in
        // doneBackgrounds. Reading containers[3] would run past the array.
        auto* tab = TabObject<ProfileTabButton>(names[i], tabs->transform(), group,
                                                i < 3 ? containers[i] : engine::Ref<GameObject>());
        // The coloured backgrounds, icons and bar are all created for every tab, and the tab
        // component holds each of them so that it can change its look with the progress of the
        // steps.
        Transform* t = tab->transform();
        tab->whiteBackground = Child("White", t);
        tab->greenBackground = Child("Green", t);
        tab->redBackground = Child("Red", t);
        tab->selectedIcon = Child("SelectedIcon", t);
        tab->deselectedIcon = Child("DeselectedIcon", t);
        tab->doneIcon = Child("DoneIcon", t);
        tab->labelName = Label("Label", t)->gameObject();
        tab->barImage = Picture("Bar", t);
        // Filled in the same loop as the group's entries, so index i means the same step in both
        // lists.
        window->tabButtons.emplace_back(tab);
    }
    // Back starts hidden and Next starts visible, as the first step has nothing before it.
    window->backButton =
        Hidden(Button("Back", root, Click::Bind<&PlayerProfileUI::BackButtonPressed>(window))->gameObject());
    window->nextButton =
        Button("Next", root, Click::Bind<&PlayerProfileUI::NextButtonPressed>(window))->gameObject();
    // The in-game placeholders make no sense before a profile exists.
    window->objectsToDisableOnTutorial.emplace_back(window->placeHolderNameText->gameObject());
    window->objectsToDisableOnTutorial.emplace_back(window->placeHolderFarmNameText->gameObject());
    // Needs the Back button from above; if listed earlier, the reference would be empty.
    window->objectsToDisableOnConfirm.emplace_back(window->backButton);
    // Placement comes after the last child is created, and waking the window after that.
    LayOutProfileWindow(root);
    return Wake(window);
}

// Builds the window for changing an existing profile. The tabs can be tapped in any order as far
// as this builder is concerned, and there is no step for the summary and no Back or Next.
InGameProfileUI* ProfileBuilders::BuildInGameProfileWindow(Transform* parent) {
    auto* window = WindowObject<InGameProfileUI>(InGameProfileUI::kWindowId, parent);
    engine::Ref<GameObject> containers[3];
    BuildProfileCommon(window, containers);
    Transform* root = window->transform();
    // The name is shown here and not typed: the ChangeName button from the shared part opens a
    // popup for it. NameOnField also creates PlayerNameField, which the profile creation window
    // does not have.
    window->newPlayerNameText = NameOnField("PlayerName", containers[2]->transform());
    auto* group = window->gameObject()->AddComponent<TabGroup>();
    window->tabGroup = group;
    group->activeDefaultTab = false;
    GameObject* tabs = Child("Tabs", root);
    tabs->AddComponent<ui::HorizontalLayoutGroup>();
    window->tabsButtons = tabs;
    // These equal the names of the containers but sit one level lower, under Tabs. The layout path
    // HairTab therefore means the container, and the tab itself would be Tabs/HairTab.
    const char* names[] = {"HairTab", "LookTab", "NamesTab"};
    for (int i = 0; i < 3; ++i) {
        auto* tab = TabObject<InGameProfileTabButton>(names[i], tabs->transform(), group, containers[i]);
        Transform* t = tab->transform();
        tab->redBackground = Child("Red", t);
        tab->greenBackground = Child("Green", t);
        tab->colorIcon = Child("ColorIcon", t);
        tab->redIcon = Child("RedIcon", t);
        tab->selectedOutline = Child("SelectedOutline", t);
        tab->brownOutline = Child("BrownOutline", t);
        window->tabButtons.emplace_back(tab);
    }
    window->discardButton =
        Button("Discard", root, Click::Bind<&InGameProfileUI::DiscardChanges>(window))->gameObject();
    // All three contents are switched off together at the end, which clears the area that the Done
    // summary shares with them.
    window->objectsToDeactivateOnFinish.emplace_back(containers[0]);
    window->objectsToDeactivateOnFinish.emplace_back(containers[1]);
    window->objectsToDeactivateOnFinish.emplace_back(containers[2]);
    LayOutProfileWindow(root);
    return Wake(window);
}

// Builds the small window in which a name is typed or drawn at random. One window serves for more
// than one kind of name, so its title label is stored in typeMode and gets no fixed words here.
SetNameUI* ProfileBuilders::BuildNameWindow(Transform* parent) {
    auto* window = WindowObject<SetNameUI>(SetNameUI::kWindowId, parent);
    Transform* root = window->transform();
    // Created first so that it is drawn behind the other pieces.
    Picture("Panel", root)->SetColor(theme::kPaperPale);
    window->typeMode = Label("Title", root);
    window->nameInput = Child("Name", root)->AddComponent<ui::InputField>();
    window->nameInput->SetTextComponent(Label("Text", window->nameInput->transform()));
    // Twenty characters is the most that can be typed into the field.
    window->nameInput->SetCharacterLimit(20);
    Button("Random", root, Click::Bind<&SetNameUI::RandomizeName>(window));
    Button("Confirm", root, Click::Bind<&SetNameUI::ConfirmName>(window));
    using anchors::kCentre;
    // The empty path stands for the window itself, so the window and its panel are both 900 by
    // 620. The buttons are 320 wide with centres 200 out: Random covers -360 to -40 and Confirm 40
    // to 360, which leaves 80 between them.
    PinAll(root, {
                     {"", kCentre, {0, 0}, {900, 620}},
                     {"Panel", kCentre, {0, 0}, {900, 620}},
                     {"Title", kCentre, {0, 220}, {800, 90}},
                     {"Name", kCentre, {0, 60}, {760, 130}},
                     {"Random", kCentre, {-200, -180}, {320, 140}},
                     {"Confirm", kCentre, {200, -180}, {320, 140}},
                 });
    return Wake(window);
}

FarmLevelUI* ProfileBuilders::BuildLevelBadge(Transform* parent) {
    GameObject* go = Child("FarmLevelBadge", parent);
    // This plate does double duty: it is the badge's background and, further down, the graphic
    // that makes the whole badge tappable.
    go->AddComponent<ui::Image>()->SetColor(theme::kBadgePlate);
    auto* badge = go->AddComponent<FarmLevelUI>();
    badge->levelText = Label("Level", go->transform());
    badge->experiencePointsText = Label("Experience", go->transform());
    badge->playerName = Label("PlayerName", go->transform());
    badge->farmName = Label("FarmName", go->transform());
    auto* fill = Picture("Fill", go->transform());
    // A filled image shows a share of itself from one side, so progress is shown by the fill
    // amount and the bar keeps its size.
    fill->SetType(ui::Image::Type::Filled);
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    fill->SetColor(theme::kExperienceFill);
    badge->fillBarImage = fill;
    badge->experienceFeedback =
        Child("ExperienceFeedback", go->transform())->AddComponent<engine::anim::FeedbackPlayer>();
    // The badge is the way into the profile, once the tutorial is over.
    auto* click = go->AddComponent<ui::Button>();
    click->SetTargetGraphic(go->GetComponent<ui::Image>());
    auto* opener = go->AddComponent<TesseraFramework::MenuButton>();
    // The opener looks the window up by id when tapped, so the window's builder and this badge
    // share the constant and need no reference to one another.
    opener->windowID = InGameProfileUI::kWindowId;
    click->onClick.AddListener(Click::Bind<&TesseraFramework::MenuButton::OnButtonClick>(opener));
    go->AddComponent<ButtonProfileController>()->buttonProfileUI = click;
    // Top left, under the wallet's counters: the level in a square on the left, the names beside
    // it, the experience bar along the foot.
    Transform* root = go->transform();
    // Inside the badge's 420 by 120 the level covers 10 to 110 from the left. The names, 290 wide
    // and 10 in from the right, cover 120 to 410. Downwards the farm name ends at 56 + 40 = 96 and
    // the bar starts at 120 - 8 - 14 = 98, so enlarging either makes them touch. The experience
    // label lies exactly over the bar.
    PinAll(root, {
                     {"", anchors::kTopLeft, {24, -150}, {420, 120}},
                     {"Level", {0, 0.5f}, {10, 0}, {100, 100}},
                     {"PlayerName", anchors::kTopRight, {-10, -8}, {290, 50}},
                     {"FarmName", anchors::kTopRight, {-10, -56}, {290, 40}},
                     {"Fill", anchors::kBottomRight, {-10, 8}, {290, 14}},
                     {"Experience", anchors::kBottomRight, {-10, 8}, {290, 14}},
                 });
    // Letting taps through keeps the words from taking the tap that should reach the badge's
    // button.
    for (ui::Text* text : {badge->levelText.get(), badge->playerName.get(), badge->farmName.get()}) {
        text->SetColor(engine::Color::white);
        text->SetRaycastTarget(false);
        text->SetWordWrapping(false);
    }
    badge->levelText->SetFontSize(64);
    badge->levelText->SetAlignment(engine::TextAnchor::MiddleCenter);
    badge->playerName->SetFontSize(40);
    badge->playerName->SetAlignment(engine::TextAnchor::MiddleLeft);
    badge->farmName->SetFontSize(30);
    badge->farmName->SetAlignment(engine::TextAnchor::MiddleLeft);
    // Under every window, as the heads-up display is: built after the windows, it would cover
    // their tops and take their taps.
    root->SetAsFirstSibling();
    return badge;
}

// Dresses a bare object as an unlock card for the pool. The card is not filled with an item here;
// it gets its pieces and every sprite and colour set it may need, so one pooled card can serve for
// currency, crops or furniture.
void ProfileBuilders::BuildCard(GameObject& go) {
    // Added before anything else, because the card's children are placed relative to this
    // rectangle.
    go.AddComponent<ui::RectTransform>();
    auto* card = go.AddComponent<NewUnlockedFarmobjectItem>();
    Transform* root = go.transform();
    card->backgroundImage = go.AddComponent<ui::Image>();
    card->backgroundLight = Picture("BackgroundLight", root);
    card->lineImage = Picture("Line", root);
    card->rewardImage = Picture("Reward", root);
    card->unlockedBottomFrame = Child("UnlockedBottomFrame", root);
    card->currencyTypeIcon = Child("CurrencyTypeIcon", root);
    card->farmObjectTypeIcon = Child("FarmObjectTypeIcon", root);
    // The image sits on the icon object itself, so one picture can be swapped per kind while
    // farmObjectTypeIcon switches the whole icon on or off.
    card->typeIcon = card->farmObjectTypeIcon->AddComponent<ui::Image>();
    card->currencyAmountText = Label("Amount", root);
    card->itemNameText = Label("Name", root);
    // The item's name along the card's top, its picture in the middle, what it pays along the
    // foot and the kind's icon in the top corner, the words in ink on the card's colour.
    for (ui::Text* text : {card->currencyAmountText.get(), card->itemNameText.get()}) {
        text->SetFontSize(theme::kCaptionSize);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->SetWordWrapping(false);
        text->SetRaycastTarget(false);
    }
    {
        using namespace anchors;
        // Light, line and reward share one centre and shrink from 200 to 170 to 150, so each shows
        // as a rim round the next. The two type icons have the same corner and size, so just one
        // of them should be visible at a time.
        PinAll(root, {
                         {"BackgroundLight", kCentre, {0, 0}, {200, 200}},
                         {"Line", kCentre, {0, 0}, {170, 170}},
                         {"Reward", kCentre, {0, 0}, {150, 150}},
                         {"CurrencyTypeIcon", kTopLeft, {20, -20}, {60, 60}},
                         {"FarmObjectTypeIcon", kTopLeft, {20, -20}, {60, 60}},
                         {"Name", kTop, {0, -14}, {420, 60}},
                         {"Amount", kBottom, {0, 14}, {420, 60}},
                     });
    }
    card->coinSprite = engine::Sprite::Load("UI/Icons/Coin");
    card->furniTicketsSprite = engine::Sprite::Load("UI/Icons/FurniTicket");
    card->cropIconSprite = engine::Sprite::Load("UI/Icons/Crop");
    card->furniIconSprite = engine::Sprite::Load("UI/Icons/Furni");
    // Each set is in the order card, light, line, matching the background, the light behind the
    // picture and the line round it. The three sets must keep that order.
    card->currencyColors = {theme::kCoinCard, theme::kCoinCardLight, theme::kCoinCardLine};
    card->cropColors = {theme::kCropCard, theme::kCropCardLight, theme::kCropCardLine};
    card->furniColors = {theme::kFurniCard, theme::kFurniCardLight, theme::kFurniCardLine};
}

void ProfileBuilders::CreatePools() {
    PoolManager* pools = PoolManager::Instance();
    // An existing pool is kept, so the cards are not pooled twice when the scene part is built
    // again.
    if (pools->Pools.Contains(kCardPoolKey)) return;
    pools->CreateTemplatePool(engine::Template{kCardPoolKey, &ProfileBuilders::BuildCard}, 4, kCardPoolKey);
}

NewLevelUI* ProfileBuilders::BuildNewLevelWindow(Transform* parent) {
    // Comes before the animator's controller is loaded and the window wakes, so the events are
    // known by the time the animation can play.
    NewLevelUI::RegisterAnimationEvents();
    auto* window = WindowObject<NewLevelUI>(NewLevelUI::kWindowId, parent);
    Transform* root = window->transform();
    // The whole window is the tap target that closes it once the cards are in.
    StretchChild(root);
    // The veil is also the tap target, so the image must stay on the window's own object, where
    // the button below finds it.
    auto* background = window->gameObject()->AddComponent<ui::Image>();
    background->SetColor(theme::kDim);
    auto* tap = window->gameObject()->AddComponent<ui::Button>();
    tap->SetTargetGraphic(background);
    tap->onClick.AddListener(engine::Delegate<void()>::Bind<&NewLevelUI::OnTapWindow>(window));
    window->levelText = Label("Level", root, theme::kInkLight);  // on the dim veil
    window->levelText->SetFontSize(theme::kTitleSize * 2);
    window->levelText->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The large number lies over the veil and would otherwise catch the taps meant to close the
    // window.
    window->levelText->SetRaycastTarget(false);
    GameObject* cards = Child("Cards", root);
    // Level covers 260 to 380 above the middle and the cards reach 160, so 100 is free between
    // them. The cards themselves are laid out by the row added next.
    PinAll(root, {
                     {"Level", anchors::kCentre, {0, 320}, {600, 120}},
                     {"Cards", anchors::kCentre, {0, 0}, {900, 320}},
                 });
    cards->AddComponent<ui::HorizontalLayoutGroup>();
    auto* container = cards->AddComponent<NewLevelUnlockedFarmObjectItemsContainer>();
    // The container gets the transform that carries the row layout, so cards placed under it line
    // up by themselves.
    container->containerTransform = cards->transform();
    window->itemsContainer = container;
    auto* animator = window->gameObject()->AddComponent<engine::anim::Animator>();
    // Unscaled time keeps the animation running even when the game's time scale is zero.
    animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::UnscaledTime);
    animator->SetController(
        engine::Resources::Load<engine::anim::AnimatorController>(NewLevelUI::kAnimatorPath));
    window->myAnimator = animator;
    return Wake(window);
}

// Builds the dialog that speaks the tutorial's lines. The heights below are counted downwards from
// the top of the screen and are negated when placed, since positions grow upwards.
DialogUI* ProfileBuilders::BuildDialogWindow(Transform* parent) {
    auto* window = WindowObject<DialogUI>(DialogUI::kWindowId, parent);
    Transform* root = window->transform();
    // Over the whole screen, so its pieces are placed from the screen's top; only the panel takes
    // taps, and the farm below it stays in reach (the area dialog asks for a tap on the farm).
    StretchChild(root);
    auto* panel = Picture("Panel", root);
    panel->SetColor(theme::kPaper);
    window->nameText = Label("Name", root);
    window->dialogText = Label("Text", root);
    auto* next = Button("Continue", root, engine::Delegate<void()>::Bind<&DialogUI::OnClickContinue>(window));
    next->GetComponent<ui::Image>()->SetColor(theme::kButton);

    // A card under the heads-up display's top row (the counters, the level badge and the storage
    // end 350 down), over the farm's locked land and clear of the areas the tutorial asks for:
    // the speaker's name at its top, the line below it, the continue button in the bottom right
    // corner, clear of the text.
    constexpr float kWidth = theme::kReferenceResolution.x - 2 * theme::kMargin;
    // This local number shares its name with the top anchor, which is why the anchors are written
    // with their namespace in the table below.
    constexpr float kTop = 380.0f;
    constexpr float kHeight = 480.0f;
    // One margin separates the panel from the screen's edge and a second one the words from the
    // panel's edge.
    constexpr float kInside = 2 * theme::kMargin;
    constexpr float kNameHeight = 70.0f;
    // With a margin of 30 and a spacing of 20, for example, the text would start at 380 + 30 + 70
    // + 20 = 500.
    constexpr float kTextTop = kTop + theme::kMargin + kNameHeight + theme::kSpacing;
    // Counted up from the card's foot at 380 + 480 = 860. With the same margin and a button 100
    // high, the button starts at 860 - 30 - 100 = 730, and the text gets 730 - 20 - 500 = 210. A
    // taller button or name row takes that height from the text.
    constexpr float kButtonTop = kTop + kHeight - theme::kMargin - theme::kButtonSize.y;
    PinAll(root, {
                     {"Panel", anchors::kTop, {0, -kTop}, {kWidth, kHeight}},
                     {"Name",
                      anchors::kTopLeft,
                      {kInside, -(kTop + theme::kMargin)},
                      {kWidth - 2 * theme::kMargin, kNameHeight}},
                     {"Text",
                      anchors::kTopLeft,
                      {kInside, -kTextTop},
                      {kWidth - 2 * theme::kMargin, kButtonTop - theme::kSpacing - kTextTop}},
                     {"Continue", anchors::kTopRight, {-kInside, -kButtonTop}, theme::kButtonSize},
                 });

    ui::Text* name = window->nameText.get();
    name->SetFontSize(theme::kCaptionSize);
    name->SetFontStyle(ui::FontStyle::Bold);
    name->SetColor(theme::kInkSoft);
    name->SetAlignment(engine::TextAnchor::MiddleLeft);
    name->SetWordWrapping(false);
    // Scene data, as the lines are: the one who speaks the tutorial, in the player's language.
    auto* speaker = name->gameObject()->AddComponent<Lexicana::LocalizedText>();
    // The label is set before the key, so the component already knows where to write when the key
    // arrives.
    speaker->text = name;
    speaker->SetKey(kDialogSpeakerKey);
    ui::Text* line = window->dialogText.get();
    line->SetFontSize(theme::kBodySize);
    line->SetColor(theme::kInk);
    line->SetAlignment(engine::TextAnchor::UpperLeft);
    line->SetWordWrapping(true);
    for (ui::Text* text : {name, line}) text->SetRaycastTarget(false);
    return Wake(window);
}

// Connects the farm's land blocks to the dialog through a static function, so the farm code needs
// no knowledge of the window. Installing it again simply replaces it with the same answer.
void ProfileBuilders::InstallDialogHooks() {
    // A farm area may be bought only while the area dialog is on show.
    TilemapUnlockableBlock::ShownDialogId = [] {
        // The controller is looked up at every call and not captured, so the hook keeps no pointer
        // to a controller that may be gone by then. With no controller, or one that has no dialog
        // window registered, the answer is an empty id.
        auto* menus = TesseraFramework::MenuController::Instance();
        if (menus == nullptr || !menus->menuWindowsDictionary.contains(DialogUI::kWindowId))
            return std::string();
        auto* window = dynamic_cast<DialogUI*>(menus->GetWindowByID(DialogUI::kWindowId));
        // An empty id also stands for a window that holds no dialog at the moment; without this
        // check the next line would dereference null.
        if (window == nullptr || !window->MyDialogData()) return std::string();
        return window->MyDialogData()->dialogId;
    };
}

PlayerProfileManager* ProfileBuilders::BuildProfileManager(Transform* parent) {
    auto* manager = GameObject::Create("PlayerProfileManager", parent)->AddComponent<PlayerProfileManager>();
    // The same catalogue asset that FixedButtons reads, so the swatches and the manager work from
    // one list of styles.
    manager->stylesData = engine::Resources::Load<PlayerStylesData>(PlayerStylesData::ASSET_PATH);
    return manager;
}

void ProfileBuilders::AddWindows(TesseraFramework::MenuController& controller) {
    // The windows become children of the controller's own object, and the order below is also
    // their drawing order. The name window comes last, so it lies above the profile windows.
    Transform* parent = controller.transform();
    controller.menuWindows.emplace_back(BuildNewLevelWindow(parent));
    controller.menuWindows.emplace_back(BuildDialogWindow(parent));
    controller.menuWindows.emplace_back(BuildProfileWindow(parent));
    controller.menuWindows.emplace_back(BuildInGameProfileWindow(parent));
    controller.menuWindows.emplace_back(BuildNameWindow(parent));
    InstallDialogHooks();
}

// Expects a canvas that exists, and a PoolManager instance for the card pool. The manager and the
// pool come before the windows, because each window is activated as soon as it is built.
void ProfileBuilders::BuildGameScenePart(GameObject* interfaceCanvas) {
    auto* menus = interfaceCanvas->GetComponent<TesseraFramework::MenuController>();
    // A manager that already exists is kept. A new one is placed beside the canvas, under the same
    // parent, and not inside the interface.
    if (PlayerProfileManager::Instance() == nullptr)
        BuildProfileManager(interfaceCanvas->transform()->parent());
    CreatePools();
    // Without a menu controller the windows and the dialog hook are left out, while the badge and
    // the first customization are still built.
    if (menus != nullptr) AddWindows(*menus);
    // Follows the windows and then moves itself below them, so its place does not depend on how
    // many were added.
    BuildLevelBadge(interfaceCanvas->transform());
    GameObject::Create("FirstCustomization", interfaceCanvas->transform())
        ->AddComponent<FirstCustomizationController>();
}

GameObject* ProfileBuilders::BuildFarmAvatar(Transform* parent) {
    // As with the level window, the events are registered before the controller that may raise
    // them is loaded.
    AvatarObject::RegisterAnimationEvents();
    GameObject* go = GameObject::Create("PlayerAvatar", parent);
    // Makes one layer as a child object with its own sprite renderer. The order sets its depth
    // among the avatar's layers: a higher number is drawn in front.
    auto renderer = [&](const char* name, int order) {
        auto* r = GameObject::Create(name, go->transform())->AddComponent<engine::SpriteRenderer>();
        r->SetSortingOrder(order);
        return r;
    };
    auto* avatar = go->AddComponent<AvatarObject>();
    // Orders run from 0 to 5, from the lower hair at the back to the accessory in front. The farm
    // avatar has a single cheeks layer, whereas the profile picture has one for each cheek.
    avatar->lowerHairSprite = renderer("LowerHair", 0);
    avatar->clothingSprite = renderer("Clothing", 1);
    avatar->headSprite = renderer("Head", 2);
    avatar->cheeksSprite.emplace_back(renderer("Cheeks", 3));
    avatar->upperHairSprite = renderer("UpperHair", 4);
    avatar->accesorySprite = renderer("Accesory", 5);
    auto* animator = go->AddComponent<engine::anim::Animator>();
    animator->SetController(
        engine::Resources::Load<engine::anim::AnimatorController>(AvatarObject::kAnimatorPath));
    avatar->avatarAnimator = animator;
    auto* sorting = go->AddComponent<TesseraFramework::Utility::SortingController>();
    sorting->rootTransform = go->transform();
    FarmObjectBuilders::IsometricDepth(*sorting);
    // The same six layers, listed from back to front, so that the sorting controller handles the
    // avatar as a whole. A layer added above has to be added here too, or it would keep its fixed
    // order while the others are sorted.
    for (auto* r :
         {avatar->lowerHairSprite.get(), avatar->clothingSprite.get(), avatar->headSprite.get(),
          avatar->cheeksSprite.front().get(), avatar->upperHairSprite.get(), avatar->accesorySprite.get()})
        sorting->renderers.emplace_back(r);
    // The movement side gets the finished sorting controller, with its root and renderers already
    // set.
    go->AddComponent<AvatarController>()->sortingController = sorting;
    return go;
}
