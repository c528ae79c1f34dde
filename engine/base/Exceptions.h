#pragma once

#include <stdexcept>
#include <string>

// The error kinds the game throws and tests expect. What the game calls "an error that is not
// caught" is one of these, thrown; the engine's boundaries catch and log anything derived from
// std::exception.
namespace engine {

struct FormatException : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct OverflowException : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct ArgumentException : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
struct ArgumentOutOfRangeException : ArgumentException {
    using ArgumentException::ArgumentException;
};
struct ArgumentNullException : ArgumentException {
    using ArgumentException::ArgumentException;
};
struct KeyNotFoundException : std::out_of_range {
    using std::out_of_range::out_of_range;
};
struct IndexOutOfRangeException : std::out_of_range {
    using std::out_of_range::out_of_range;
};
struct InvalidOperationException : std::logic_error {
    using std::logic_error::logic_error;
};
struct NullReferenceException : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct NotSupportedException : std::logic_error {
    using std::logic_error::logic_error;
};
// An operation a kind declares but does not have.
struct NotImplementedException : std::logic_error {
    using std::logic_error::logic_error;
};
struct IOException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace engine
