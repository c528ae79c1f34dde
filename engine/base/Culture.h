#pragma once

#include <string>

namespace engine {

// The date and time conventions used to write and read date texts. The process starts with the
// invariant culture; the save store installs its own patterns at first use so saved dates read
// the same on every device. Numbers never follow the culture: they are always invariant.
// Month and day names are always the invariant English ones.
class Culture {
public:
    std::string name;  // empty for the invariant culture
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::string fullDateTimePattern = "dddd, dd MMMM yyyy HH:mm:ss";
    std::string monthDayPattern = "MMMM dd";
    std::string yearMonthPattern = "yyyy MMMM";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";

    // Short date, one blank, long time: what DateTime::ToString() writes and Parse tries first.
    std::string GeneralPattern() const { return shortDatePattern + " " + longTimePattern; }

    static const Culture& Invariant();
    // A copy, so a concurrent SetCurrent never changes patterns under a formatter's feet.
    static Culture Current();
    static void SetCurrent(Culture culture);

    bool operator==(const Culture&) const = default;
};

}  // namespace engine
