/*
 * Declares the picker's scene references and paging state. The owner sets displayType and calls
 * LoadAvailableStyles, which fills availableStyles; LoadPage then maps currentPage onto the
 * buttons.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/profile/PlayerProfileButton.h"

// A paged picker: the owned styles of one part laid over a fixed set of style buttons.
class PlayerStylesDisplay : public engine::MonoBehaviour {
public:
    PlayerPartsType displayType = PlayerPartsType::Hair;
    // The size of this list is the page size; an empty entry still takes up a place, and its style
    // is not shown.
    std::vector<engine::Ref<PlayerProfileButton>> buttons;
    engine::Ref<engine::GameObject> pageButtonsContainer;
    engine::Ref<engine::ui::Button> nextBtn;
    engine::Ref<engine::ui::Button> prevBtn;
    engine::Ref<engine::ui::Text> pageCount;
    // Counted from 0; the label shows it plus one.
    int32_t currentPage = 0;
    std::vector<std::shared_ptr<PlayerStyle>> availableStyles;

    int32_t totalPages() const;
    void LoadAvailableStyles();
    void LoadPage();
    void NextPage();
    void PreviousPage();
    void OnAnyButtonPressed(PlayerProfileButton* button);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WritePageCount();
};
