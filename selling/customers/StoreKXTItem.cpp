/*
 * Passes the drop table's three events on to their listeners with a copy of the item, and rolls an
 * amount from the item's range.
 */
#include "selling/customers/StoreKXTItem.h"

#include "core/util/KXTObject.h"
#include "engine/base/Random.h"

// A value type in the drop-table library: listeners get a copy, never the table's own entry.
void StoreKXTItem::OnKXTPreResultEvaluation(const kxt::EventArgs& e) {
    if (!kxtPreResultEvaluation().HasHandlers()) return;
    // Lives only for this call, so a listener must not keep the pointer.
    StoreKXTItem copy(*this);
    kxtPreResultEvaluation().Invoke(&copy, e);
}

void StoreKXTItem::OnKXTHit(const kxt::EventArgs& e) {
    if (!kxtHit().HasHandlers()) return;
    StoreKXTItem copy(*this);
    kxtHit().Invoke(&copy, e);
}

void StoreKXTItem::OnKXTPostResultEvaluation(const kxt::ResultEventArgs& e) {
    if (!kxtPostResultEvaluation().HasHandlers()) return;
    StoreKXTItem copy(*this);
    kxtPostResultEvaluation().Invoke(&copy, e);
}

int32_t StoreKXTItem::GetStoreAmount() const {
    const auto low = static_cast<int32_t>(minMaxAmount.x);
    const auto high = static_cast<int32_t>(minMaxAmount.y);
    // The casts drop fractions and the + 1 brings the top in: 2.9 and 5.7 give 2 to 5.
    return engine::Random::Range(low, high + 1);
}

std::string StoreKXTItem::ToString(int32_t indentationlevel) const {
    return kxt::KXTObjectLine(*this, indentationlevel);
}
