/*
 * Shows one promoted game through small views for its icon, name, install button and banner. In
 * each view SetGame stores a copy and calls Refresh, and Start refreshes again for a game given
 * earlier. NimboCrossGameEntry only passes its game on to its parts. Icon and banner ask the base
 * class for a picture and receive it later in OnPicture.
 */
#include "services/promo/NimboCrossGameEntry.h"

#include "engine/base/Debug.h"
#include "engine/render/Sprite.h"
#include "services/promo/StoreLinks.h"

namespace Corvane::CrossPromotion {

namespace {
// Fills an unset field with the component on the owner's own object and keeps it there. The result
// is null when there is none, and the next call then looks again.
template <typename T, typename Owner>
T* OwnOr(engine::Ref<T>& field, Owner* owner) {
    if (!field) field = owner->template GetComponent<T>();
    return field.get();
}
}  // namespace

// ---- icon ----

void NimboCrossGameIcon::SetGame(std::optional<NimboGame> game) {
    game_ = std::move(game);
    Refresh();
}

void NimboCrossGameIcon::SetImage(engine::ui::Image* value) {
    image = value;
    Refresh();
}

void NimboCrossGameIcon::Refresh() {
    if (game_ && OwnOr(image, this) != nullptr) SetPicture(game_->storeIcon, true);
}

void NimboCrossGameIcon::OnPicture(int, std::shared_ptr<engine::Sprite> sprite) {
    // The picture can arrive many frames after Refresh, so the target is resolved anew here.
    if (auto* target = OwnOr(image, this)) target->SetSprite(std::move(sprite));
}

// ---- name ----

void NimboCrossGameName::SetGame(std::optional<NimboGame> game) {
    game_ = std::move(game);
    Refresh();
}

void NimboCrossGameName::SetText(engine::ui::Text* value) {
    text = value;
    Refresh();
}

void NimboCrossGameName::Refresh() {
    // Without a game the label keeps its last text; the row hides such entries instead.
    if (!game_) return;
    if (auto* label = OwnOr(text, this)) label->SetText(game_->name);
}

// ---- install button ----

void NimboCrossInstallButton::SetGame(std::optional<NimboGame> game) {
    game_ = std::move(game);
    Refresh();
}

void NimboCrossInstallButton::SetButton(engine::ui::Button* value) {
    button = value;
    Refresh();
}

void NimboCrossInstallButton::Refresh() {
    if (!game_) return;
    auto* target = OwnOr(button, this);
    if (target == nullptr) return;
    // Refresh runs from Start, SetGame and SetButton. Without clearing first, listeners would pile
    // up and one click would open the store page several times. Listeners added elsewhere to this
    // button are removed as well.
    target->onClick.RemoveAllListeners();
    target->onClick.AddListener(engine::Delegate<void()>::Bind<&NimboCrossInstallButton::InstallGame>(this));
}

void NimboCrossInstallButton::InstallGame() {
    // The entry row always opens the Android page, whatever the platform.
    if (game_) StoreLinks::Open(game_->androidLink);
}

// ---- banner ----

void NimboCrossGameBanner::SetGame(std::optional<NimboGame> game) {
    game_ = std::move(game);
    Refresh();
}

void NimboCrossGameBanner::SetImage(engine::ui::Image* value) {
    image = value;
    Refresh();
}

void NimboCrossGameBanner::Refresh() {
    // No download is started when there is no image to receive it.
    if (!game_ || OwnOr(image, this) == nullptr) return;
    engine::Debug::Log("Refresh");
    engine::Debug::Log(game_->socialImage);
    SetPicture(game_->socialImage, true);
}

void NimboCrossGameBanner::OnPicture(int, std::shared_ptr<engine::Sprite> sprite) {
    if (auto* target = OwnOr(image, this)) target->SetSprite(std::move(sprite));
}

// ---- entry ----

void NimboCrossGameEntry::SetGame(std::optional<NimboGame> game) {
    game_ = std::move(game);
    Refresh();
}

void NimboCrossGameEntry::Refresh() {
    // An empty game is passed on too, so that the button forgets the old one and InstallGame does
    // nothing.
    if (storeIcon) storeIcon->SetGame(game_);
    if (gameName) gameName->SetGame(game_);
    if (installButton) installButton->SetGame(game_);
}

}  // namespace Corvane::CrossPromotion
