#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/TypeName.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Canvas.h"
#include "presentation/hub/NavigationItem.h"
#include "presentation/hub/NimboToolManager.h"

namespace Corvane::CentrilizedManager {

class ConfirmationPopup;

// The framework's own popup stack: popups loaded by name from "Popups/" or taken from a cache,
// the top one visible, the one below put aside while covered. The back key is read here before
// the window controller reads it: the stack takes a press only when it holds a popup, or, when
// empty, when no game window is showing (then it asks whether to leave the game).
class PopupNavigationController : public NimboToolManager {
public:
    using AllPopupsClosedDelegate = engine::Event<void()>;

    static constexpr std::string_view PopupPath = "Popups/";
    // The input stage order of the back key, before the window controller's.
    static constexpr int kBackKeyStageOrder = 50;

    // The cache; its initial content is the scene's list of popups placed under the controller.
    std::vector<engine::Ref<NavigationItem>> cachedPopups;
    // Bottom first; the last one is the visible top.
    std::vector<engine::Ref<NavigationItem>> navigationStack;
    engine::Ref<engine::ui::Canvas> canv;
    engine::Ref<engine::GameObject> menuDialog;

    static inline bool AllowBackButton = true;
    static inline int iOSpromptText = 0;
    static inline AllPopupsClosedDelegate OnAllPopupsClosed;
    static inline AllPopupsClosedDelegate OnAnyPopupOpened;

    void Init() override;

    // A popup of exactly type T from the cache, else a new one from "Popups/" + T's short name.
    template <class T>
    T* GetPopup() {
        return Take<T>(engine::TypeName<T>(), false);
    }
    template <class T>
    T* GetPopup(std::string_view objectName) {
        return Take<T>(objectName, true);
    }
    // The cached popup of type T with that name, left in the cache; null when none.
    template <class T>
    T* GetPopupReference(std::string_view objectName) {
        return static_cast<T*>(FindCached(typeid(T), objectName, true));
    }

    void PushNavigationItem(NavigationItem* item);
    void PopNavigationItem();
    void PresentNavigationItem(NavigationItem* item);
    void PopPresentedNavigationItem();
    void PopNavigationItemWithOutWaitingForAnimation();
    void CloseAll();
    void CloseAllWithoutTriggeringAllClosedEvent();

    bool IsPopupEnabled(std::string_view popupName) const;
    NavigationItem* GetPopupIfIsOnTop(std::string_view popupName) const;
    bool IsAnyPopupOpen() const { return !navigationStack.empty(); }
    int NavigationStackCount() const { return static_cast<int>(navigationStack.size()); }

    void GetGDPRPopup();
    void GetCCPAPopup();
    void GetIOS14Popup();
    void AcceptIOS14Prompt();
    void DenyIOS14Prompt();

    // The back key of this frame (the input stage calls it); answers whether the stack took it.
    bool HandleBackKey();

    // The app-tracking prompt's events: the accepted one, and the refused one, whose separator
    // after "PopUp" is an en dash.
    static std::string IOS14AuthorizedEvent();
    static std::string IOS14DeniedEvent();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <class T>
    T* Take(std::string_view name, bool byName) {
        if (NavigationItem* cached = FindCached(typeid(T), name, byName)) {
            RemoveFromCache(cached);
            cached->gameObject()->SetActive(true);
            return static_cast<T*>(cached);
        }
        engine::GameObject* copy = LoadCopy(name);
        if (copy == nullptr) return nullptr;
        T* item = copy->GetComponent<T>();
        if (item == nullptr) {
            Reject(copy, name);
            return nullptr;
        }
        item->memoryType = MemoryPopupType::Disposable;
        item->controller = this;
        copy->SetActive(true);
        return item;
    }
    NavigationItem* FindCached(const std::type_info& type, std::string_view objectName, bool byName);
    // A copy of "Popups/" + name under this object; null (logged) when there is no such template.
    engine::GameObject* LoadCopy(std::string_view name);
    void Reject(engine::GameObject* copy, std::string_view name);
    bool CacheHolds(const NavigationItem* item) const;
    void AddToCache(NavigationItem* item);
    void RemoveFromCache(const NavigationItem* item);
    NavigationItem* Top() const;
    // Pops the top (when it is not animating); answers it, null when nothing was popped.
    NavigationItem* PopTop(bool countTime, bool waitForAnimation);
    void CloseAllPopups(bool raiseEvent);
    void OpenOptOut(std::string_view name);
    // The app-tracking prompt's answer, to the engine analytics and to the backend analytics.
    static void SendTrackingEvent(const std::string& eventName);
    void PushAppExitPopup();
};

}  // namespace Corvane::CentrilizedManager
