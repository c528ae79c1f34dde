/*
 * Keeps the state behind the IKXTObject interface, so that a derived entry has little left to
 * write. The setters store values as given, and the event accessors hand out the same event
 * objects that the OnKXT methods raise. ToString stays pure here, so a derived class must supply
 * it.
 */
#pragma once

#include "core/util/IKXTObject.h"

namespace kxt {

// The weight, the three flags, the table link and the three events every entry keeps; KXTObject
// and KXTTable differ only in their defaults and what they draw.
class KXTEntryBase : public virtual IKXTObject {
public:
    double kxtProbability() const override { return probability_; }
    void kxtProbability(double value) override { probability_ = value; }
    bool kxtUnique() const override { return unique_; }
    void kxtUnique(bool value) override { unique_ = value; }
    bool kxtAlways() const override { return always_; }
    void kxtAlways(bool value) override { always_ = value; }
    bool kxtEnabled() const override { return enabled_; }
    void kxtEnabled(bool value) override { enabled_ = value; }
    // Asks the link each time, so the answer turns null once the table is gone.
    KXTTable* kxtTable() const override { return table_.get(); }
    // The pointer converts to a new KXTTableLink, which replaces the earlier link; null clears it.
    void kxtTable(KXTTable* table) override { table_ = table; }

    // The reference is to this entry's own member and is good only while the entry lives.
    KXTEvent& kxtPreResultEvaluation() override { return preResultEvaluation_; }
    KXTEvent& kxtHit() override { return hit_; }
    KXTResultEvent& kxtPostResultEvaluation() override { return postResultEvaluation_; }

    void OnKXTPreResultEvaluation(const EventArgs& e) override;
    void OnKXTHit(const EventArgs& e) override;
    void OnKXTPostResultEvaluation(const ResultEventArgs& e) override;

protected:
    explicit KXTEntryBase(double probability = 0.0, bool unique = false, bool always = false,
                          bool enabled = true)
        : probability_(probability), unique_(unique), always_(always), enabled_(enabled) {}

private:
    KXTEvent preResultEvaluation_;
    KXTEvent hit_;
    KXTResultEvent postResultEvaluation_;
    double probability_;
    bool unique_;
    bool always_;
    bool enabled_;
    // Weak, since a table shares ownership of its entries and an owning link back would form a
    // cycle.
    KXTTableLink table_;
};

}  // namespace kxt
