#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/util/IKXTObject.h"
#include "core/util/KXTEntryBase.h"

namespace kxt {

// A drop table, itself an entry, so tables nest. Each kxtResult() is a new draw: the always
// entries first, then weighted picks up to kxtCount; a picked unique entry leaves the table for
// good. Not copyable: entries link back to the one table they were added to.
class KXTTable : public IKXTTable, public KXTEntryBase {
public:
    using IKXTObject::ToString;

    // No entries, count 1, weight 1, not unique, not always, enabled.
    KXTTable() : KXTEntryBase(1.0) {}
    KXTTable(const KXTResultList& contents, int32_t count, double probability);
    // The contents list is copied (entries keep the table they link to).
    KXTTable(const KXTResultList& contents, int32_t count, double probability, bool unique, bool always,
             bool enabled);
    KXTTable(const KXTTable&) = delete;
    KXTTable& operator=(const KXTTable&) = delete;
    ~KXTTable() override = default;

    // Appends the entry and links it to this table; the overloads set the weight (and flags)
    // first. A null entry is an ArgumentNullException.
    void AddEntry(const KXTEntry& entry);
    void AddEntry(const KXTEntry& entry, double probability);
    void AddEntry(const KXTEntry& entry, double probability, bool unique, bool always, bool enabled);
    // Removes the first occurrence and unlinks it; an entry not in the table changes nothing.
    void RemoveEntry(const KXTEntry& entry);
    // Unlinks and removes the entry at the index; outside the contents an
    // ArgumentOutOfRangeException.
    void RemoveEntry(int32_t index);
    void ClearContents();

    int32_t kxtCount() const override { return count_; }
    void kxtCount(int32_t value) override { count_ = value; }
    const KXTResultList& kxtContents() const override { return mcontents; }
    // A draw of a table already drawing (through a handler or by nesting a table in itself) is an
    // InvalidOperationException: it would never end.
    KXTResultList kxtResult() override;

    // The header line "(KXTTable)<type> Entries:<n>,Prob:<weight>,UAE:<flags>" ("\r\n" after it
    // when there are entries), then each entry's ToString(level + 1) behind this table's indent,
    // one per line.
    std::string ToString(int32_t indentationlevel) const override;

    // Expires with the table; what KXTTableLink (and weak delegates) watch.
    std::shared_ptr<const void> LifeToken() const { return life_; }

private:
    void AddToResult(const KXTEntry& entry, KXTResultList& result);

    int32_t count_ = 1;
    KXTResultList mcontents;
    KXTResultList uniquedrops;  // the unique entries of the draw in progress

    std::shared_ptr<const void> life_ = std::make_shared<char>('\0');
    bool drawing_ = false;
};

}  // namespace kxt
