/*
 * Keeps a chosen index into a list of options and mirrors it in the caption, and builds the open
 * list from scratch each time it is shown. Show creates two objects, a full-canvas blocker and the
 * list with one button per option, and Hide destroys both. A click on an option runs OnSelectItem,
 * which closes the list and then goes through Set, where the index is clamped and listeners are
 * told. The reference to the list doubles as the open or closed state.
 */
#include "engine/ui/Dropdown.h"

#include "engine/base/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// The open list sits above every other canvas; the blocker just below it.
constexpr int kListOrder = 30000;
}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
    // The chosen index is kept as it is; if it lies past the end of the new options, the caption
    // goes blank.
    options_ = std::move(options);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.emplace_back(t);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // The index returns to 0 without raising onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

// With no options the call does nothing, which also keeps the upper clamp bound from becoming -1.
// With three options, a request for 7 chooses index 2.
void Dropdown::Set(int v, bool sendCallback) {
    if (options_.empty()) return;
    int clamped = Mathf::Clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (clamped == value_) {
        // The caption is rewritten even when the index stays, since the option's text or image may
        // differ from what is shown.
        RefreshShownValue();
        return;
    }
    value_ = clamped;
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options_.size())
                                  ? &options_[static_cast<size_t>(value_)]
                                  : nullptr;
    if (caption_) caption_->SetText(shown != nullptr ? shown->text : std::string());
    if (captionImage_) {
        captionImage_->SetSprite(shown != nullptr ? shown->image : nullptr);
        // An option without a picture switches the image off, so no empty graphic is drawn in its
        // place.
        captionImage_->SetEnabled(shown != nullptr && shown->image != nullptr);
    }
}

std::vector<GameObject*> Dropdown::ListItems() const {
    std::vector<GameObject*> out;
    // Items destroyed from elsewhere leave an empty reference behind, which is skipped.
    for (const auto& r : items_)
        if (r) out.push_back(r.get());
    return out;
}

void Dropdown::Show() {
    // A second call while open stops here, so there is one blocker and one list at a time.
    if (!isActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
    Canvas* root = nullptr;
    if (Canvas* c = GetComponentInParent<Canvas>()) root = c->rootCanvas();
    if (root == nullptr) return;
    RectTransform* self = RectTransform::Ensure(gameObject());

    // Behind the list, over everything else: a tap there closes the list.
    GameObject* blocker = GameObject::Create("Blocker", root->transform());
    auto* brt = RectTransform::Ensure(blocker);
    // Anchors at opposite corners with no extra size make the blocker fill the root canvas.
    brt->SetAnchorMin(Vector2::zero);
    brt->SetAnchorMax(Vector2::one);
    brt->SetSizeDelta(Vector2::zero);
    brt->SetAnchoredPosition(Vector2::zero);
    auto* bc = blocker->AddComponent<Canvas>();
    bc->SetOverrideSorting(true);
    // One below the list, so that taps on options reach the list first.
    bc->SetSortingOrder(kListOrder - 1);
    blocker->AddComponent<GraphicRaycaster>();
    // Invisible, but it gives the raycaster a graphic to hit.
    blocker->AddComponent<Image>()->SetColor(Color::clear);
    blocker->AddComponent<Button>()->onClick.AddListener(Delegate<void()>::Bind<&Dropdown::Hide>(this));
    blocker_ = blocker;

    // Five options of height 30 make a list 150 high.
    float h = itemHeight_ > 0 ? itemHeight_ : self->rect().height;
    float total = h * static_cast<float>(options_.size());
    GameObject* list = GameObject::Create("Dropdown List", self);
    auto* lrt = RectTransform::Ensure(list);
    // Anchored along the bottom edge with its pivot at the top, the list hangs down from the
    // drop-down at the same width.
    lrt->SetAnchorMin({0, 0});
    lrt->SetAnchorMax({1, 0});
    lrt->SetPivot({0.5f, 1});
    lrt->SetSizeDelta({0, total});
    lrt->SetAnchoredPosition(Vector2::zero);
    auto* lc = list->AddComponent<Canvas>();
    lc->SetOverrideSorting(true);
    lc->SetSortingOrder(kListOrder);
    list->AddComponent<GraphicRaycaster>();
    list->AddComponent<Image>();
    list_ = list;

    // Opens upwards when the list would leave the bottom of the screen.
    Vector3 corners[4];
    lrt->GetWorldCorners(corners);
    Camera* cam = root->eventCamera();
    // Measured in screen pixels after the downward placement is set, since the corners follow from
    // it. The flip mirrors anchors and pivot, so the list stands on the drop-down's top edge.
    if (RectTransformUtility::WorldToScreenPoint(cam, corners[0]).y < 0) {
        lrt->SetAnchorMin({0, 1});
        lrt->SetAnchorMax({1, 1});
        lrt->SetPivot({0.5f, 0});
        lrt->SetAnchoredPosition(Vector2::zero);
    }

    // The options read as the closed drop-down does: its face behind each, its caption's words
    // (colour, font, size) on it. Without a face or caption, dark words on the list's white.
    const Graphic* face = targetGraphic();
    const Color ground = face != nullptr ? face->color() : Color::white;
    list->GetComponent<Image>()->SetColor(ground);
    items_.clear();
    for (size_t i = 0; i < options_.size(); ++i) {
        GameObject* item =
            GameObject::Create("Item " + std::to_string(i) + ": " + options_[i].text, list->transform());
        auto* irt = RectTransform::Ensure(item);
        irt->SetAnchorMin({0, 1});
        irt->SetAnchorMax({1, 1});
        irt->SetPivot({0.5f, 1});
        irt->SetSizeDelta({0, h});
        // Offsets run down from the list's top: at height 30 the third option sits at -60.
        irt->SetAnchoredPosition({0, -h * static_cast<float>(i)});
        item->AddComponent<Image>()->SetColor(ground);
        auto* button = item->AddComponent<Button>();
        // A copy for the lambda to capture, because i changes before any click arrives.
        const int index = static_cast<int>(i);
        button->onClick.AddListener(Delegate<void()>::Bind(this, [this, index] { OnSelectItem(index); }));
        GameObject* label = GameObject::Create("Item Label", item->transform());
        auto* tr = RectTransform::Ensure(label);
        tr->SetAnchorMin(Vector2::zero);
        tr->SetAnchorMax(Vector2::one);
        tr->SetSizeDelta(Vector2::zero);
        tr->SetAnchoredPosition(Vector2::zero);
        auto* text = label->AddComponent<Text>();
        text->SetText(options_[i].text);
        // The label leaves hits to the item's own image behind it, where the button is.
        text->SetRaycastTarget(false);
        if (const Text* caption = caption_.get()) {
            text->SetColor(caption->color());
            text->SetFont(caption->font());
            text->SetFontSize(caption->fontSize());
            text->SetAlignment(caption->alignment());
        } else {
            text->SetColor(Color::black);
        }
        items_.emplace_back(item);
    }
}

void Dropdown::Hide() {
    if (blocker_) Object::Destroy(blocker_.get());
    if (list_) Object::Destroy(list_.get());
    // Forgotten at once: a hidden list can be opened again in the same frame.
    blocker_.reset();
    list_.reset();
    items_.clear();
}

// The list closes first, so a listener of onValueChanged finds it closed and may call Show again.
void Dropdown::OnSelectItem(int index) {
    Hide();
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

// The list and blocker are separate objects, the blocker not even a child, so they are removed
// here when the drop-down is disabled.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine::ui
