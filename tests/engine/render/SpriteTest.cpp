/*
 * Exercises loading sprites and materials from files, and the PNG decoding beneath it. The fixture
 * gives each test an asset folder and points the engine at it through an environment variable.
 * Tests write small pictures or JSON into that folder, load them by relative path, and compare the
 * result or the expected log. A damaged picture still yields a placeholder sprite when loaded
 * through Sprite, whereas calling the decoder directly throws, and a damaged material comes back
 * as null.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Exceptions.h"
#include "engine/render/Material.h"
#include "engine/storage/Addressables.h"
#include "engine/storage/Files.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sprites and materials read from an asset folder of the test's own.
class SpriteAssetsTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = fs::path(dataDir()) / "assets";
        // Write opens files but creates no folders, and a failed stream reports nothing, so both
        // levels must exist before a test writes a picture.
        fs::create_directories(root_ / "Sprites" / "Crops");
        ::setenv("SUNNYACRE_ASSET_DIR", root_.c_str(), 1);
        // The reset follows the change of the variable, so that state kept by Files from the
        // earlier environment does not carry into this test.
        Files::ResetForTests();
    }
    void TearDown() override {
        ::unsetenv("SUNNYACRE_ASSET_DIR");
        // Mirrors SetUp: the variable goes first, then Files is reset, and the base fixture is
        // torn down last.
        Files::ResetForTests();
        EngineTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the caller's next line loads them.
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    // A real picture of that size, one colour.
    static std::string Png(int w, int h, Color32 fill = Color32(200, 100, 50, 255)) {
        Texture2D t(w, h);
        t.SetPixels32(std::vector<Color32>(static_cast<size_t>(w) * static_cast<size_t>(h), fill));
        return t.EncodeToPNG();
    }
    // Only the signature and header, claiming a size.
    static std::string PngHeader(uint32_t w, uint32_t h) {
        std::string s("\x89PNG\r\n\x1a\n", 8);
        // The explicit length keeps the embedded zero bytes, which would otherwise end the string.
        // The chunk length 0x0d is 13: two four-byte sizes and the five bytes added last.
        s += std::string("\0\0\0\x0dIHDR", 8);
        // PNG stores numbers with the high byte first, so 20000 (0x4E20) is written as 00 00 4E
        // 20.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
        s += std::string("\x08\x06\0\0\0", 5);
        return s;
    }
    fs::path root_;
};

TEST_F(SpriteAssetsTest, APngGivesItsSizeAndKeepsItsFile) {
    Write("Sprites/Crops/Carrot.png", Png(64, 128));
    // The path leaves out both the "Sprites/" folder and the ".png" ending; Load supplies them.
    auto s = Sprite::Load("Crops/Carrot");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->isPlaceholder());
    EXPECT_EQ(s->name, "Carrot");
    EXPECT_EQ(s->rect(), Rect(0, 0, 64, 128));
    EXPECT_EQ(s->texture()->filePath(), (root_ / "Sprites/Crops/Carrot.png").string());
    // At 100 pixels to a unit, 64 by 128 pixels become 0.64 by 1.28 units.
    EXPECT_EQ(s->bounds().size(), Vector3(0.64f, 1.28f, 0.2f));
    EXPECT_EQ(Sprite::Load("Crops/Carrot"), s) << "loaded once, then shared";
    EXPECT_EQ(Color32(s->texture()->GetPixel(3, 100)), Color32(200, 100, 50, 255))
        << "its pixels are decoded";
}

TEST_F(SpriteAssetsTest, AMissingOrDamagedPictureBecomesAPlaceholder) {
    Write("Sprites/Crops/Broken.png", "GIF89a not a png at all......");
    Write("Sprites/Crops/Huge.png", PngHeader(0, 10));
    Write("Sprites/Crops/Giant.png", PngHeader(20000, 10));
    Write("Sprites/Crops/HeaderOnly.png", PngHeader(10, 10));
    // Five ways to fail: no file, no PNG signature, a width of zero, a width of 20000, and a
    // header with no image data after it. None may give null.
    for (const char* path :
         {"Crops/Missing", "Crops/Broken", "Crops/Huge", "Crops/Giant", "Crops/HeaderOnly"}) {
        SCOPED_TRACE(path);
        auto s = Sprite::Load(path);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->isPlaceholder());
        EXPECT_EQ(s->rect().size(), Vector2(100, 100));
        // The colour comes from the path including "Sprites/", not from the short sprite name,
        // which is why two pictures called "front" can differ below.
        EXPECT_EQ(s->texture()->placeholderColor(), Sprite::PlaceholderColor(std::string("Sprites/") + path));
    }
    // Pictures named alike in different folders (every decoration's "front") look different,
    // and keep their own name.
    auto bench = Sprite::Load("Decorations/bench/front"), barrel = Sprite::Load("Decorations/barrel/front");
    EXPECT_EQ(bench->name, "front");
    EXPECT_NE(bench->texture()->placeholderColor(), barrel->texture()->placeholderColor());
    EXPECT_EQ(bench->texture()->name, "Sprites/Decorations/bench/front");
    ExpectLog("Crops/Broken", LogType::Error);
    ExpectLog("Crops/HeaderOnly", LogType::Error);
    EXPECT_NE(Sprite::PlaceholderColor("Carrot"), Sprite::PlaceholderColor("Potato"));
    EXPECT_TRUE(Sprite::Load("../outside")->isPlaceholder());
    ExpectLog("not a valid sprite path");
}

// A 1x1 palette picture of 99 bytes, chunk by chunk: two colours, the first fully transparent.
std::string PalettePng() {
    // Each length is explicit because the chunks contain zero bytes. They add up as 8 + 25 + 18 +
    // 14 + 22 + 12 = 99, which puts tRNS at byte 51 and IEND at byte 87. The test below relies on
    // these offsets, so resizing a chunk means updating them there.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           std::string(
               "\x00\x00\x00\x0dIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x03\x00\x00\x00\x28\xcb\x34\xbb",
               25) +
           std::string("\x00\x00\x00\x06PLTE\xff\x00\x00\x00\x80\x00\x7a\x20\x8a\x48", 18) +
           std::string("\x00\x00\x00\x02tRNS\x00\x80\x9b\x2b\x4e\x18", 14) +
           std::string("\x00\x00\x00\x0aIDAT\x78\xda\x63\x60\x00\x00\x00\x02\x00\x01\xe5\x27\xde\xfc", 22) +
           std::string("\x00\x00\x00\x00IEND\xae\x42\x60\x82", 12);
}

// The image library, given a chunk whose length is wrong, could read on forever; such bytes are
// refused like any other damaged picture, and the intact picture still decodes.
TEST_F(SpriteAssetsTest, APngWhoseChunkLengthIsWrongIsRefusedNotDecodedForever) {
    const auto decode = [](const std::string& bytes) {
        return Texture2D::DecodePng("p", {},
                                    std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    };
    const std::string intact = PalettePng();
    ASSERT_EQ(intact.size(), 99u);
    EXPECT_EQ(Color32(decode(intact)->GetPixel(0, 0)), Color32(255, 0, 0, 0));
    // Returns the exception's message, or "decoded" if nothing was thrown, so a picture wrongly
    // accepted shows up as a mismatch in the comparison.
    const auto refusal = [&](const std::string& bytes) -> std::string {
        try {
            decode(bytes);
        } catch (const ArgumentException& e) {
            return e.what();
        }
        return "decoded";
    };
    std::string damaged = intact;
    // The length takes bytes 51 to 54, high byte first, so this changes its lowest byte. With 34
    // the chunk would end at 51 + 12 + 34 = 97, within the 99 bytes, so only the CRC can expose
    // it.
    damaged[54] = 34;  // the tRNS chunk's length: 34 of its 2 bytes, still inside the file
    EXPECT_EQ(refusal(damaged), "the PNG does not decode: its tRNS chunk at byte 51 fails its CRC");
    // Now the chunk would end at 51 + 12 + 64 = 127, so the length alone is enough to refuse it.
    damaged[54] = 64;  // past the end of the file
    EXPECT_EQ(refusal(damaged),
              "the PNG does not decode: its tRNS chunk at byte 51 claims 64 bytes, more than the file holds");
    EXPECT_EQ(refusal(intact.substr(0, 87)),
              "the PNG does not decode: it ends before its IEND chunk, at byte 87");

    // The bytes still carry the length 64. Through Sprite::Load the same refusal becomes a
    // placeholder and a logged error instead of an exception.
    Write("Sprites/Crops/Damaged.png", damaged);
    EXPECT_TRUE(Sprite::Load("Crops/Damaged")->isPlaceholder());
    ExpectLog("tRNS chunk", LogType::Error);
}

TEST_F(SpriteAssetsTest, AddressablesLoadSpritesByTheirPath) {
    Write("Sprites/Crops/Carrot.png", Png(32, 32));
    auto handle = Addressables::LoadAssetAsync<Sprite>("Crops/Carrot");
    Step();
    Step();
    // ASSERT leaves the test if the load has not succeeded, so Result is read only from a finished
    // handle.
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(handle.Result()->rect().width, 32);
}

TEST_F(SpriteAssetsTest, CustomGeometryIsCheckedAndFollowedByTheOutline) {
    auto tex = std::make_shared<Texture2D>(100, 50);
    // With 50 pixels to a unit and the pivot at the middle of the bottom edge, the sprite spans x
    // from -1 to 1 and y from 0 to 1.
    auto s = Sprite::Create(tex, Rect(0, 0, 100, 50), {0.5f, 0}, 50);
    EXPECT_EQ(s->vertices()[2], Vector2(1, 1)) << "corners in units around the pivot";
    // Points go in as pixels of the rect and come out in units around the pivot: (50, 50) becomes
    // ((50 - 50) / 50, 50 / 50) = (0, 1).
    s->OverrideGeometry({{0, 0}, {50, 50}, {100, 0}}, {0, 1, 2});
    EXPECT_EQ(s->vertices(), (std::vector<Vector2>{{-1, 0}, {0, 1}, {1, 0}}));
    // Refused in turn: indices 1 and 2 with only one vertex, a point at x = 500 in a rect 100
    // wide, and a rect reaching x = 150 on a texture 100 wide.
    EXPECT_THROW(s->OverrideGeometry({{0, 0}}, {0, 1, 2}), ArgumentException);
    EXPECT_THROW(s->OverrideGeometry({{0, 0}, {500, 0}, {0, 1}}, {0, 1, 2}), ArgumentException);
    EXPECT_THROW(Sprite::Create(tex, Rect(50, 0, 100, 50)), ArgumentException);
}

TEST_F(SpriteAssetsTest, MaterialsLoadTheirPropertiesAndRefuseDamagedOnes) {
    Write("Fade.json", R"({"shader": "UI/Fade", "floats": {"_Cutoff": 0.25}, "ints": {"_Mode": 2},
        "colors": {"_Color": {"r": 1, "g": 0.5, "b": 0, "a": 1}}, "textures": {"_MainTex": "Crops/Circle"},
        "textureScales": {"_MainTex": {"x": 2, "y": 3}}})");
    Write("Bad.json", R"({"floats": {"_Cutoff": "high"}})");
    auto m = Resources::Load<Material>("Fade");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader(), "UI/Fade");
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(m->GetInt("_Mode"), 2);
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1));
    // No picture was written for "Crops/Circle", so the material loads anyway and holds a
    // placeholder texture.
    EXPECT_TRUE(m->mainTexture()->isPlaceholder());
    EXPECT_EQ(m->mainTextureScale(), Vector2(2, 3));
    EXPECT_EQ(m->GetFloat("_Missing"), 0.0f);

    Material copy(*m);
    copy.SetFloat("_Cutoff", 1);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.25f) << "a copy is its own material";

    // "_Cutoff" holds text where a number is needed, and that one bad property makes the whole
    // load return null.
    EXPECT_EQ(Resources::Load<Material>("Bad"), nullptr);
    ExpectLog("\"Bad\" is damaged", LogType::Error);
}

}  // namespace
}  // namespace engine
