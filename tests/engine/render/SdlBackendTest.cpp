#include "engine/render/SdlBackend.h"

#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "engine/render/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Frames drawn into a 200 x 200 off-screen surface; pixels read back from the top-left.
class SdlBackendTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(200, 200);
        backend = SdlBackend::Offscreen(200, 200);
        Graphics::SetBackend(backend);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(1);  // 100 pixels per unit
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color::black);
    }
    std::shared_ptr<SdlBackend> backend;
};

// A 2 x 2 picture: red bottom-left, green top-left, blue top-right, white bottom-right (rows
// counted from the bottom, as the engine does).
std::shared_ptr<Sprite> Quadrants() {
    auto t = std::make_shared<Texture2D>(2, 2);
    t->filterMode = FilterMode::Point;
    t->SetPixels32({Color32(255, 0, 0, 255), Color32(255, 255, 255, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255)});
    // Through a PNG and back, as a file would come.
    const std::string png = t->EncodeToPNG();
    auto decoded = Texture2D::DecodePng("Quadrants", {}, std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    decoded->filterMode = FilterMode::Point;
    EXPECT_EQ(decoded->GetPixels32(), t->GetPixels32()) << "a PNG round trip keeps every pixel where it was";
    return Sprite::Create(decoded, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 1.0f);  // 2 units: the whole view
}

TEST_F(SdlBackendTest, PicturesKeepTheirOrientationAndFlip) {
    auto* r = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
    r->SetSprite(Quadrants());
    Step();
    EXPECT_EQ(backend->PixelAt(50, 150), Color32(255, 0, 0, 255)) << "bottom-left";
    EXPECT_EQ(backend->PixelAt(50, 50), Color32(0, 255, 0, 255)) << "top-left";
    EXPECT_EQ(backend->PixelAt(150, 50), Color32(0, 0, 255, 255)) << "top-right";
    EXPECT_EQ(backend->PixelAt(150, 150), Color32(255, 255, 255, 255)) << "bottom-right";
    r->SetFlipX(true);
    r->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    Step();
    EXPECT_EQ(backend->PixelAt(150, 150), Color32(128, 0, 0, 255)) << "mirrored and tinted";
}

TEST_F(SdlBackendTest, FilledImagesShowTheirShareAndPlaceholdersTheirShape) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* bar = GameObject::Create("Bar", canvas->transform());
    auto* rt = ui::RectTransform::Ensure(bar);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({0, 20});
    auto* image = bar->AddComponent<ui::Image>();
    image->SetType(ui::Image::Type::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    auto* tile = GameObject::Create("GrassTile")->AddComponent<SpriteRenderer>();
    tile->SetSprite(Sprite::Placeholder("GrassTile"));
    tile->transform()->SetLocalScale({2, 1, 1});
    Step();
    EXPECT_EQ(backend->PixelAt(10, 190), Color32(255, 255, 255, 255)) << "inside the filled quarter";
    EXPECT_EQ(backend->PixelAt(100, 190), Color32(0, 0, 0, 255)) << "past it";
    // A radial fill from the top, clockwise, a quarter: the upper-right quarter of the box.
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(2);
    image->SetFillAmount(0.25f);
    rt->SetSizeDelta({0, 200});
    Step();
    EXPECT_EQ(backend->PixelAt(150, 50), Color32(255, 255, 255, 255)) << "upper right";
    EXPECT_EQ(backend->PixelAt(50, 50), Color32(0, 0, 0, 255)) << "upper left";
    EXPECT_EQ(backend->PixelAt(150, 150), Color32(0, 0, 0, 255)) << "lower right";
    rt->SetSizeDelta({0, 20});
    image->SetFillMethod(FillMethod::Horizontal);
    Step();
    // An isometric tile is a diamond: its centre is filled, the corners of its box are not.
    const Color32 grass(Sprite::PlaceholderColor("GrassTile"));
    EXPECT_EQ(backend->PixelAt(100, 100), grass);
    EXPECT_EQ(backend->PixelAt(55, 55), Color32(0, 0, 0, 255));
}

// A 60 x 60 picture with a 20-pixel red border around a middle whose left half is green and
// right half blue, at 100 pixels per unit: one picture pixel per screen pixel.
std::shared_ptr<Sprite> Framed() {
    auto t = std::make_shared<Texture2D>(60, 60);
    t->filterMode = FilterMode::Point;
    std::vector<Color32> pixels(3600, Color32(255, 0, 0, 255));
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x) pixels[static_cast<size_t>(y * 60 + x)] = x < 30 ? Color32(0, 255, 0, 255) : Color32(0, 0, 255, 255);
    t->SetPixels32(pixels);
    auto sprite = Sprite::Create(t, Rect(0, 0, 60, 60), {0.5f, 0.5f}, 100.0f);
    sprite->SetBorder({20, 20, 20, 20});
    return sprite;
}

TEST_F(SdlBackendTest, SlicedImagesKeepTheirBordersAndTiledOnesRepeatTheirMiddle) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* go = GameObject::Create("Frame", canvas->transform());
    auto* rt = ui::RectTransform::Ensure(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(Framed());
    const Color32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    struct Case {
        ui::Image::Type type;
        int x;
        Color32 want;
        const char* why;
    };
    const Case cases[] = {
        {ui::Image::Type::Simple, 40, red, "stretched whole, the border is a third of the image"},
        {ui::Image::Type::Sliced, 10, red, "the border keeps its 20 pixels"},
        {ui::Image::Type::Sliced, 40, green, "past the border, the middle stretches"},
        {ui::Image::Type::Sliced, 95, green, "the middle's left half"},
        {ui::Image::Type::Sliced, 190, red, "the right border"},
        {ui::Image::Type::Tiled, 10, red, "tiled images keep their border too"},
        {ui::Image::Type::Tiled, 35, blue, "the first tile's right column"},
        {ui::Image::Type::Tiled, 45, green, "the second tile"},
        {ui::Image::Type::Tiled, 55, blue, "the second tile's right column"},
    };
    for (const Case& c : cases) {
        image->SetType(c.type);
        Step();
        EXPECT_EQ(backend->PixelAt(c.x, 100), c.want) << c.why;
    }
    EXPECT_THROW(image->sprite()->SetBorder({40, 0, 40, 0}), ArgumentException) << "borders that overlap";
}

TEST(PlaceholderKindTest, NamesPickTheShape) {
    using Kind = SdlBackend::PlaceholderKind;
    const std::pair<const char*, Kind> cases[] = {
        {"GrassTile", Kind::Tile},   {"Plot_Empty", Kind::Plot},     {"Carrot_Stage2", Kind::Crop},
        {"AppleTree_3", Kind::Tree}, {"Deco_Fence", Kind::Box},      {"BtnPlay", Kind::Button},
        {"ShopPanel", Kind::Panel},  {"Icon_Coin", Kind::Icon},      {"Cloud", Kind::Plain},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(SdlBackend::KindOf(name), kind) << name;
}

}  // namespace
}  // namespace engine
