/*
 * Keeps at most one open picker request, together with the callback that answers it, in a single
 * shared state. Showing a picker overwrites that state whole, and choosing or closing puts it back
 * to empty, so a callback runs at most once per request and a replaced or closed one is dropped
 * unheard.
 */
#include "engine/services/DateTimePicker.h"

#include "engine/base/ResetRegistry.h"

namespace engine::services {

namespace {

struct PickerState {
    std::optional<DateTimePicker::Request> open;
    DateTimePicker::DateChosen onDate;
    DateTimePicker::TimeChosen onTime;
};

PickerState& State() {
    static PickerState state;
    return state;
}

AutoReset resetPicker{QualifiedTypeName<DateTimePicker>(), [] { State() = PickerState{}; }};

}  // namespace

void DateTimePicker::ShowDate(int year, int month, int day, DateChosen onChosen) {
    State() = PickerState{Request{Kind::Date, year, month, day}, std::move(onChosen), {}};
}

void DateTimePicker::ShowTime(int hour, int minute, TimeChosen onChosen) {
    State() = PickerState{Request{Kind::Time, hour, minute, 0}, {}, std::move(onChosen)};
}

std::optional<DateTimePicker::Request> DateTimePicker::Open() { return State().open; }

bool DateTimePicker::ChooseDate(int year, int month, int day) {
    if (!State().open || State().open->kind != Kind::Date) return false;
    // Moved out, and the state cleared, before the call, so a callback that opens another picker
    // keeps its new request; clearing afterwards would wipe it.
    auto callback = std::move(State().onDate);
    State() = PickerState{};
    if (callback) callback(year, month, day);
    return true;
}

bool DateTimePicker::ChooseTime(int hour, int minute) {
    if (!State().open || State().open->kind != Kind::Time) return false;
    auto callback = std::move(State().onTime);
    State() = PickerState{};
    if (callback) callback(hour, minute);
    return true;
}

void DateTimePicker::Close() { State() = PickerState{}; }
void DateTimePicker::Reset() { State() = PickerState{}; }

}  // namespace engine::services
