/*
 * Picks the crops customers order, by weighted chance. Both order methods turn the candidate crops
 * into entries of a fresh table, each with its share of the total weight, and read the drawn crops
 * back from the result. The shared calculator is created on first use.
 */
#include "selling/customers/CustomerOrdersCalculator.h"

#include <cmath>
#include <memory>

#include "core/util/KXTTable.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"
#include "selling/customers/StoreKXTItem.h"

namespace {

engine::Ref<CustomerOrdersCalculator>& Shared() {
    static engine::Ref<CustomerOrdersCalculator> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<CustomerOrdersCalculator>(),
                               [] { Shared().reset(); }};

// Each crop's share of the list's whole apparition weight. A crop that takes no time weighs
// infinitely much, and a sum of nothing would divide by zero: the shares would not be numbers,
// so such a list's crops are equally likely instead.
double Share(const HarvestableData& crop, double total, std::size_t count) {
    // Written as a negated comparison so that a total that is not a number lands here too. In a
    // list of four each crop then gets 0.25.
    if (!(total > 0.0) || !std::isfinite(total)) return 1.0 / static_cast<double>(count);
    // Weights of 1 and 3 add up to 4 and give shares of 0.25 and 0.75.
    return static_cast<double>(crop.ApparitionWeight()) / total;
}

double TotalWeight(const CustomerOrdersCalculator::Harvestables& crops) {
    double total = 0.0;
    // Empty entries are skipped here just as when the table is filled, so they add no weight.
    for (const auto& crop : crops) {
        if (crop) total += crop->ApparitionWeight();
    }
    return total;
}

}  // namespace

// Creates the calculator when the shared reference is empty, and marks its holder to survive scene
// loads.
CustomerOrdersCalculator* CustomerOrdersCalculator::Instance() {
    if (!Shared()) {
        engine::GameObject* holder = engine::GameObject::Create("CustomerOrderCalculator");
        // The holder stays inactive until Initialize has run, so the component is not enabled
        // before its loading is marked complete.
        holder->SetActive(false);
        auto* calculator = holder->AddComponent<CustomerOrdersCalculator>();
        Shared() = calculator;
        calculator->Initialize();
        holder->SetActive(true);
        engine::Object::DontDestroyOnLoad(holder);
    }
    return Shared().get();
}

// Repeated calls do nothing once loading has finished.
void CustomerOrdersCalculator::Initialize() {
    if (FinishedLoading()) return;
    CompleteLoading();
}

// Draws a single crop. The result is null, with a warning, when the list is empty or holds only
// empty entries, so callers must check it.
std::shared_ptr<HarvestableData> CustomerOrdersCalculator::GetHarvestableOrder(
    const Harvestables& possibleHarvestables) const {
    kxt::KXTTable table;
    table.kxtCount(1);
    const double total = TotalWeight(possibleHarvestables);
    for (const auto& crop : possibleHarvestables) {
        if (!crop) continue;
        auto item = std::make_shared<StoreKXTItem>();
        item->ID = crop->ID();
        item->AssetReference = crop;
        item->harvestableData = crop;
        table.AddEntry(item, Share(*crop, total, possibleHarvestables.size()), true, false, true);
    }
    kxt::KXTResultList result = table.kxtResult();
    if (result.empty()) {
        engine::Debug::LogWarning("CustomerOrdersCalculator: no crop to order from");
        return nullptr;
    }
    auto* picked = dynamic_cast<StoreKXTItem*>(result.front().get());
    return picked != nullptr ? picked->harvestableData : nullptr;
}

// Asks the table for countResults draws. Unlike the single draw, an empty result gives an empty
// list without a warning, so callers should go by the size of the list and not by the count they
// asked for.
CustomerOrdersCalculator::Harvestables CustomerOrdersCalculator::GetHarvestableOrders(
    const Harvestables& possibleHarvestables, int32_t countResults) const {
    kxt::KXTTable table;
    table.kxtCount(countResults);
    const double total = TotalWeight(possibleHarvestables);
    for (const auto& crop : possibleHarvestables) {
        if (!crop) continue;
        auto item = std::make_shared<StoreKXTItem>();
        item->ID = crop->ID();
        item->AssetReference = crop;
        table.AddEntry(item, Share(*crop, total, possibleHarvestables.size()), true, false, true);
    }
    Harvestables orders;
    for (const kxt::KXTEntry& entry : table.kxtResult()) {
        auto* item = dynamic_cast<StoreKXTItem*>(entry.get());
        // These items carry the crop only as AssetReference, so it is cast back to its own type
        // here.
        if (item != nullptr)
            orders.push_back(std::dynamic_pointer_cast<HarvestableData>(item->AssetReference));
    }
    return orders;
}
