#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/catalogue/PictureLoads.h"
#include "core/records/HarvestableData.h"
#include "engine/anim/Animator.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "farm/tilemap/SortingController.h"
#include "selling/customers/Customer.h"
#include "selling/customers/CustomerLocations.h"
#include "selling/customers/CustomerTask.h"

class FarmObjectData;

namespace engine::input {
class Finger;
}

// One shop customer in the scene: walks in from the street (or into the queue line), waits at a
// shop place with its order bubble, opens the sell window when touched and walks out after its
// sale, back into its pool.
class CustomerBehavior : public engine::MonoBehaviour {
public:
    enum class CustomerStates : int32_t {
        EnteringSale = 0,
        Idling = 1,
        MovingInQueue = 2,
        Buying = 3,
        Retiring = 4
    };

    static constexpr const char* idleAnimation = "Idle";
    static constexpr const char* walkAnimation = "Walking";
    static constexpr const char* kSellWindowId = "SellCrop";

    // After every change of state, with the figure.
    static engine::Event<void(CustomerBehavior*)> OnUpdateState;

    engine::Ref<engine::anim::Animator> customerAnimator;
    engine::Ref<engine::SpriteRenderer> customerSprite;
    float timeMovingToQueue = 1.0f;
    float timeMovingToStore = 3.0f;
    float timeRetiring = 4.0f;
    engine::Vector2 timeIdling{1.0f, 1.0f};
    engine::Ref<engine::ui::Text> neededCropName;
    engine::Ref<engine::ui::Text> neededAmountText;
    engine::Ref<engine::ui::Image> cropImage;
    engine::Ref<engine::ui::Image> hasEnoughCropsBanner;
    engine::Color greenBanner = engine::Color::green;
    engine::Color redBanner = engine::Color::red;
    engine::Ref<engine::GameObject> bubbleObject;
    engine::Ref<TesseraFramework::Utility::SortingController> sortingController;
    engine::Vector3 particleSpawnOffset{0.0f, 1.0f, 0.0f};

    std::shared_ptr<engine::Sprite> uiSpriteIcon;
    engine::Ref<CustomerLocations> customerLocations;
    std::shared_ptr<HarvestableData> harvestableData;
    std::shared_ptr<Customer> currentCustomer;
    engine::Ref<engine::Transform> customerLocation;
    int32_t furniTicketsToGive = 0;
    CustomerStates currentState = CustomerStates::Idling;

    const CustomerTask& Task() const { return task; }
    const std::string& Poolkey() const { return poolkey_; }
    void Poolkey(std::string value) { poolkey_ = std::move(value); }
    int32_t ID() const { return id_; }
    void ID(int32_t value) { id_ = value; }
    int32_t FurniTicketsToGIve() const { return furniTicketsToGive; }
    // The last animation state the figure asked for.
    const std::string& LastAnimation() const { return lastAnimation_; }

    void SetHarvestableData(std::shared_ptr<HarvestableData> crop, std::shared_ptr<Customer> customer,
                            int32_t tickets);
    // After a re-roll: the new order, and the sell window refreshed with it at once.
    void UpdateHarvestableData(std::shared_ptr<HarvestableData> crop, std::shared_ptr<Customer> customer,
                               int32_t tickets);
    void EnterSaleArea();
    void MoveInQueue(engine::Vector3 position);
    void StartBuying();
    void RetireCustomer();
    void EnableCropImage();
    void UpdateUI();
    void SetFaceDirection(engine::Vector3 target);
    void SetCustomerLocation(engine::Transform* place) { customerLocation = place; }
    void OnTouch(engine::input::Finger* finger);
    void OnProductAdded(FarmObjectData* farmObject);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetState(CustomerStates state);
    void PlayAnimation(const char* state);
    void StopTweens();
    int32_t Stock() const;
    void FillOrder(std::shared_ptr<HarvestableData> crop, std::shared_ptr<Customer> customer,
                   int32_t tickets);
    void LoadIcons();
    // Gives back the order's pictures; loads still on their way are given back when they land.
    void ReleaseIcons();
    void FillSellWindow();
    void Subscribe();
    void Unsubscribe();
    void ShowBubble(bool on);

    CustomerTask task;
    std::string poolkey_;
    int32_t id_ = 0;
    std::string lastAnimation_;
    bool subscribed_ = false;
    // Icon loads of an older order report into nothing.
    PictureLoads pictures_;
};
