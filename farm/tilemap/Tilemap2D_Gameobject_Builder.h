#pragma once

#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/TypeName.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector3Int.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "farm/camera/CameraRefs.h"
#include "farm/tilemap/SelectableItems.h"
#include "farm/tilemap/Tilemap2D.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "farm/tilemap/Tilemap2D_Gameobject.h"
#include "farm/tilemap/Tilemap2D_InventoryItem.h"
#include "presentation/pools/PoolManager.h"

namespace TesseraFramework::Tilemap2D {

// Carries one object of kind T from a pool under a finger until it is dropped. The kind's own
// builder supplies the per-frame test (DraggingUpdate) and what a drop on a valid spot does.
template <typename T>
class Tilemap2D_Gameobject_Builder : public engine::MonoBehaviour {
public:
    static Tilemap2D_Gameobject_Builder* Instance() { return Shared().get(); }

    engine::Ref<Tilemap2D> myTilemap2D;
    engine::Vector2 draggingOffset{};
    engine::Event<void(T*)> OnGameobjectPlaced;
    engine::Event<void(T*)> OnGameobjectRemoved;
    engine::Event<void()> OnStartMovingObject;
    engine::Event<void()> OnStopMovingObject;
    bool canPlaceGameobject = false;
    engine::Vector3Int draggingTargetCoord{};
    bool isPlacingGO = false;
    engine::Ref<DraggableItem> draggingItemUI;

    T* DraggingGameobject() const { return m_DraggingTilemapGO.get(); }
    engine::input::Finger* DraggingFinger() const { return m_DraggingFinger; }

    // A new object from the pool, set up from the record, then dragged as below.
    void BeginDrag(const std::string& poolKey, std::shared_ptr<Tilemap2D_GO_SaveData> record,
                   engine::input::Finger* finger, Tilemap2D_InventoryItem* item) {
        engine::GameObject* go = PoolManager::Instance()->Pools[poolKey].Spawn().get();
        T* object = go != nullptr ? go->GetComponent<T>() : nullptr;
        if (object == nullptr) {
            engine::Debug::LogError("Cant drag from pool " + poolKey + ", its objects are not " +
                                    engine::TypeName<T>());
            return;
        }
        const Tilemap2D_GO_Direction direction = record->Direction();
        object->Initialize(std::move(record), Tilemap2D_GO_State::None);
        object->Direction(direction);
        object->UpdateGameobjectSprite();
        BeginDrag(object, finger, item);
    }

    void BeginDrag(T* object, engine::input::Finger* finger, Tilemap2D_InventoryItem* item) {
        object->SetInventoryItem(item);
        object->SetState(Tilemap2D_GO_State::Dragging);
        object->UpdateGameobjectActivatedOverlayBlocks();
        engine::Vector3 start;
        if (!SelectedObjectPosition(start)) {
            const engine::Vector2 screen = finger != nullptr ? finger->screenPosition : engine::Vector2{};
            start = GetDraggingTargetPosition(screen, 0.0f);
        }
        object->transform()->SetPosition(start);
        object->UpdateSorting();
        OnStartMovingObject.Invoke();
        m_DraggingFinger = finger;
        m_DraggingTilemapGO = object;
    }

    // The finger let go.
    void Drop(const std::string& poolKey) {
        T* held = m_DraggingTilemapGO.get();
        if (held == nullptr) return;
        OnStopMovingObject.Invoke();
        if (canPlaceGameobject) {
            isPlacingGO = true;
            // A valid spot that no branch takes (nothing of it left in the inventory, or a kind
            // with no branch) ends the drag as well: otherwise the copy would stay under a finger
            // that has already lifted.
            if (!PlaceOnValidSpot(poolKey, held, draggingTargetCoord)) ReturnToPool(poolKey, held);
            isPlacingGO = false;
        } else if (held->IsPlaced()) {
            held->Place(held->OriginCoord(), myTilemap2D.get(), Tilemap2D_Gameobject::DropObjectState::None);
        } else {
            RestoreEditedObject(held);
            ReturnToPool(poolKey, held);
        }
        Forget();
    }

    void Remove(const std::string& poolKey, T* object) {
        OnGameobjectRemoved.Invoke(object);
        ReturnToPool(poolKey, object);
    }

    // The world point under a screen point on the farm's camera, at depth z.
    engine::Vector3 GetDraggingTargetPosition(engine::Vector2 screen, float z) const {
        CameraRef* ref = CameraRef::Instance();
        engine::Camera* camera = ref != nullptr ? ref->MainCamera() : nullptr;
        const engine::Vector3 world = camera != nullptr
                                          ? camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f})
                                          : engine::Vector3{screen.x, screen.y, 0.0f};
        return {world.x, world.y, z};
    }

    virtual void DraggingUpdate() = 0;

protected:
    void Awake() override { Shared() = this; }
    void Update() override {
        if (m_DraggingTilemapGO) DraggingUpdate();
    }

    // Where a new drag starts when an edited object is being moved; false for the finger.
    virtual bool SelectedObjectPosition(engine::Vector3& position) const {
        (void)position;
        return false;
    }
    // A drop on a valid spot; false when no branch took the object.
    virtual bool PlaceOnValidSpot(const std::string& poolKey, T* held, engine::Vector3Int coord) = 0;
    // An invalid drop of a copy: the edited original, if any, goes back where it was.
    virtual void RestoreEditedObject(T* held) { (void)held; }

    void ReturnToPool(const std::string& poolKey, T* object) {
        if (object == nullptr) return;
        PoolManager::Instance()->Pools[poolKey].Despawn(object->gameObject());
    }
    void Forget() {
        m_DraggingTilemapGO.reset();
        m_DraggingFinger = nullptr;
    }

    engine::Ref<T> m_DraggingTilemapGO;
    engine::input::Finger* m_DraggingFinger = nullptr;

