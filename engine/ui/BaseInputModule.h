#pragma once

#include <map>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/PointerEventData.h"

// Turns the frame's raw input into interface events for the event system on its object.
// StandaloneInputModule reads engine::input::Input: the touches while any finger is down (one
// pointer per finger id), else the mouse's three buttons (pointer ids -1, -2, -3).
namespace engine::ui {

class BaseRaycaster;
class EventSystem;

class BaseInputModule : public MonoBehaviour {
public:
    virtual void Process() = 0;
    // The pointer's record as of this module's last pass, or null.
    virtual const PointerEventData* GetPointerData(int pointerId) const = 0;
    EventSystem* eventSystem() const;

protected:
    // Sends exit to what the pointer left and enter to what it entered, as a hierarchy walk
    // from the common parent.
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
};

class StandaloneInputModule : public BaseInputModule {
public:
    void Process() override;
    const PointerEventData* GetPointerData(int pointerId) const override;
    // Within this many seconds a second click on the same object counts up clickCount.
    static constexpr float kDoubleClickTime = 0.3f;

private:
    PointerEventData& DataFor(int pointerId);
    void Raycast(PointerEventData& data);
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void ProcessTouches();
    void ProcessMouse();
    void ReleaseStalePointers(const std::vector<int>& alive);

    // A pointer's record, with weak copies of the objects it names, restored before each pass.
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> enter, press, lastPress, rawPress, drag, pressHit;
        Ref<BaseRaycaster> pressModule;
        std::vector<Ref<GameObject>> hovered;
        void Save();
        void Restore();
    };
    std::map<int, Pointer> pointers_;
};

}  // namespace engine::ui
