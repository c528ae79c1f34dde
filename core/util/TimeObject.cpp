/*
 * Turns the number and unit into an engine time span by picking the factory for the unit, so 1.5
 * with Minutes becomes 90 seconds.
 */
#include "core/util/TimeObject.h"

namespace QTR_Framework {

engine::TimeSpan TimeObject::TimeSpan() const {
    switch (type) {
        case TimeObjectType::Miliseconds:
            return engine::TimeSpan::FromMilliseconds(value);
        case TimeObjectType::Seconds:
            return engine::TimeSpan::FromSeconds(value);
        case TimeObjectType::Minutes:
            return engine::TimeSpan::FromMinutes(value);
        case TimeObjectType::Hours:
            return engine::TimeSpan::FromHours(value);
        case TimeObjectType::Days:
            return engine::TimeSpan::FromDays(value);
    }
    // Reached when type holds a number without an enumerator, such as 5 from a cast.
    return engine::TimeSpan::Zero;
}

}  // namespace QTR_Framework
