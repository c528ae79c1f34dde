#pragma once

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// A badge on a button or list item: its icon shows while a notification with its id (or, with
// no id, any notification with its tag) is recorded.
class InGameNotification : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> icon;

    const std::string& notificationID() const { return notificationID_; }
    void SetNotificationID(std::string id);
    const std::string& notificationTag() const { return notificationTag_; }
    void SetNotificationTag(std::string tag);
    engine::GameObject* notificationIcon() const { return icon.get(); }

    void CheckCondition();
    void CheckById();
    void CheckByTag();
    void Initialize();

protected:
    void Start() override;

private:
    std::string notificationID_;
    std::string notificationTag_;
    bool subscribed_ = false;
};
