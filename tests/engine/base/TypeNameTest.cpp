/*
 * Checks that type names come out readable, either with their namespace or without it.
 */
#include "engine/base/TypeName.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/base/Exceptions.h"

namespace {

TEST(TypeNameTest, ShortAndQualifiedNames) {
    EXPECT_EQ(engine::QualifiedTypeName(typeid(engine::KeyNotFoundException)),
              "engine::KeyNotFoundException");
    EXPECT_EQ(engine::TypeName<engine::KeyNotFoundException>(), "KeyNotFoundException");
    // Only the outermost qualification goes; template arguments keep theirs.
    using Table = std::map<int, engine::ArgumentException>;
    // A find from position 0 that must answer 0 tests the beginning only, as the map's remaining
    // template arguments depend on the standard library.
    EXPECT_EQ(engine::TypeName<Table>().rfind("map<int, engine::ArgumentException", 0), 0u);
    EXPECT_EQ(engine::QualifiedTypeName(typeid(int)), "int");
}

}  // namespace
