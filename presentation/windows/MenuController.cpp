/*
 * Turns requests to open and close windows and popups, given by text id or by pointer, into calls
 * on the MenuSystemController of the same object, which holds the open-window history and the
 * popup queue. Awake has to run first: it publishes the instance, fills the id dictionary and
 * subscribes to the four events of the listed windows, which this class then relays as its own.
 * Window ids resolve through that dictionary, popup ids by spawning a copy from the pool of that
 * name. A frame stage polls the back key for the current instance.
 */
#include "presentation/windows/MenuController.h"

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/EventSystem.h"
#include "presentation/pools/PoolManager.h"

namespace TesseraFramework {

namespace {

engine::Ref<MenuController>& Shared() {
    static engine::Ref<MenuController> instance;
    return instance;
}

// After this reset Instance() gives null until another controller's Awake sets it.
const engine::AutoReset kReset{engine::QualifiedTypeName<TesseraFramework::MenuController>(),
                               [] { Shared().reset(); }};

void RegisterBackKeyStage() {
    // The static initialiser runs once however many controllers wake, so the key is not handled by
    // two stages. The stage looks the instance up each time instead of capturing one, so it
    // follows a replaced controller.
    static const bool registered = [] {
        engine::Engine::AddFrameStage(
            engine::FrameStage::Input, engine::QualifiedTypeName<MenuController>() + ".BackKey",
            [] {
                MenuController* controller = Shared().get();
                if (controller != nullptr && controller->isActiveAndEnabled()) controller->HandleBackKey();
            },
            MenuController::kBackKeyStageOrder);
        return true;
    }();
    (void)registered;
}

}  // namespace

// -1 gives the menu's own default, which may itself be Default; any other number is cast as it is,
// so it must be a value of the enum.
UITransitionType ResolveTransition(int transitionType, const MenuBase& menu) {
    return transitionType == -1 ? menu.myDefaultAnimation : static_cast<UITransitionType>(transitionType);
}

MenuController* MenuController::Instance() { return Shared().get(); }

MenuSystemController* MenuController::MenuSystem() {
    // Prefers a component already on the object, which keeps its configured times and delays, and
    // adds one only when there is none.
    if (!menuSystem_) menuSystem_ = GetComponent<MenuSystemController>();
    if (!menuSystem_) menuSystem_ = gameObject()->AddComponent<MenuSystemController>();
    return menuSystem_.get();
}

void MenuController::Awake() {
    // The latest controller to wake becomes the shared one.
    Shared() = this;
    for (auto& window : menuWindows) {
        MenuWindow* w = window.get();
        if (w == nullptr) continue;
        w->OnStartShowingEvent += engine::Delegate<void()>::Bind<&MenuController::HandleStartShow>(this);
        w->OnFinishShowingEvent += engine::Delegate<void()>::Bind<&MenuController::HandleFinishShow>(this);
        w->OnStartHidingEvent += engine::Delegate<void()>::Bind<&MenuController::HandleStartHide>(this);
        w->OnFinishHidingEvent += engine::Delegate<void()>::Bind<&MenuController::HandleFinishHide>(this);
        // Ids must be unique across menuWindows. A duplicate throws out of Awake, so later windows
        // are not registered and the event system and back key steps below do not run.
        if (!menuWindowsDictionary.emplace(w->ID, w).second)
            throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                            w->ID);
    }
    if (engine::FindObjectOfType<engine::ui::EventSystem>(true) == nullptr) {
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::ui::EventSystem>();
        es->AddComponent<engine::ui::StandaloneInputModule>();
    }
    RegisterBackKeyStage();
}

void MenuController::HandleStartShow() {
    OnStartShowWindow.Invoke();
    // The open set changes when a show starts and when a hide ends, so this event is raised at
    // those two points and not at the other two.
    OnUpdateActivedWindows.Invoke();
}
void MenuController::HandleFinishShow() { OnFinishShowWindow.Invoke(); }
void MenuController::HandleStartHide() { OnStartHideWindow.Invoke(); }
void MenuController::HandleFinishHide() {
    OnFinishHideWindow.Invoke();
    OnUpdateActivedWindows.Invoke();
}

MenuWindow* MenuController::GetWindowByID(std::string_view windowID) {
    auto it = menuWindowsDictionary.find(std::string(windowID));
    if (it == menuWindowsDictionary.end())
        throw engine::KeyNotFoundException("The given key '" + std::string(windowID) +
                                           "' was not present in the dictionary.");
    return it->second.get();
}

