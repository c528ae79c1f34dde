#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "progression/tutorial/TutorialBlock.h"

// A scene component that shows one key-based tutorial block's content. Set `key` before the
// object wakes (as a scene build does). Content of a block finished in an earlier run removes
// itself as soon as it is created.
class TutorialBlockBase : public engine::MonoBehaviour {
public:
    TutorialKeys key = TutorialKeys::None;
    engine::Event<void()> onTrigger;
    engine::Event<void()> onFinish;

    // The block with this component's key; null when the list has none.
    TutorialBlock* Block() const;

protected:
    void Awake() override { OnCreated(); }
    void OnDestroy() override { OnTornDown(); }
    virtual void OnCreated();
    virtual void OnTornDown();
    virtual void OnTrigger();
    virtual void OnFinish();

private:
    engine::Delegate<void()> triggerHandler_;
    engine::Delegate<void()> finishHandler_;
    bool subscribed_ = false;
};

// A block whose content is a set of objects shown while it runs, finished by its OK button.
class BasicTutorialBlock : public TutorialBlockBase {
public:
    engine::Ref<engine::ui::Button> okButton;
    std::vector<engine::Ref<engine::GameObject>> objectsToShow;

protected:
    void OnCreated() override;
    void OnTrigger() override;
    void OnFinish() override;

private:
    void OnOk();
};
