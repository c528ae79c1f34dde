/*
 * Runs the weighted draw of a drop table and manages the entries it draws from. A draw tells the
 * entries it is about to start, takes the enabled always entries, fills the rest of the count with
 * weighted picks, and then tells the drawn results. Both phases pass through AddToResult, which
 * decides what an entry contributes: nothing, a nested table's own draw, a created object or the
 * entry itself. Event handlers may edit the table in the middle of a draw, which shapes how the
 * loops hold and look up entries.
 */
#include "core/util/KXTTable.h"

#include <algorithm>
#include <typeinfo>

#include "core/util/KXTObject.h"
#include "core/util/KXTRandom.h"
#include "core/util/KXTValue.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/base/TypeName.h"

namespace kxt {

namespace {

// The summing loop and the picking loop of a draw must share this test, or the hit value would be
// measured against a different set of weights.
bool InPool(const IKXTObject& entry) { return entry.kxtEnabled() && !entry.kxtAlways(); }

// Clears the drawing flag however the draw ends, so a throwing handler does not lock the table.
class DrawGuard {
public:
    explicit DrawGuard(bool& drawing) : drawing_(drawing) {
        // Throwing here leaves the flag set for the outer draw, because a destructor does not run
        // for an object whose constructor threw.
        if (drawing_)
            throw engine::InvalidOperationException("KXTTable: a table cannot be drawn inside its own draw");
        drawing_ = true;
    }
    ~DrawGuard() { drawing_ = false; }
    DrawGuard(const DrawGuard&) = delete;
    DrawGuard& operator=(const DrawGuard&) = delete;

private:
    bool& drawing_;
};

}  // namespace

KXTTable::KXTTable(const KXTResultList& contents, int32_t count, double probability)
    : KXTTable(contents, count, probability, false, false, true) {}

KXTTable::KXTTable(const KXTResultList& contents, int32_t count, double probability, bool unique, bool always,
                   bool enabled)
    : KXTEntryBase(probability, unique, always, enabled), count_(count), mcontents(contents) {
    // The draw and ToString dereference entries without a check, so nulls are refused on the way
    // in.
    if (std::any_of(mcontents.begin(), mcontents.end(), [](const KXTEntry& e) { return e == nullptr; })) {
        throw engine::ArgumentNullException("contents: a drop table entry is null");
    }
}

void KXTTable::AddEntry(const KXTEntry& entry) {
    if (entry == nullptr) throw engine::ArgumentNullException("entry: a drop table entry is null");
    mcontents.push_back(entry);
    entry->kxtTable(this);
}

void KXTTable::AddEntry(const KXTEntry& entry, double probability) {
    if (entry == nullptr) throw engine::ArgumentNullException("entry: a drop table entry is null");
    // The weight is stored in the entry, not in the table, so it changes wherever else this entry
    // is listed.
    entry->kxtProbability(probability);
    AddEntry(entry);
}

void KXTTable::AddEntry(const KXTEntry& entry, double probability, bool unique, bool always, bool enabled) {
    if (entry == nullptr) throw engine::ArgumentNullException("entry: a drop table entry is null");
    entry->kxtProbability(probability);
    entry->kxtUnique(unique);
    entry->kxtAlways(always);
    entry->kxtEnabled(enabled);
    AddEntry(entry);
}

void KXTTable::RemoveEntry(const KXTEntry& entry) {
    auto it = std::find(mcontents.begin(), mcontents.end(), entry);
    if (it == mcontents.end()) return;
    // The argument may refer to an element of mcontents itself, as handed out by kxtContents();
    // the copy keeps the entry valid after the erase.
    const KXTEntry removed = *it;
    mcontents.erase(it);
    removed->kxtTable(nullptr);
}

void KXTTable::RemoveEntry(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mcontents.size()) {
        throw engine::ArgumentOutOfRangeException("index: " + std::to_string(index) + " is outside the " +
                                                  std::to_string(mcontents.size()) + " entries of the table");
    }
    // Unlinked before the erase, since the list may hold the last reference to the entry.
    mcontents[static_cast<std::size_t>(index)]->kxtTable(nullptr);
    mcontents.erase(mcontents.begin() + index);
}

void KXTTable::ClearContents() { mcontents = KXTResultList(); }