MenuWindow* MenuController::ShowWindow(std::string_view windowID, bool hideOtherWindows, int transitionType,
                                       float showDelay) {
    return ShowWindow(GetWindowByID(windowID), hideOtherWindows, transitionType, showDelay);
}

MenuWindow* MenuController::ShowWindow(MenuWindow* screenToShow, bool hideOtherWindows, int transitionType,
                                       float showDelay) {
    UITransitionType type = static_cast<UITransitionType>(transitionType);
    // A null window sent with -1 keeps the cast value, which goes unused because
    // MenuSystemController rejects null first.
    if (transitionType == -1 && screenToShow != nullptr) type = screenToShow->myDefaultAnimation;
    return MenuSystem()->ShowWindow(screenToShow, type, hideOtherWindows, showDelay);
}

void MenuController::GoBack(float animationTime) { MenuSystem()->GoBack(animationTime); }
void MenuController::HideWindow(MenuWindow* window, float animationTime) {
    MenuSystem()->HideWindow(window, animationTime);
}

MenuPopup* MenuController::ShowPopup(MenuPopup* popupToShow, bool addQueue, int transitionType) {
    UITransitionType type = static_cast<UITransitionType>(transitionType);
    if (transitionType == -1 && popupToShow != nullptr) type = popupToShow->myDefaultAnimation;
    return MenuSystem()->ShowPopup(popupToShow, addQueue, type);
}

MenuPopup* MenuController::ShowPopup(std::string_view popupID, bool addQueue, int transitionType) {
    return ShowPopup(GetPopupByID(popupID), addQueue, transitionType);
}

MenuPopup* MenuController::GetPopupByID(std::string_view popupID) {
    const std::string id(popupID);
    // Each call asks the pool for another spawn, so the caller must keep the returned pointer to
    // hide that same popup later.
    engine::GameObject* spawned = PoolManager::Instance()->Pools[id].Spawn().get();
    if (spawned == nullptr) return nullptr;
    // Parented before Initialize, which records the target's local position as its showing
    // position.
    if (popupsCanvas) spawned->transform()->SetParent(popupsCanvas->transform(), false);
    MenuPopup* popup = spawned->GetComponentInChildren<MenuPopup>(true);
    if (popup == nullptr) {
        engine::Debug::LogError("Spawned object for id: " + id + ", is not a popup type");
        return nullptr;
    }
    // A copy that comes back already initialised skips this, so its showing position is not
    // recorded again from wherever its last hide left it.
    if (!popup->Initialized) popup->Initialize();
    // ReturnToPool does nothing unless both this key and ObjectBase are set.
    popup->PoolKey = id;
    popup->ObjectBase = spawned;
    // Stays inactive until Show, so a popup waiting in the queue is not seen.
    spawned->SetActive(false);
    return popup;
}

void MenuController::HidePopup(MenuPopup* popupToHide, int transitionType) {
    UITransitionType type = static_cast<UITransitionType>(transitionType);
    if (transitionType == -1 && popupToHide != nullptr) type = popupToHide->myDefaultAnimation;
    MenuSystem()->HidePopup(popupToHide, type);
}

MenuWindow* MenuController::GetCurrentWindow() { return MenuSystem()->CurrentWindow(); }

bool MenuController::IsWindowShowing(std::string_view windowID) {
    // Answers from the history: true once a show is requested, false once a hide is, whatever the
    // animations are doing. An unknown id throws.
    return MenuSystem()->IsShowingWindow(GetWindowByID(windowID));
}

bool MenuController::IsAnyWindowShowing() { return MenuSystem()->IsShowingAnyWindow(); }

bool MenuController::IsFullscreenWindowActive() { return MenuSystem()->IsFullscreenWindowActive(); }

void MenuController::HandleBackKey() {
    using engine::input::Input;
    using engine::input::KeyCode;
    // GetKeyDown answers false once the popup stack has used this press.
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    Input::ConsumeKey(KeyCode::Escape);
    // Only windows count here; an open popup does not.
    if (!MenuSystem()->IsShowingAnyWindow()) {
        // Needs a window with this id in menuWindows, or the lookup throws.
        ShowWindow("QuitGame", true, -1, -1.0f);
    } else {
        GoBack(-1.0f);
    }
}

}  // namespace TesseraFramework
