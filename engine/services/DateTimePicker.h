#pragma once

#include <functional>
#include <optional>

// The device's native date and time pickers. Headless runs keep the open request, and a test
// (or the desktop front end) answers it with a choice or closes it.
namespace engine::services {

class DateTimePicker {
public:
    enum class Kind { Date, Time };
    struct Request {
        Kind kind = Kind::Date;
        int first = 0;   // year, or hour
        int second = 0;  // month, or minute
        int third = 0;   // day; 0 for a time
    };
    using DateChosen = std::function<void(int year, int month, int day)>;
    using TimeChosen = std::function<void(int hour, int minute)>;

    // A new request replaces an open one, which then closes without a choice.
    static void ShowDate(int year, int month, int day, DateChosen onChosen);
    static void ShowTime(int hour, int minute, TimeChosen onChosen);

    static std::optional<Request> Open();
    // Answers the open request; false when none of that kind is open.
    static bool ChooseDate(int year, int month, int day);
    static bool ChooseTime(int hour, int minute);
    static void Close();
    static void Reset();
};

}  // namespace engine::services