private:
    static engine::Ref<Tilemap2D_Gameobject_Builder>& Shared() {
        static engine::Ref<Tilemap2D_Gameobject_Builder> instance;
        static const bool registered = [] {
            engine::ResetRegistry::Register(engine::QualifiedTypeName<Tilemap2D_Gameobject_Builder>(),
                                            [] { instance.reset(); });
            return true;
        }();
        (void)registered;
        return instance;
    }
};

// Puts saved objects of kind T back on the grid.
template <typename T>
class Tilemap2D_Gameobject_SceneController : public engine::MonoBehaviour {
public:
    using Records = std::vector<std::shared_ptr<Tilemap2D_GO_SaveData>>;

    engine::Ref<Tilemap2D> myTilemap2D;

    std::vector<T*> SpawnTilemapGameobjectList(const std::string& poolKey, const Records& records) {
        return _spawnTilemapGameobjectList(poolKey, records);
    }
    std::vector<T*> SpawnTilemapGameobjectList(const Records& records) {
        return _spawnTilemapGameobjectList(records);
    }

    engine::Vector3 GetSelectTargetPosition(engine::Vector2 screen, float z) const {
        CameraRef* ref = CameraRef::Instance();
        engine::Camera* camera = ref != nullptr ? ref->MainCamera() : nullptr;
        const engine::Vector3 world = camera != nullptr
                                          ? camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f})
                                          : engine::Vector3{screen.x, screen.y, 0.0f};
        return {world.x, world.y, z};
    }

protected:
    virtual std::vector<T*> _spawnTilemapGameobjectList(const std::string& poolKey, const Records& records) {
        std::vector<T*> spawned;
        spawned.reserve(records.size());
        for (const auto& record : records)
            if (T* object = _spawnTilemapGameobject(poolKey, record)) spawned.push_back(object);
        return spawned;
    }
    virtual std::vector<T*> _spawnTilemapGameobjectList(const Records& records) {
        std::vector<T*> spawned;
        spawned.reserve(records.size());
        for (const auto& record : records) {
            std::shared_ptr<Tilemap2D_GO_Data> data = record ? record->GameobjectData() : nullptr;
            if (T* object = _spawnTilemapGameobject(data ? data->MyPoolKey() : std::string(), record))
                spawned.push_back(object);
        }
        return spawned;
    }
    // Null, with a log, for a record whose definition is not in the catalogue: the record stays
    // in the save untouched and the rest of the farm is still rebuilt.
    virtual T* _spawnTilemapGameobject(const std::string& poolKey,
                                       const std::shared_ptr<Tilemap2D_GO_SaveData>& record) {
        if (!record || !record->GameobjectData()) {
            engine::Debug::LogWarning("Cant rebuild saved object " +
                                      (record ? record->DataId() : std::string()) +
                                      ", its definition is missing; it stays in the save");
            return nullptr;
        }
        PoolManager* pools = PoolManager::Instance();
        if (pools == nullptr) {
            // The application is quitting and the pools are gone: nothing to place objects into.
            engine::Debug::LogWarning("Cant rebuild saved object " + record->DataId() +
                                      ", the pools are gone");
            return nullptr;
        }
        if (!pools->Pools.Contains(poolKey)) {
            // One kind without its pool must not stop the rest of the farm coming back.
            engine::Debug::LogError("Cant rebuild saved object " + record->DataId() + ", there is no pool " +
                                    poolKey);
            return nullptr;
        }
        engine::GameObject* go = pools->Pools[poolKey].Spawn().get();
        T* object = go != nullptr ? go->GetComponent<T>() : nullptr;
        if (object == nullptr) return nullptr;
        object->Initialize(record, Tilemap2D_GO_State::None);
        object->Place(record->OriginCoord(), myTilemap2D.get(),
                      Tilemap2D_Gameobject::DropObjectState::BySaveData);
        return object;
    }
};

// The smallest placeable kind: no content, no picture, no inventory.
class Tilemap2D_ConcreteGameobject : public Tilemap2D_Gameobject {
public:
    void UpdateGameobjectSprite() override {}
    void SetInventoryItem(Tilemap2D_InventoryItem* item) override;
    void UpdateInventoryItem() override {}
    void SelectByFinger(engine::input::Finger*) override {}
    Tile2DContent TileContent() const override { return Tile2DContent::Empty; }
    void HandleStateChange(Tilemap2D_GO_State) override {}
    void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite>) override {}
    void HandleFingerSelect(engine::input::Finger*) override {}
};

class Tilemap2D_ConcreteGameobject_SceneController
    : public Tilemap2D_Gameobject_SceneController<Tilemap2D_ConcreteGameobject> {
public:
    std::string gameobjectPoolKey;
    Records myGameobjects_SaveData;

protected:
    void Start() override { SpawnTilemapGameobjectList(gameobjectPoolKey, myGameobjects_SaveData); }
};

}  // namespace TesseraFramework::Tilemap2D
