#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchWorld.h"
#include "core/catalogue/AssetReferencesManager.h"
#include "core/records/SaleStandData.h"
#include "core/startup/GameController.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"
#include "presentation/pools/PoolManager.h"
#include "scenes/CustomerBuilders.h"
#include "scenes/UiBuildParts.h"
#include "selling/stands/SaleStandObject.h"

// Placed sale stands: what 50 of them add to a frame while their countdowns run, against the
// same frame with none and against the same 50 stands with what their canvases draw shown as
// plain sprites and labels; and one products event, which every stand answers by saving the
// inventory, against a single save.
namespace {

constexpr float kFrame = 1.0f / 60;

class StandBenchWorld {
    bench::World world_;  // the first member: made before the rest, undone after them

public:
    StandBenchWorld() {
        GameController::Instance()->Initialize();
        for (int i = 0; i < 3; ++i) engine::Engine::Step(kFrame);
        CustomerBuilders::CreatePools();
    }
    static std::vector<SaleStandObject*> PlaceStands(int count) {
        std::vector<SaleStandObject*> placed;
        auto data = std::dynamic_pointer_cast<SaleStandData>(
            AssetReferencesManager::Instance()->GetAssetReference("stand_vegetable"));
        TemplatePool& pool = PoolManager::Instance()->Pools[FarmObjectData::SALE_STAND_POOL_KEY];
        for (int i = 0; i < count; ++i) {
            auto record = std::make_shared<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData>(data);
            record->OriginCoord({2 * (i % 10), 2 * (i / 10), 0});
            auto* stand = pool.Spawn()->GetComponent<SaleStandObject>();
            stand->Initialize(record, TesseraFramework::Tilemap2D::Tilemap2D_GO_State::None);
            stand->Place(record->OriginCoord(), nullptr, SaleStandObject::DropObjectState::BySaveData);
            placed.push_back(stand);
        }
        for (int i = 0; i < 5; ++i) engine::Engine::Step(kFrame);
        return placed;
    }
};

// What the stands' canvases draw, shown the plain way: each picture a sprite of its own at the
// same place and size, each text a label on one canvas for all the stands. Every frame the plain
// copies take what changed on the stands' own (the countdown's text and bar).
class PlainCopies : public engine::MonoBehaviour {
public:
    void Copy(SaleStandObject* stand, engine::Transform* labels) {
        std::vector<engine::ui::Canvas::GraphicEntry> drawn;
        stand->myCanvas->CollectGraphics(drawn);
        for (const auto& entry : drawn) {
            engine::Vector3 corners[4];
            entry.graphic->rectTransform()->GetWorldCorners(corners);
            const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
            const engine::Vector3 size = corners[2] - corners[0];
            if (auto* text = dynamic_cast<engine::ui::Text*>(entry.graphic)) {
                auto* label = ui_build_parts::Words("Label", labels, text->fontSize());
                label->SetText(text->text());
                label->rectTransform()->SetSizeDelta(text->rectTransform()->rect().size());
                label->transform()->SetPosition(centre);
                texts_.emplace_back(text, label);
            } else if (auto* image = dynamic_cast<engine::ui::Image*>(entry.graphic)) {
                engine::GameObject* go = engine::GameObject::Create("Picture", transform());
                auto* sprite = go->AddComponent<engine::SpriteRenderer>();
                sprite->SetSprite(image->sprite() ? image->sprite() : engine::Sprite::Load("Stands/Plain"));
                const engine::Vector2 native =
                    sprite->sprite()->rect().size() / sprite->sprite()->pixelsPerUnit();
                go->transform()->SetPosition(centre);
                go->transform()->SetLocalScale({size.x / native.x, size.y / native.y, 1.0f});
                pictures_.push_back({image, sprite, go->transform()->localScale()});
            }
        }
        // The stand's canvas no longer draws; the stand runs as before.
        stand->myCanvas->SetEnabled(false);
    }

protected:
    void Update() override {
        for (auto& [from, to] : texts_)
            if (from->text() != to->text()) to->SetText(from->text());
        for (const Picture& p : pictures_) {
            // A bar shows its fill as its width.
            const float fill =
                p.from->type() == engine::ui::Image::Type::Filled ? p.from->fillAmount() : 1.0f;
            p.to->transform()->SetLocalScale({p.scale.x * fill, p.scale.y, p.scale.z});
        }
    }

private:
    struct Picture {
        engine::ui::Image* from;
        engine::SpriteRenderer* to;
        engine::Vector3 scale;
    };
    std::vector<std::pair<engine::ui::Text*, engine::ui::Text*>> texts_;
    std::vector<Picture> pictures_;
};

void BM_StandsFrame_50Placed(benchmark::State& state) {
    StandBenchWorld world;
    StandBenchWorld::PlaceStands(50);
    for (auto _ : state) engine::Engine::Step(kFrame);
}
BENCHMARK(BM_StandsFrame_50Placed)->Unit(benchmark::kMicrosecond);

void BM_StandsFrame_50PlainSpritesAndLabelsBaseline(benchmark::State& state) {
    StandBenchWorld world;
    const std::vector<SaleStandObject*> stands = StandBenchWorld::PlaceStands(50);
    auto* copies = engine::GameObject::Create("PlainCopies")->AddComponent<PlainCopies>();
    engine::GameObject* labels = ui_build_parts::WorldCanvas("PlainLabels", nullptr, {40.0f, 40.0f});
    for (SaleStandObject* stand : stands) copies->Copy(stand, labels->transform());
    for (int i = 0; i < 5; ++i) engine::Engine::Step(kFrame);
    for (auto _ : state) engine::Engine::Step(kFrame);
}
BENCHMARK(BM_StandsFrame_50PlainSpritesAndLabelsBaseline)->Unit(benchmark::kMicrosecond);

void BM_StandsFrame_NoneBaseline(benchmark::State& state) {
    StandBenchWorld world;
    for (auto _ : state) engine::Engine::Step(kFrame);
}
BENCHMARK(BM_StandsFrame_NoneBaseline)->Unit(benchmark::kMicrosecond);

void BM_StandsProductsEvent_50Placed(benchmark::State& state) {
    StandBenchWorld world;
    StandBenchWorld::PlaceStands(50);
    InventoryDataController* inventory = InventoryDataController::Instance();
    for (auto _ : state) inventory->SendProductsUpdateEvent(nullptr);
}
BENCHMARK(BM_StandsProductsEvent_50Placed)->Unit(benchmark::kMicrosecond);

void BM_StandsProductsEvent_OneSyncBaseline(benchmark::State& state) {
    StandBenchWorld world;
    InventoryDataController* inventory = InventoryDataController::Instance();
    for (auto _ : state) inventory->Sync();
}
BENCHMARK(BM_StandsProductsEvent_OneSyncBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
