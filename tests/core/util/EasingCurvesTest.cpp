/*
 * Checks that integers cast to the curve list without being members yield a null function and the
 * value 0, without an exception.
 */
#include "core/util/EasingCurves.h"

#include <gtest/gtest.h>

using QTR_Framework::EasingCurves;

namespace {

TEST(EasingCurvesTest, ValuesOutsideTheListAnswerNothing) {
    for (int32_t outside : {34, -1, 1000}) {
        const auto ease = static_cast<EasingCurves::List>(outside);
        EXPECT_EQ(EasingCurves::GetEaseFunc(ease), nullptr) << outside;
        EXPECT_EQ(EasingCurves::GetEaseValue(ease, 0.5f), 0.0f) << outside;
    }
}

}  // namespace
