/*
 * Runs a stack of popups fed by a cache and by templates loaded from resources. A popup is first
 * obtained, which takes it out of the cache or instantiates it, and then pushed; popping closes
 * it, puts a Cached one back and reopens the popup below. Popups are held through Refs that turn
 * empty when their object is destroyed, so the lists are purged or checked before use. The back
 * key and the consent prompts are built on the same get, set buttons, push sequence.
 */
#include "presentation/hub/PopupNavigationController.h"

#include <algorithm>

#include "engine/base/DateTime.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "presentation/hub/AlertPopup.h"
#include "presentation/windows/MenuController.h"
#include "services/analytics/FirebaseManager.h"

namespace Corvane::CentrilizedManager {

namespace {

// A function-local static is built on first use, so the reset object below and the frame stage can
// reach it whatever the order of static initialisation.
engine::Ref<PopupNavigationController>& Current() {
    static engine::Ref<PopupNavigationController> current;
    return current;
}

const engine::AutoReset kReset{
    engine::QualifiedTypeName<Corvane::CentrilizedManager::PopupNavigationController>(), [] {
        Current().reset();
        PopupNavigationController::AllowBackButton = true;
        PopupNavigationController::iOSpromptText = 0;
        PopupNavigationController::OnAllPopupsClosed.Clear();
        PopupNavigationController::OnAnyPopupOpened.Clear();
    }};

// The static initialiser runs once per process, so a second controller's Awake adds no second
// stage. The stage asks Current() on each run instead of capturing a controller, which lets it go
// on working after one is destroyed and another takes over.
void RegisterBackKeyStage() {
    static const bool registered = [] {
        engine::Engine::AddFrameStage(
            engine::FrameStage::Input, engine::QualifiedTypeName<PopupNavigationController>() + ".BackKey",
            [] {
                PopupNavigationController* controller = Current().get();
                if (controller != nullptr && controller->isActiveAndEnabled()) controller->HandleBackKey();
            },
            PopupNavigationController::kBackKeyStageOrder);
        return true;
    }();
    (void)registered;
}

}  // namespace

void PopupNavigationController::Awake() {
    Current() = this;
    RegisterBackKeyStage();
}

void PopupNavigationController::OnDestroy() {
    // Cleared only by its owner: when a newer controller has already registered itself, the late
    // end of the old one must not wipe it out.
    if (Current().get() == this) Current().reset();
}

void PopupNavigationController::Init() {
    if (!FirstInit()) return;
    // Popups placed in the scene are marked Cached so that popping returns them here for reuse;
    // copies made by Take are marked Disposable instead.
    for (auto& popup : cachedPopups) {
        if (NavigationItem* item = popup.get()) {
            item->memoryType = MemoryPopupType::Cached;
            item->controller = this;
        }
    }
    canv = engine::FindObjectOfType<engine::ui::Canvas>();
}

// ---- getting popups ----

NavigationItem* PopupNavigationController::FindCached(const std::type_info& type, std::string_view objectName,
                                                      bool byName) {
    // A cached popup destroyed meanwhile (CloseAll destroys one that was pushed while the
    // cache still held it) is dropped here, so it can never be handed out again.
    std::erase_if(cachedPopups, [](const engine::Ref<NavigationItem>& r) { return !r; });
    for (auto& popup : cachedPopups) {
        NavigationItem* item = popup.get();
        // An exact match, so a popup of a class derived from the wanted type is passed over.
        // Callers rely on this when they static_cast the result.
        if (typeid(*item) != type) continue;
        if (byName && item->gameObject()->name() != objectName) continue;
        return item;
    }
    return nullptr;
}

engine::GameObject* PopupNavigationController::LoadCopy(std::string_view name) {
    const std::string path = std::string(PopupPath) + std::string(name);
    auto popupTemplate = engine::Resources::Load<engine::Template>(path);
    if (!popupTemplate || !popupTemplate->IsValid()) {
        engine::Debug::LogError("There's no popup called " + std::string(name) + " on resources", this);
        return nullptr;
    }
    return engine::Object::Instantiate(*popupTemplate, transform());
}

// The template exists but its copy lacks the wanted component. The copy is destroyed at once, so
// no useless object stays under the controller.
void PopupNavigationController::Reject(engine::GameObject* copy, std::string_view name) {
    engine::Debug::LogError("There's no popup called " + std::string(name) + " on resources", this);
    engine::Object::DestroyImmediate(copy);
}

bool PopupNavigationController::CacheHolds(const NavigationItem* item) const {
    return std::any_of(cachedPopups.begin(), cachedPopups.end(),
                       [item](const engine::Ref<NavigationItem>& r) { return r.get() == item; });
}

void PopupNavigationController::AddToCache(NavigationItem* item) {
    // Keeps each popup in the cache at most once; a duplicate entry could hand the same object out
    // again while it is on the stack.
    if (!CacheHolds(item)) cachedPopups.emplace_back(item);
}

void PopupNavigationController::RemoveFromCache(const NavigationItem* item) {
    std::erase_if(cachedPopups, [item](const engine::Ref<NavigationItem>& r) { return r.get() == item; });
}

NavigationItem* PopupNavigationController::Top() const {
    return navigationStack.empty() ? nullptr : navigationStack.back().get();
}

// ---- the stack ----

void PopupNavigationController::PushNavigationItem(NavigationItem* item) {
    if (item == nullptr) return;
    // Must come before the new item goes on the stack, since Top() would then answer the new item
    // and the covered popup would not be saved.
    if (NavigationItem* top = Top()) top->Save();
    navigationStack.emplace_back(item);
    if (!item->gameObject()->activeInHierarchy()) item->gameObject()->SetActive(true);
    item->Open();
    item->CountTimeStarts();
    OnAnyPopupOpened.Invoke();
}

// Lays a popup over the current one without saving it and without raising OnAnyPopupOpened. Its
// counterpart is PopPresentedNavigationItem, which likewise neither reopens the popup below nor
// raises OnAllPopupsClosed.
void PopupNavigationController::PresentNavigationItem(NavigationItem* item) {
    if (item == nullptr) return;
    navigationStack.emplace_back(item);
    if (!item->gameObject()->activeInHierarchy()) item->gameObject()->SetActive(true);
    item->Open();
    item->CountTimeStarts();
}

NavigationItem* PopupNavigationController::PopTop(bool countTime, bool waitForAnimation) {
    // Popups destroyed by someone else are not on the stack any more.
    std::erase_if(navigationStack, [](const engine::Ref<NavigationItem>& r) { return !r; });
    NavigationItem* top = Top();
    // A top that is still animating refuses to be popped. The null answer makes the callers skip
    // ReOpen and the closed event too, so a quick second request changes nothing.
    if (top == nullptr || top->animating) return nullptr;
    // The item leaves the stack and returns to the cache before it is closed, so whatever Close
    // sets off already finds both lists up to date.
    navigationStack.pop_back();
    if (top->memoryType == MemoryPopupType::Cached) AddToCache(top);
    if (countTime) top->CountTimeEnds();
    if (waitForAnimation) {
        top->Close();
    } else {
        top->CloseWithoutWaitingForAnimation();
    }
    return top;
}

void PopupNavigationController::PopNavigationItem() {
    if (PopTop(true, true) == nullptr) return;
    // With two popups on the stack the first pop reopens the lower one; the second finds no next
    // popup and raises OnAllPopupsClosed.
    if (NavigationItem* next = Top()) {
        next->ReOpen();
    } else {
        OnAllPopupsClosed.Invoke();
    }
}

void PopupNavigationController::PopPresentedNavigationItem() { PopTop(true, true); }

void PopupNavigationController::PopNavigationItemWithOutWaitingForAnimation() {
    if (PopTop(false, false) == nullptr) return;
    if (NavigationItem* next = Top()) {
        next->ReOpen();
    } else {
        OnAllPopupsClosed.Invoke();
    }
}

// Empties the stack from the top down. Only the topmost living popup gets Close(); the covered
// ones have their OnClose called directly. For a cached A under a disposable B, B is closed, told
// and destroyed, then A is told, deactivated and put back in the cache.
void PopupNavigationController::CloseAllPopups(bool raiseEvent) {
    bool first = true;
    while (!navigationStack.empty()) {
        NavigationItem* item = navigationStack.back().get();
        navigationStack.pop_back();
        if (item == nullptr) continue;
        const bool wasCached = CacheHolds(item);
        if (first) item->Close();
        // A cached top whose close animation is running is left active with its OnClose not called
        // here, so the animation can finish; it still enters the cache now.
        const bool closesLater = first && item->memoryType == MemoryPopupType::Cached && item->animating;
        first = false;
        // A popup can be on the stack and in the cache at once when it was pushed after
        // GetPopupReference. It is destroyed whatever its memory type, and its cache entry goes
        // with it.
        if (item->memoryType == MemoryPopupType::Disposable || wasCached) {
            // It leaves the stack now and gets no end of a close animation: its close callback
            // runs here, once.
            item->OnClose();
            engine::Object::Destroy(item->gameObject());
            if (wasCached) RemoveFromCache(item);
        } else {
            if (!closesLater) {
                item->OnClose();
                // A covered cached popup was only invisible: it rests inactive in the cache.
                item->itemSaved = false;
                item->gameObject()->SetActive(false);
            }
            AddToCache(item);
        }
    }
    // Raised once, after the whole stack is empty, and also when it was empty from the start.
    if (raiseEvent) OnAllPopupsClosed.Invoke();
}

void PopupNavigationController::CloseAll() { CloseAllPopups(true); }

void PopupNavigationController::CloseAllWithoutTriggeringAllClosedEvent() { CloseAllPopups(false); }

bool PopupNavigationController::IsPopupEnabled(std::string_view popupName) const {
    return GetPopupIfIsOnTop(popupName) != nullptr;
}

NavigationItem* PopupNavigationController::GetPopupIfIsOnTop(std::string_view popupName) const {
    NavigationItem* top = Top();
    return top != nullptr && top->gameObject()->name() == popupName ? top : nullptr;
}

// ---- the back key ----

bool PopupNavigationController::HandleBackKey() {
    using engine::input::Input;
    using engine::input::KeyCode;
    // Answering false leaves the key unconsumed for later readers of the input stage.
    if (!AllowBackButton || !Input::GetKeyDown(KeyCode::Escape)) return false;
    if (!menuDialog) menuDialog = engine::GameObject::Find("MenuDialog");
    if (menuDialog && menuDialog->activeInHierarchy()) return false;
    if (!navigationStack.empty()) {
        // Consumed even if the top is animating and nothing gets popped; otherwise the same press
        // would go on to the window controller.
        Input::ConsumeKey(KeyCode::Escape);
        PopNavigationItem();
        return true;
    }
    // With a game window showing the window controller goes back instead.
    TesseraFramework::MenuController* windows = TesseraFramework::MenuController::Instance();
    if (windows != nullptr && windows->isActiveAndEnabled() && windows->IsAnyWindowShowing()) return false;
    // Fetched before the key is consumed, so a popup that cannot be loaded leaves the press to
    // others. The name serves both as the cached object's name and as the template's:
    // "Popups/AppExitPopup".
    auto* exitPopup = GetPopup<ConfirmationPopup>("AppExitPopup");
    if (exitPopup == nullptr) return false;
    Input::ConsumeKey(KeyCode::Escape);
    exitPopup->onAcceptButton = [] { engine::Application::Quit(); };
    exitPopup->onCancelButton =
        engine::Delegate<void()>::Bind<&PopupNavigationController::PopNavigationItem>(this);
    PushNavigationItem(exitPopup);
    return true;
}

// ---- consent and tracking prompts ----

void PopupNavigationController::OpenOptOut(std::string_view name) {
    // Runs before the lookup, so open popups are closed and OnAllPopupsClosed is raised even when
    // the prompt then cannot be loaded.
    CloseAll();
    auto* popup = GetPopup<ConfirmationPopup>(name);
    if (popup == nullptr) return;
    popup->onAcceptButton =
        engine::Delegate<void()>::Bind<&PopupNavigationController::PopNavigationItem>(this);
    popup->onCancelButton =
        engine::Delegate<void()>::Bind<&PopupNavigationController::PopNavigationItem>(this);
    PushNavigationItem(popup);
}

void PopupNavigationController::GetGDPRPopup() { OpenOptOut("GDPR_OptOut"); }

void PopupNavigationController::GetCCPAPopup() { OpenOptOut("CCPA_OptOut"); }

void PopupNavigationController::GetIOS14Popup() {
    CloseAll();
    auto* popup = GetPopup<ConfirmationPopup>("IOS14PopUp");
    if (popup == nullptr) return;
    popup->onAcceptButton =
        engine::Delegate<void()>::Bind<&PopupNavigationController::AcceptIOS14Prompt>(this);
    popup->onCancelButton = engine::Delegate<void()>::Bind<&PopupNavigationController::DenyIOS14Prompt>(this);
    PushNavigationItem(popup);
}

std::string PopupNavigationController::IOS14AuthorizedEvent() {
    return "iOS14_PopUp_" + std::to_string(iOSpromptText) + "_AUTHORIZED";
}

// With iOSpromptText 2 this ends in "2_Denied", while the accepted event reads
// "iOS14_PopUp_2_AUTHORIZED". The two differ in letter case as well as separator, so neither can
// be derived from the other by swapping the last word.
std::string PopupNavigationController::IOS14DeniedEvent() {
    return "iOS14_PopUp\u2013" + std::to_string(iOSpromptText) + "_Denied";
}

void PopupNavigationController::SendTrackingEvent(const std::string& eventName) {
    FirebaseManager::SendUnityAnalitics(eventName);
    FirebaseManager::SendEvents(eventName);
}

void PopupNavigationController::AcceptIOS14Prompt() {
    PopNavigationItem();
    engine::PlayerPrefs::SetInt("HasiOS14PopupSent", 1);
    SendTrackingEvent(IOS14AuthorizedEvent());
}

void PopupNavigationController::DenyIOS14Prompt() {
    PopNavigationItem();
    SendTrackingEvent(IOS14DeniedEvent());
    // Records the moment of the refusal as text; the HasiOS14PopupSent flag is written only on
    // acceptance.
    engine::PlayerPrefs::SetString("AppTrackingAskAgain", engine::DateTime::Now().ToString());
}

}  // namespace Corvane::CentrilizedManager
