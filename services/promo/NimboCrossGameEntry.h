#pragma once

#include <memory>
#include <optional>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/promo/NimboCrossPicture.h"
#include "services/promo/NimboGame.h"

namespace Corvane::CrossPromotion {

// The store icon of an entry.
class NimboCrossGameIcon : public NimboCrossPicture {
public:
    engine::Ref<engine::ui::Image> image;  // the own object's picture when not set

    const std::optional<NimboGame>& game() const { return game_; }
    void SetGame(std::optional<NimboGame> game);
    void SetImage(engine::ui::Image* value);
    void Refresh();

protected:
    void Start() override { Refresh(); }
    void OnPicture(int slot, std::shared_ptr<engine::Sprite> sprite) override;

private:
    std::optional<NimboGame> game_;
};

// The name of an entry.
class NimboCrossGameName : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> text;  // the own object's text when not set

    const std::optional<NimboGame>& game() const { return game_; }
    void SetGame(std::optional<NimboGame> game);
    void SetText(engine::ui::Text* value);
    void Refresh();

protected:
    void Start() override { Refresh(); }

private:
    std::optional<NimboGame> game_;
};

// The rich-text variant of the name; it has no behaviour of its own.
class NimboCrossGameTMName : public engine::MonoBehaviour {};

// The install button of an entry: opens the game's Android store link, on every platform.
class NimboCrossInstallButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Button> button;  // the own object's button when not set

    const std::optional<NimboGame>& game() const { return game_; }
    void SetGame(std::optional<NimboGame> game);
    void SetButton(engine::ui::Button* value);
    void Refresh();
    void InstallGame();

protected:
    void Start() override { Refresh(); }

private:
    std::optional<NimboGame> game_;
};

// A stand-alone banner showing a game's banner picture.
class NimboCrossGameBanner : public NimboCrossPicture {
public:
    engine::Ref<engine::ui::Image> image;

    const std::optional<NimboGame>& game() const { return game_; }
    void SetGame(std::optional<NimboGame> game);
    void SetImage(engine::ui::Image* value);
    void Refresh();

protected:
    void Start() override { Refresh(); }
    void OnPicture(int slot, std::shared_ptr<engine::Sprite> sprite) override;

private:
    std::optional<NimboGame> game_;
};

// One entry of the "more games" row: icon, name and install button, each optional.
class NimboCrossGameEntry : public engine::MonoBehaviour {
public:
    engine::Ref<NimboCrossGameIcon> storeIcon;
    engine::Ref<NimboCrossGameName> gameName;
    engine::Ref<NimboCrossInstallButton> installButton;

    const std::optional<NimboGame>& game() const { return game_; }
    void SetGame(std::optional<NimboGame> game);
    void Refresh();

private:
    std::optional<NimboGame> game_;
};

}  // namespace Corvane::CrossPromotion
