/*
 * Checks in-game notifications, kept by a manager as a map from id to tag, and the badges that
 * show or hide an icon from them. Changing the map does not touch the badges by itself: they look
 * again when Sync is called. A badge also checks on its first frame, when it subscribes, and when
 * its id is set. An id takes precedence over a tag. The map lives in memory, so a restart empties
 * it.
 */
#include "presentation/windows/InGameNotification.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "presentation/windows/InGameNotificationsManager.h"

namespace {

class InGameNotificationTest : public engine::testing::EngineTest {
protected:
    InGameNotificationsManager* Manager() { return InGameNotificationsManager::Instance(); }

    // A button with a badge icon, shown until the badge decides; woken on the next frame.
    InGameNotification* AddBadge(const std::string& id, const std::string& tag) {
        engine::GameObject* button = engine::GameObject::Create("Button");
        // The icon is a separate child, so hiding it leaves the button and its badge component
        // active and still listening.
        engine::GameObject* icon = engine::GameObject::Create("Badge", button->transform());
        auto* badge = button->AddComponent<InGameNotification>();
        badge->icon = icon;
        badge->SetNotificationID(id);
        badge->SetNotificationTag(tag);
        return badge;
    }
};

TEST_F(InGameNotificationTest, TheFirstTagOfAnIdStaysAndDeleteRemovesIt) {
    InGameNotificationsManager* m = Manager();
    m->CreateNotification("Carrot", std::string(InGameNotificationTags::SEED_STORE));
    // The id is already present, so this call changes nothing: Carrot keeps SeedStore, and Feature
    // is not found below.
    m->CreateNotification("Carrot", std::string(InGameNotificationTags::FEATURE));
    EXPECT_TRUE(m->ExistNotification("Carrot"));
    EXPECT_TRUE(m->ExistNotificationTag("SeedStore"));
    EXPECT_FALSE(m->ExistNotificationTag("Feature"));
    EXPECT_FALSE(m->ExistNotificationTag("seedstore"));  // ordinal
    EXPECT_EQ(m->notificationsDictionary.size(), 1u);

    m->DeleteNotification("Carrot");
    m->DeleteNotification("Carrot");  // a second delete is harmless
    EXPECT_FALSE(m->ExistNotification("Carrot"));
    EXPECT_FALSE(m->ExistNotificationTag("SeedStore"));
}

TEST_F(InGameNotificationTest, ATagBadgeShowsUntilTheLastOfItsTagIsClearedAndSynced) {
    InGameNotificationsManager* m = Manager();
    m->CreateNotification("Carrot", "SeedStore");
    m->CreateNotification("Tomato", "SeedStore");
    InGameNotification* badge = AddBadge("", "SeedStore");
    RunFrames(1);  // its first frame: it checks and subscribes
    EXPECT_TRUE(badge->notificationIcon()->activeSelf());

    m->DeleteNotification("Carrot");
    m->Sync();
    // Tomato still carries the tag, so removing one of the two ids is not enough to hide the icon.
    EXPECT_TRUE(badge->notificationIcon()->activeSelf());
    m->DeleteNotification("Tomato");
    EXPECT_TRUE(badge->notificationIcon()->activeSelf());  // stale until the next Sync
    m->Sync();
    EXPECT_FALSE(badge->notificationIcon()->activeSelf());

    // A hidden badge stays subscribed, because only the icon was switched off, and so it can come
    // back.
    m->CreateNotification("Beet", "SeedStore");
    m->Sync();
    EXPECT_TRUE(badge->notificationIcon()->activeSelf());
}

TEST_F(InGameNotificationTest, AnIdBadgeFollowsItsIdAloneAndRechecksWhenItsIdIsSet) {
    InGameNotificationsManager* m = Manager();
    m->CreateNotification("Other", "SeedStore");
    InGameNotification* badge = AddBadge("Carrot", "SeedStore");
    RunFrames(1);
    EXPECT_FALSE(badge->notificationIcon()->activeSelf());  // the tag matches, the id does not

    m->CreateNotification("Carrot", "Feature");
    m->Sync();
    EXPECT_TRUE(badge->notificationIcon()->activeSelf());

    badge->SetNotificationID("Tomato");  // an item widget reused for another item
    // No Sync is needed here: setting the id makes the badge check at once, and Tomato has no
    // notification.
    EXPECT_FALSE(badge->notificationIcon()->activeSelf());

    // Neither id nor tag: the icon is left as it is.
    InGameNotification* bare = AddBadge("", "");
    RunFrames(1);
    m->Sync();
    EXPECT_TRUE(bare->notificationIcon()->activeSelf());
}

TEST_F(InGameNotificationTest, ADestroyedBadgeIsNoLongerCalled) {
    InGameNotification* badge = AddBadge("Carrot", "");
    // The badge must live through its first frame, or it would never have subscribed and the test
    // would prove nothing.
    RunFrames(1);
    engine::Object::Destroy(badge->gameObject());
    // Destroy takes effect at the end of the frame, so a frame has to pass before the badge is
    // really gone.
    RunFrames(1);
    Manager()->CreateNotification("Carrot", "SeedStore");
    Manager()->Sync();  // would touch a dead badge otherwise (sanitisers catch it)
    ExpectNoErrors();
}

TEST_F(InGameNotificationTest, NothingIsSavedSoARestartClearsEveryBadge) {
    Manager()->CreateNotification("Carrot", "SeedStore");
    Manager()->Sync();
    engine::Application::SimulatePause(true);  // the moment a phone's store is written
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    std::ifstream in(engine::PlayerPrefs::FilePath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("Carrot"), std::string::npos);

    SimulateRestart();
    // The manager is fetched again, since a pointer taken before the restart may no longer be the
    // current instance.
    EXPECT_FALSE(Manager()->ExistNotification("Carrot"));
    InGameNotification* badge = AddBadge("", "SeedStore");
    RunFrames(1);
    // The icon starts out shown, so finding it hidden proves that the first-frame check ran
    // against an empty map.
    EXPECT_FALSE(badge->notificationIcon()->activeSelf());
}

}  // namespace