KXTResultList KXTTable::kxtResult() {
    DrawGuard guard(drawing_);
    KXTResultList result;
    // Uniqueness among always entries lasts for one draw: they are not erased, so they can drop
    // again in the next.
    uniquedrops = KXTResultList();
    const EventArgs empty;

    // Handlers may change the contents while we walk them: go by index, holding each entry.
    for (std::size_t i = 0; i < mcontents.size(); ++i) {
        const KXTEntry entry = mcontents[i];
        entry->OnKXTPreResultEvaluation(empty);
    }

    int32_t alwaysCount = 0;
    for (std::size_t i = 0; i < mcontents.size(); ++i) {
        const KXTEntry entry = mcontents[i];
        if (entry->kxtAlways() && entry->kxtEnabled()) {
            // Counts entries, not results: a nested table that yields five objects still takes one
            // from the count.
            ++alwaysCount;
            AddToResult(entry, result);
        }
    }

    // Count 3 with two always entries leaves one pick; count 1 with two gives -1, so the loop is
    // skipped and both always entries stay in the result.
    const int64_t picks = static_cast<int64_t>(count_) - alwaysCount;
    for (int64_t pick = 0; pick < picks; ++pick) {
        // Summed again for each pick, because a unique hit may have left the table and hit
        // handlers may have changed weights or flags.
        double sum = 0.0;
        for (const KXTEntry& entry : mcontents) {
            if (InPool(*entry)) sum += entry->kxtProbability();
        }
        const double hitValue = KXTRandom::GetDoubleValue(sum);
        double runningSum = 0.0;
        KXTEntry hit;
        for (const KXTEntry& entry : mcontents) {
            if (!InPool(*entry)) continue;
            runningSum += entry->kxtProbability();
            // With weights 1, 3 and 6 the sum is 10; a hit value of 3.5 passes the running sum 1
            // and stops at 4, the second entry. A zero weight never moves the running sum, so such
            // an entry is not hit.
            if (hitValue < runningSum) {
                hit = entry;
                break;
            }
        }
        // A zero sum, or rounding that leaves the hit value at the sum: this pick adds nothing.
        if (!hit) continue;
        AddToResult(hit, result);
        if (hit->kxtUnique()) {
            // Taken out for good; its link to this table stays as it was.
            auto it = std::find(mcontents.begin(), mcontents.end(), hit);
            // Searched for only now, since a hit handler may already have removed the entry or
            // shifted its position.
            if (it != mcontents.end()) mcontents.erase(it);
        }
    }

    const ResultEventArgs args(result);
    // Raised once the result is complete. For a creator this reaches the object it made, not the
    // creator entry.
    for (std::size_t i = 0; i < result.size(); ++i) result[i]->OnKXTPostResultEvaluation(args);
    return result;
}

void KXTTable::AddToResult(const KXTEntry& entry, KXTResultList& result) {
    if (entry->kxtUnique()) {
        // A unique entry listed twice contributes once per draw, yet the second occurrence still
        // uses up its pick or its place in the always count.
        if (std::find(uniquedrops.begin(), uniquedrops.end(), entry) != uniquedrops.end()) return;
        uniquedrops.push_back(entry);
    }
    const EventArgs empty;
    if (typeid(*entry) == typeid(KXTNullValue)) {
        entry->OnKXTHit(empty);
        return;
    }
    if (auto* table = dynamic_cast<IKXTTable*>(entry.get())) {
        // A nested table draws by its own count and flags. The return below skips the hit event,
        // so the table entry raises none here.
        KXTResultList nested = table->kxtResult();
        result.insert(result.end(), nested.begin(), nested.end());
        return;
    }
    if (auto* creator = dynamic_cast<IKXTObjectCreator*>(entry.get())) {
        // A creator that returns null adds nothing, but its hit event is still raised below.
        if (KXTEntry made = creator->kxtCreateInstance()) result.push_back(std::move(made));
    } else {
        result.push_back(entry);
    }
    entry->OnKXTHit(empty);
}

std::string KXTTable::ToString(int32_t indentationlevel) const {
    const std::string indent = detail::Indent(indentationlevel);
    std::string text =
        indent + engine::text::Format("(KXTTable){0} Entries:{1},Prob:{2},UAE:{3}{4}{5}{6}",
                                      engine::TypeName(typeid(*this)), static_cast<int32_t>(mcontents.size()),
                                      kxtProbability(), detail::Flag(kxtUnique()), detail::Flag(kxtAlways()),
                                      detail::Flag(kxtEnabled()), mcontents.empty() ? "" : "\r\n");
    for (const KXTEntry& entry : mcontents) {
        text += indent;
        text += entry->ToString(indentationlevel + 1);
        text += '\n';
    }
    return text;
}

}  // namespace kxt
