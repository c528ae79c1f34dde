/*
 * Reads the condition at each watched event, keeps the outcome in lastResult and logs it, with
 * "null" as the name when no node is assigned.
 */
#include "progression/tutorial/TestConditional.h"

#include "core/util/StringExtentions.h"
#include "engine/base/Debug.h"

namespace TesseraFramework::Tutorial {

void TestConditional::_handleWatchedEvent() {
    lastResult = ReadCondition();
    const std::string who = conditional ? conditional->name() : std::string("null");
    engine::Debug::Log(
        StringExtentions::SetColor("TEST Condition(" + who + ") result: " + (lastResult ? "True" : "False"),
                                   Colors::cyan),
        this);
}

}  // namespace TesseraFramework::Tutorial
