#pragma once

#include <gtest/gtest.h>

#include "engine/Modules.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"

// The fixture of a test that needs no running engine, only clean statics: every registered static
// reset before and after each test, and the log captured (not echoed) so the test can read it
// from Debug::CapturedLines. Tests that run frames use EngineTest instead.
namespace engine::testing {

class StaticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterModules();  // before the first reset, as EngineTest does
        ResetRegistry::ResetAll();
        Debug::SetEcho(false);
        Debug::BeginCapture();
    }
    void TearDown() override { ResetRegistry::ResetAll(); }
};

}  // namespace engine::testing
