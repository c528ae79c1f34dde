/*
 * Turns a promise's unhandled error into one log line, rethrowing it because an exception_ptr
 * offers no direct access to the type or message.
 */
#include "engine/runtime/Promise.h"

#include <string>

#include "engine/base/Debug.h"

namespace engine::detail {

void LogUnhandledRejection(const std::exception_ptr& error) noexcept {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Unhandled promise rejection: ") + e.what());
        } catch (...) {
            // Reached by thrown values such as an int, which have no what().
            Debug::LogError("Unhandled promise rejection: an error that is not an exception");
        }
    } catch (...) {
        // Logging runs from destructors: nothing may escape.
    }
}

}  // namespace engine::detail
