#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ConcurrentEvent.h"

// The drop-table library: weighted entries, tables that are entries themselves, and the events
// an entry gets around a draw. Entries are shared: a table holds them, a draw's result hands
// them out, and game definitions stay alive beyond the tables built from them.
namespace kxt {

class IKXTObject;
class KXTTable;

using KXTEntry = std::shared_ptr<IKXTObject>;
using KXTResultList = std::vector<KXTEntry>;

// The empty arguments of the pre-result and hit events.
struct EventArgs {};

// What every entry gets after a draw: the draw's whole result.
struct ResultEventArgs : EventArgs {
    explicit ResultEventArgs(const KXTResultList& result) : Result(result) {}
    const KXTResultList& Result;
};

using EventHandler = engine::Delegate<void(IKXTObject* sender, const EventArgs& e)>;
using ResultEventHandler = engine::Delegate<void(IKXTObject* sender, const ResultEventArgs& e)>;
// Subscriptions replace the handler list atomically, so entries may be subscribed to from any
// thread (a store's drop-table entry is).
using KXTEvent = engine::ConcurrentEvent<void(IKXTObject* sender, const EventArgs& e)>;
using KXTResultEvent = engine::ConcurrentEvent<void(IKXTObject* sender, const ResultEventArgs& e)>;

// The table an entry was added to, held weakly: it reads null once that table is gone, so an
// entry that outlives the table built around it (a catalogue definition, a drawn unique entry)
// never points at freed memory.
class KXTTableLink {
public:
    KXTTableLink() = default;
    KXTTableLink(KXTTable* table);  // NOLINT: implicit, so a table pointer assigns directly
    KXTTable* get() const { return life_.expired() ? nullptr : table_; }

private:
    KXTTable* table_ = nullptr;
    std::weak_ptr<const void> life_;
};

// Every drop-table entry. Game definitions implement it directly; most entry types derive from
// KXTObject instead. Classes implementing it beside another IKXT interface inherit it virtually.
class IKXTObject {
public:
    virtual ~IKXTObject() = default;

    // The weight: compared against the running sum of the pool's weights, never normalised.
    virtual double kxtProbability() const = 0;
    virtual void kxtProbability(double value) = 0;
    // Drawn at most once per draw and taken out of its table when picked.
    virtual bool kxtUnique() const = 0;
    virtual void kxtUnique(bool value) = 0;
    // In every result, before the weighted picks.
    virtual bool kxtAlways() const = 0;
    virtual void kxtAlways(bool value) = 0;
    virtual bool kxtEnabled() const = 0;
    virtual void kxtEnabled(bool value) = 0;
    // The table the entry was last added to; null when none (or when that table is gone).
    virtual KXTTable* kxtTable() const = 0;
    virtual void kxtTable(KXTTable* table) = 0;

    // Add and remove handlers with += and -=.
    virtual KXTEvent& kxtPreResultEvaluation() = 0;
    virtual KXTEvent& kxtHit() = 0;
    virtual KXTResultEvent& kxtPostResultEvaluation() = 0;

    // Raise the matching event with the entry as sender when it has subscribers.
    virtual void OnKXTPreResultEvaluation(const EventArgs& e) = 0;
    virtual void OnKXTHit(const EventArgs& e) = 0;
    virtual void OnKXTPostResultEvaluation(const ResultEventArgs& e) = 0;

    // Indented by 4 blanks per level; a negative level is an ArgumentOutOfRangeException.
    virtual std::string ToString(int32_t indentationlevel) const = 0;
    std::string ToString() const { return ToString(0); }
};

class IKXTTable : public virtual IKXTObject {
public:
    using IKXTObject::ToString;
    // Picks per draw, always entries included.
    virtual int32_t kxtCount() const = 0;
    virtual void kxtCount(int32_t value) = 0;
    virtual const KXTResultList& kxtContents() const = 0;
    // A new draw on every call.
    virtual KXTResultList kxtResult() = 0;
};

// An entry that puts a new object into the result in place of itself.
class IKXTObjectCreator : public virtual IKXTObject {
public:
    virtual KXTEntry kxtCreateInstance() = 0;
};

template <class T>
class IKXTValue : public virtual IKXTObject {
public:
    virtual const T& kxtValue() const = 0;
    virtual void kxtValue(T value) = 0;
};

}  // namespace kxt
