/*
 * Links a scene object to the block that shares its key. Creation subscribes to the block's
 * events, or destroys the object if the block is finished; the handlers pass each event on to the
 * component's own events and to the overrides. BasicTutorialBlock adds the objects it switches on
 * and off and a button that finishes the block.
 */
#include "progression/tutorial/TutorialBlockBase.h"

#include "progression/tutorial/TutorialManager.h"

TutorialBlock* TutorialBlockBase::Block() const {
    auto blocks = TutorialManager::Blocks();
    auto it = blocks.find(key);
    return it == blocks.end() ? nullptr : it->second;
}

void TutorialBlockBase::OnCreated() {
    TutorialBlock* block = Block();
    if (block == nullptr) return;
    if (block->Finished()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // Kept as members so that teardown removes the same delegates it added; the lambdas make
    // virtual calls, so a subclass's override runs.
    triggerHandler_ = engine::Delegate<void()>::Bind(this, [this] { OnTrigger(); });
    finishHandler_ = engine::Delegate<void()>::Bind(this, [this] { OnFinish(); });
    block->onTrigger += triggerHandler_;
    block->onFinish += finishHandler_;
    subscribed_ = true;
}

void TutorialBlockBase::OnTornDown() {
    TutorialBlock* block = subscribed_ ? Block() : nullptr;
    if (block == nullptr || block->Finished()) return;
    block->onTrigger -= triggerHandler_;
    block->onFinish -= finishHandler_;
    subscribed_ = false;
}

void TutorialBlockBase::OnTrigger() { onTrigger.Invoke(); }
void TutorialBlockBase::OnFinish() { onFinish.Invoke(); }

void BasicTutorialBlock::OnCreated() {
    TutorialBlockBase::OnCreated();
    if (engine::ui::Button* ok = okButton.get())
        ok->onClick.AddListener(engine::Delegate<void()>::Bind<&BasicTutorialBlock::OnOk>(this));
}

void BasicTutorialBlock::OnOk() {
    // Without force, a click before the block has triggered or after it has finished changes
    // nothing.
    if (TutorialBlock* block = Block()) block->Finish(false);
}

void BasicTutorialBlock::OnTrigger() {
    // The base raises onTrigger first, so its listeners run before the objects are switched on.
    TutorialBlockBase::OnTrigger();
    for (const auto& object : objectsToShow)
        if (engine::GameObject* o = object.get()) o->SetActive(true);
}

void BasicTutorialBlock::OnFinish() {
    TutorialBlockBase::OnFinish();
    for (const auto& object : objectsToShow)
        if (engine::GameObject* o = object.get()) o->SetActive(false);
}
