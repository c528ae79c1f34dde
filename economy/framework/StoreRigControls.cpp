/*
 * Drives a store controller from the scene: each update restocks when due and refreshes the
 * countdown label, and a button click sells one unit back.
 */
#include "economy/framework/StoreRigControls.h"

#include <string>

#include "core/save/SaveFormats.h"
#include "core/time/NTimeManager.h"
#include "engine/base/Delegate.h"
#include "engine/storage/PlayerPrefs.h"

void StoreRestockCountdown::Update() {
    NStoreControllerBase* store = controller.get();
    if (store == nullptr || store->store == nullptr) return;
    // Done before the label is written, so the label reads the restock time as it stands after
    // OnTimeUp.
    if (store->CanReload()) {
        store->OnTimeUp();
        if (auto* log = itemLog.get()) log->Refresh();
    }
    if (auto* text = label.get()) {
        engine::DateTime due;
        if (SaveFormats::TryParseDate(engine::PlayerPrefs::GetString(store->StorePref(), ""), due)) {
            // Overdue times show 0 and fractions are cut, so 4.9 seconds left reads "4 s"; an
            // unreadable date leaves the label as it was.
            const double left = (due - NTimeManager::CurrentTime()).TotalSeconds();
            text->SetText(std::to_string(static_cast<int64_t>(left > 0 ? left : 0)) + " s");
        }
    }
}

bool StoreSellBackButton::SellOne() {
    NStoreControllerBase* store = controller.get();
    if (store == nullptr) return false;
    for (const auto& offer : store->ItemsOnStore()) {
        // OnSell does the selling itself, so the loop must stop at the first success.
        if (offer && offer->OnSell()) {
            if (auto* log = itemLog.get()) log->Refresh();
            return true;
        }
    }
    return false;
}

void StoreSellBackButton::Start() {
    if (auto* b = button.get())
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, [this] { SellOne(); }));
}
