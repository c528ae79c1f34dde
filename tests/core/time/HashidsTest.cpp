#include "core/time/Hashids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/time/SceneIDsManager.h"
#include "engine/base/Exceptions.h"

namespace {

// Reference texts made once with the published implementation of the algorithm, for the
// scene-id settings (salt "GlenHarbor", minimum length 8, the standard alphabet). Saved farms
// hold these ids: a change of the encoder must never change one of them.
struct Reference {
    int32_t number;
    const char* id;
};
const Reference kSceneIds[] = {
    {0, "vYXlLX1a"},          {1, "KMVnRVeQ"},          {2, "3wk3Gkop"},       {3, "mbk2AX9a"},
    {4, "g8XDR7YJ"},          {5, "LO7157wY"},          {6, "13kgGkmj"},       {7, "AokBpVa9"},
    {8, "KZkMlXlG"},          {9, "NKXWNVEB"},          {10, "ZbXjeV39"},      {11, "yGVplVJg"},
    {12, "pRXPR786"},         {13, "oGkd2VzL"},         {14, "P1XZ9VYr"},      {15, "Ga7o2k2q"},
    {16, "6AkmZ7YR"},         {42, "MjVqD7b5"},         {61, "bv750DkB"},      {62, "20XrLJ7B"},
    {99, "yGVpvlkJ"},         {100, "vYXloqV1"},        {101, "KMVn5l7e"},     {255, "yGVpMbXJ"},
    {256, "pRXP9jk8"},        {999, "yGVp8zVJ"},        {1000, "vYXlmOk1"},    {3843, "NkbQw1XD"},
    {3844, "YXl0ndX1"},       {12345, "MVndo4ke"},      {65535, "zVLGL67q"},   {99999, "GVpo5jz7"},
    {100000, "YXl0DgOX"},     {238327, "Rk6Aap5X"},     {1000000, "YXl9OYqk"}, {123456789, "Vnael9z7"},
    {2147483646, "k34JPPB2"}, {2147483647, "k2bGppgd"},
};

TEST(HashidsTest, SceneIdsMatchTheReferenceTable) {
    for (const Reference& r : kSceneIds) {
        EXPECT_EQ(SceneIDsManager::GenerateHashId(r.number), r.id) << r.number;
        EXPECT_EQ(SceneIDsManager::GenerateTagID(r.number), r.id) << r.number;
    }
}

// The other branches of the algorithm, against the same reference implementation: several
// numbers (separators), 64-bit numbers, longer padding, no salt or minimum, and an alphabet so
// poor in separators that some of its letters become separators.
TEST(HashidsTest, OtherSettingsMatchTheReference) {
    const Hashids scene("GlenHarbor", 8);
    EXPECT_EQ(scene.Encode(std::vector<int64_t>{1, 2, 3}), "kgLSMuK7");
    EXPECT_EQ(scene.Encode(4294967296LL), "kMm1LMYO");
    EXPECT_EQ(scene.Encode(9007199254740993LL), "1DW8898bLRO");
    EXPECT_EQ(scene.Encode(INT64_MAX), "BpB314Lgv60Lp");

    const Hashids padded("GlenHarbor", 20);
    EXPECT_EQ(padded.Encode(1), "O1g9ARKMVnRVeQJzDNYr");
    EXPECT_EQ(padded.Encode(std::vector<int64_t>{1, 2, 3}), "vzL9GokgLSMuK76QwEn0");

    const Hashids salted("this is my salt");
    EXPECT_EQ(salted.Encode(12345), "NkK9");
    EXPECT_EQ(salted.Encode(std::vector<int64_t>{1, 2, 3}), "laHquq");
    EXPECT_EQ(salted.Encode(0), "5x");

    const Hashids plain;
    EXPECT_EQ(plain.Encode(1), "jR");
    EXPECT_EQ(plain.Encode(1000000), "gQ3E6");

    const Hashids hex("GlenHarbor", 0, "0123456789abcdef");
    EXPECT_EQ(hex.Encode(0), "63");
    EXPECT_EQ(hex.Encode(1), "e9");
    EXPECT_EQ(hex.Encode(255), "6eae");
    EXPECT_EQ(hex.Encode(std::vector<int64_t>{1, 2, 3}), "83c70e");
    EXPECT_EQ(hex.Encode(123456789), "e3ad37456");
}

TEST(HashidsTest, NothingToEncodeAndBadAlphabets) {
    const Hashids scene("GlenHarbor", 8);
    EXPECT_EQ(scene.Encode(-1), "");
    EXPECT_EQ(scene.Encode(std::vector<int64_t>{}), "");
    EXPECT_EQ(scene.Encode(std::vector<int64_t>{4, -2}), "");
    EXPECT_EQ(SceneIDsManager::GenerateHashId(-5), "");
    EXPECT_THROW(Hashids("s", 0, "abcdefghijklmno"), engine::ArgumentException);  // 15 letters
    EXPECT_THROW(Hashids("s", 0, "abcdefghijklmnop "), engine::ArgumentException);
    EXPECT_THROW(Hashids("s", 0, "aaaaaaaaaaaaaaaaaaaaaaaa"), engine::ArgumentException);
}

}  // namespace
