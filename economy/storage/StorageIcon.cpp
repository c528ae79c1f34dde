/*
 * Keeps a fill bar in step with how full the storage is. Awake publishes the icon through
 * instance(), Start finds the storage and runs Initialize at once or when loading ends, and
 * Initialize subscribes to both change events. Each change then asks for a Redraw after a short
 * delay.
 */
#include "economy/storage/StorageIcon.h"

#include "economy/storage/StorageManager.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"

namespace {

// Holds the one shared reference. The static flag makes the reset action register once, on first
// use; that action empties the reference.
engine::Ref<StorageIcon>& Shared() {
    static engine::Ref<StorageIcon> instance;
    static const bool registered = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<StorageIcon>(), [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

using Handler = engine::Delegate<void()>;

}  // namespace

StorageIcon* StorageIcon::instance() { return Shared().get(); }

void StorageIcon::Awake() { Shared() = this; }

void StorageIcon::Start() {
    StorageManager* storage = StorageManager::instance();
    if (storage == nullptr) {
        engine::Debug::LogWarning("StorageIcon: the scene has no storage; the icon stays empty");
        return;
    }
    storage_ = storage;
    if (storage->FinishedLoading()) {
        Initialize();
    } else {
        storage->FinishLoading += Handler::Bind<&StorageIcon::Initialize>(this);
    }
}

void StorageIcon::Initialize() {
    StorageManager* storage = storage_.get();
    // The flag keeps a second call from subscribing twice, and tells OnDestroy whether there are
    // handlers to remove.
    if (storage == nullptr || subscribed_) return;
    storage->CurrentCapacityUpdate += Handler::Bind<&StorageIcon::Refresh>(this);
    storage->StorageUpdate += Handler::Bind<&StorageIcon::Refresh>(this);
    subscribed_ = true;
    Refresh();
}

void StorageIcon::OnDestroy() {
    if (StorageManager* storage = storage_.get(); storage != nullptr && subscribed_) {
        storage->CurrentCapacityUpdate -= Handler::Bind<&StorageIcon::Refresh>(this);
        storage->StorageUpdate -= Handler::Bind<&StorageIcon::Refresh>(this);
    }
}

// Redraw reads the fill level when it runs, 0.3 seconds on, so the bar shows the state of that
// moment, not of the change.
void StorageIcon::Refresh() { Invoke(Handler::Bind<&StorageIcon::Redraw>(this), kRedrawDelay); }

void StorageIcon::Redraw() {
    if (StorageManager* storage = storage_.get(); storage != nullptr && capacityFillBar)
        capacityFillBar->SetFillAmount(storage->GetStorageCapacityPercentage());
}

void StorageIcon::PlayCropFeedback() {
    if (cropFeedback) cropFeedback->PlayFeedbacks();
}
