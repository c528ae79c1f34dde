#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/base/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/PlaceholderShapes.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineGraphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The shapes these tests draw, by look: the engine's own table, whatever the game answers.
PlaceholderShape TestShape(std::string_view look) {
    const std::pair<std::string_view, PlaceholderShape> shapes[] = {
        {"GrassTile", PlaceholderShape::Diamond},
        {"SoilPlot", PlaceholderShape::SunkenDiamond},
        {"CarrotCrop", PlaceholderShape::Bush},
        {"Crops/carrot/vegetative", PlaceholderShape::Bush},
        {"RipeCarrotCrop", PlaceholderShape::Bulb},
        {"Crops/carrot/ripening", PlaceholderShape::Bulb},
        {"OakTree", PlaceholderShape::Tree},
        {"DecoBox", PlaceholderShape::Box},
        {"Sprites/Decorations/bench/front", PlaceholderShape::Box},
        {"Sprites/Decorations/barrel/front", PlaceholderShape::Box},
        {"BtnPlay", PlaceholderShape::Frame},
        {"ShopPanel", PlaceholderShape::Frame},
        {"Icon_Coin", PlaceholderShape::Disc},
    };
    for (const auto& [name, shape] : shapes)
        if (look == name) return shape;
    return PlaceholderShape::Square;
}

// Frames drawn into a 200 x 200 off-screen surface; pixels read back from the top-left.
class SdlBackendTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gameShapes = PlaceholderShapes::Set(&TestShape);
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
    void TearDown() override {
        PlaceholderShapes::Set(std::move(gameShapes));
        EngineTest::TearDown();
    }
    std::shared_ptr<SdlBackend> backend;
    PlaceholderShapes::Source gameShapes;
};

// A 2 x 2 picture: red bottom-left, green top-left, blue top-right, white bottom-right (rows
// counted from the bottom, as the engine does).
std::shared_ptr<Sprite> Quadrants() {
    auto t = std::make_shared<Texture2D>(2, 2);
    t->filterMode = FilterMode::Point;
    t->SetPixels32({Color32(255, 0, 0, 255), Color32(255, 255, 255, 255), Color32(0, 255, 0, 255),
                    Color32(0, 0, 255, 255)});
    // Through a PNG and back, as a file would come.
    const std::string png = t->EncodeToPNG();
    auto decoded = Texture2D::DecodePng("Quadrants", {},
                                        std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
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
        for (int x = 20; x < 40; ++x)
            pixels[static_cast<size_t>(y * 60 + x)] =
                x < 30 ? Color32(0, 255, 0, 255) : Color32(0, 0, 255, 255);
    t->SetPixels32(pixels);
    auto sprite = Sprite::Create(t, Rect(0, 0, 60, 60), {0.5f, 0.5f}, 100.0f);
    sprite->SetBorder({20, 20, 20, 20});
    return sprite;
}

// See-through pieces that meet (a veil round a cut-out: above it, to its left and right) cover each
// pixel once wherever their edges fall: no row or column between them is darkened twice, nor
// left out.
TEST_F(SdlBackendTest, SeeThroughPiecesThatMeetCoverEachPixelOnce) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto piece = [&](const char* name) {
        GameObject* go = GameObject::Create(name, canvas->transform());
        go->AddComponent<ui::Image>()->SetColor({1, 1, 1, 0.5f});
        return ui::RectTransform::Ensure(go);
    };
    auto span = [](ui::RectTransform* rt, Vector2 min, Vector2 max) {
        rt->SetAnchorMin(min);
        rt->SetAnchorMax(max);
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
    };
    ui::RectTransform* above = piece("Above");
    ui::RectTransform* left = piece("Left");
    ui::RectTransform* right = piece("Right");
    for (int tenth = 600; tenth < 1400; tenth += 7) {
        const float at = static_cast<float>(tenth) / 10.0f;
        SCOPED_TRACE(at);
        const float edge = at / 200.0f;
        span(above, {0, edge}, {1, 1});
        span(left, {0, 0}, {edge, edge});
        span(right, {edge, 0}, {1, edge});
        Step();
        const Color32 once = backend->PixelAt(150, 5);
        EXPECT_NE(once, Color32(0, 0, 0, 255));
        for (int y = 0; y < 200; ++y) EXPECT_EQ(backend->PixelAt(5, y), once) << "row " << y;
        for (int x = 0; x < 200; ++x) EXPECT_EQ(backend->PixelAt(x, 195), once) << "column " << x;
    }
}

// See-through panels, laid straight on the off-screen surface, come out exactly as SDL's own
// renderer blends the same fills over the same pixels: panels of several colours and alphas, one
// over another, over a picture of noise, and one cut by a mask.
TEST_F(SdlBackendTest, SeeThroughFillsBlendAsSdlsRendererDoes) {
    auto noise = std::make_shared<Texture2D>(50, 50);
    noise->filterMode = FilterMode::Point;
    std::vector<Color32> pixels(2500);
    uint32_t seed = 3;
    for (auto& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = Color32(static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                    static_cast<uint8_t>(seed >> 8), static_cast<uint8_t>(128 + (seed >> 25)));
    }
    noise->SetPixels32(pixels);
    GameObject::Create("Noise")->AddComponent<SpriteRenderer>()->SetSprite(
        Sprite::Create(noise, Rect(0, 0, 50, 50), {0.5f, 0.5f}, 25.0f));  // the whole view

    // Anchors in eighths of the 200-pixel screen; colours in whole bytes.
    struct Panel {
        Vector2 min, max;
        Color32 color;
    };
    const Panel panels[] = {{{0.125f, 0.125f}, {0.625f, 0.75f}, Color32(200, 30, 90, 77)},
                            {{0.375f, 0.25f}, {0.875f, 0.875f}, Color32(10, 250, 120, 128)},
                            {{0, 0}, {1, 0.125f}, Color32(255, 255, 255, 254)},
                            {{0.5f, 0.5f}, {1, 1}, Color32(0, 0, 0, 1)}};
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    std::vector<GameObject*> shown;
    for (const Panel& panel : panels) {
        GameObject* go = GameObject::Create("Panel", canvas->transform());
        auto* rt = ui::RectTransform::Ensure(go);
        rt->SetAnchorMin(panel.min);
        rt->SetAnchorMax(panel.max);
        rt->SetSizeDelta({0, 0});
        go->AddComponent<ui::Image>()->SetColor(Color(panel.color));
        go->SetActive(false);
        shown.push_back(go);
    }
    // A panel reaching past the screen, cut to the middle by a mask.
    GameObject* holder = GameObject::Create("Masked", canvas->transform());
    auto* holderRect = ui::RectTransform::Ensure(holder);
    holderRect->SetAnchorMin({0.25f, 0.25f});
    holderRect->SetAnchorMax({0.75f, 0.75f});
    holderRect->SetSizeDelta({0, 0});
    holder->AddComponent<ui::RectMask2D>();
    GameObject* masked = GameObject::Create("Panel", holder->transform());
    auto* maskedRect = ui::RectTransform::Ensure(masked);
    maskedRect->SetAnchorMin({-1, -1});
    maskedRect->SetAnchorMax({2, 2});
    maskedRect->SetSizeDelta({0, 0});
    const Color32 maskedColor(90, 60, 255, 100);
    masked->AddComponent<ui::Image>()->SetColor(Color(maskedColor));
    holder->SetActive(false);
    shown.push_back(holder);
    Step();

    // SDL's software renderer, filling the same rectangles over a copy of that frame.
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(expected, nullptr);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const Color32 p = backend->PixelAt(x, y);
            auto* at = static_cast<uint8_t*>(expected->pixels) + y * expected->pitch + x * 4;
            at[0] = p.r, at[1] = p.g, at[2] = p.b, at[3] = p.a;
        }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
    ASSERT_NE(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    for (const Panel& panel : panels) {
        const SDL_Rect r{static_cast<int>(panel.min.x * 200), static_cast<int>(200 - panel.max.y * 200),
                         static_cast<int>((panel.max.x - panel.min.x) * 200),
                         static_cast<int>((panel.max.y - panel.min.y) * 200)};
        SDL_SetRenderDrawColor(sdl, panel.color.r, panel.color.g, panel.color.b, panel.color.a);
        SDL_RenderFillRect(sdl, &r);
    }
    const SDL_Rect middle{50, 50, 100, 100};
    SDL_SetRenderDrawColor(sdl, maskedColor.r, maskedColor.g, maskedColor.b, maskedColor.a);
    SDL_RenderFillRect(sdl, &middle);
    SDL_RenderFlush(sdl);

    for (GameObject* go : shown) go->SetActive(true);
    Step();
    int differ = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const auto* at = static_cast<const uint8_t*>(expected->pixels) + y * expected->pitch + x * 4;
            differ += backend->PixelAt(x, y) != Color32(at[0], at[1], at[2], at[3]);
        }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(expected);
    EXPECT_EQ(differ, 0);
}

// A crop still growing and a ripe one are told apart without art: the growing one is a green bush
// with a bud of its colour, the ripe one a head all of its colour.
TEST_F(SdlBackendTest, AGrowingAndARipeCropsPlaceholdersShowApart) {
    const char* growing = "Crops/carrot/vegetative";
    const char* ripe = "Crops/carrot/ripening";
    for (const auto& [look, x] : {std::pair{growing, -0.5f}, std::pair{ripe, 0.5f}}) {
        auto* crop = GameObject::Create(look)->AddComponent<SpriteRenderer>();
        crop->SetSprite(Sprite::Placeholder("carrot", look));
        crop->transform()->SetPosition({x, 0, 0});
    }
    Step();
    // Each head, 15 pixels over the crop's middle, off its bud and its shine.
    const Color32 growingHead = backend->PixelAt(60, 85), ripeHead = backend->PixelAt(160, 85);
    EXPECT_EQ(ripeHead, Color32(Sprite::PlaceholderColor(ripe)));
    EXPECT_NE(growingHead, Color32(Sprite::PlaceholderColor(growing))) << "the growing crop is green";
    EXPECT_GT(growingHead.g, growingHead.r);
    EXPECT_GT(growingHead.g, growingHead.b);
    EXPECT_NE(growingHead, ripeHead);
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

// A second camera draws a red sprite into a 20 x 20 render texture; a raw image on the canvas
// shows that texture over the left half of the screen.
TEST_F(SdlBackendTest, CamerasDrawIntoRenderTexturesThatRawImagesShow) {
    auto target = std::make_shared<RenderTexture>(20, 20);
    GameObject* eye = GameObject::Create("PortraitCamera");
    eye->transform()->SetPosition({100, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographicSize(1);
    camera->SetTargetTexture(target);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0, 0, 1, 1));
    auto pixel = std::make_shared<Texture2D>(1, 1);
    pixel->SetPixels32({Color32(255, 0, 0, 255)});
    auto* red = GameObject::Create("Red")->AddComponent<SpriteRenderer>();
    red->SetSprite(Sprite::Create(pixel, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f));  // one unit square
    red->transform()->SetPosition({100, 0, 0});

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* go = GameObject::Create("Portrait", canvas->transform());
    auto* rt = ui::RectTransform::Ensure(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0.5f, 1});
    rt->SetSizeDelta({0, 0});
    go->AddComponent<ui::RawImage>()->SetTexture(target);
    Step();
    EXPECT_EQ(backend->PixelAt(50, 100), Color32(255, 0, 0, 255))
        << "the sprite, in the middle of the texture";
    EXPECT_EQ(backend->PixelAt(5, 5), Color32(0, 0, 255, 255)) << "the texture camera's background";
    EXPECT_EQ(backend->PixelAt(150, 100), Color32(0, 0, 0, 255)) << "the main camera sees nothing there";
}

// Placeholders drawn straight onto the screen come out as they do through the renderer into a
// camera's texture: the same scene twice, once on the left half and once (copied in from the
// texture) on the right, untinted and tinted, overlapping, sized and see-through. Places and
// sizes are whole fractions, so both cameras see exactly the same pixel corners.
TEST_F(SdlBackendTest, PlaceholdersOnTheScreenMatchTheSameDrawnThroughATexture) {
    auto target = std::make_shared<RenderTexture>(100, 200);
    GameObject* eye = GameObject::Create("TextureCamera");
    eye->transform()->SetPosition({99.5f, 0, -10});  // sees x 99..100 as the main camera sees -1..0
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographicSize(1);
    camera->SetTargetTexture(target);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::black);
    const char* looks[] = {"GrassTile", "SoilPlot", "CarrotCrop", "RipeCarrotCrop", "OakTree",
                           "DecoBox",   "BtnPlay",  "ShopPanel",  "Icon_Coin",      "Cloud"};
    for (float shift : {0.0f, 100.0f}) {
        for (int i = 0; i < 24; ++i) {
            GameObject* go = GameObject::Create(looks[i % 10]);
            auto* sprite = go->AddComponent<SpriteRenderer>();
            sprite->SetSprite(Sprite::Placeholder(looks[i % 10]));
            const float x = -0.875f + static_cast<float>(i % 12) / 16,
                        y = -0.8125f + static_cast<float>(i) / 16;
            go->transform()->SetPosition({shift + x, y, y});
            go->transform()->SetLocalScale({0.25f + static_cast<float>(i % 5) / 32, 0.25f, 1});
            if (i % 5 == 1) sprite->SetColor(Color(0.8f, 1, 0.6f, 1));
            if (i % 6 == 2) sprite->SetColor(Color(1, 1, 1, 0.5f));
        }
    }
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* go = GameObject::Create("Copy", canvas->transform());
    auto* rt = ui::RectTransform::Ensure(go);
    rt->SetAnchorMin({0.5f, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    go->AddComponent<ui::RawImage>()->SetTexture(target);
    Step();
    int lit = 0, differ = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 100; ++x) {
            const Color32 direct = backend->PixelAt(x, y), through = backend->PixelAt(x + 100, y);
            lit += direct != Color32(0, 0, 0, 255);
            differ += direct != through;
        }
    }
    EXPECT_GT(lit, 4000) << "the scene is drawn";
    EXPECT_EQ(differ, 0);
}

// Labels with tags on the black screen: what ink each tag leaves.
TEST_F(SdlBackendTest, RichTextTagsDrawTheirColourWeightAndSize) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* go = GameObject::Create("Label", canvas->transform());
    auto* rt = ui::RectTransform::Ensure(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    auto* label = go->AddComponent<ui::Text>();
    label->SetFontSize(20);
    label->SetColor(Color::white);
    struct Ink {
        int red = 0, white = 0, top = 200, bottom = -1, right = -1;
        float slant = 0;  // how far right the upper half's ink sits from the lower half's
    };
    auto draw = [&](const std::string& text) {
        label->SetText(text);
        Step();
        Ink ink;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const Color32 p = backend->PixelAt(x, y);
                if (p.r > 128 && p.g < 60 && p.b < 60) ++ink.red;
                if (p.r > 128 && p.g > 128 && p.b > 128) ++ink.white;
                if (p.r > 128)
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y),
                    ink.right = std::max(ink.right, x);
            }
        float upper = 0, lower = 0;
        int nUpper = 0, nLower = 0;
        const int middle = (ink.top + ink.bottom) / 2;
        for (int y = ink.top; y <= ink.bottom; ++y)
            for (int x = 0; x < 200; ++x)
                if (backend->PixelAt(x, y).r > 128)
                    (y < middle ? (upper += x, ++nUpper) : (lower += x, ++nLower));
        if (nUpper > 0 && nLower > 0) ink.slant = upper / nUpper - lower / nLower;
        return ink;
    };
    const Ink plain = draw("Hello");
    ASSERT_GT(plain.white, 20);
    const Ink coloured = draw("<color=#FF0000>Hello</color>");
    EXPECT_GT(coloured.red, 20);
    EXPECT_EQ(coloured.white, 0) << "the tag colours its run and is not drawn as text";
    EXPECT_EQ(coloured.right, plain.right) << "the same width as the word alone";
    const Ink mixed = draw("<color=red>Hel</color>lo");
    EXPECT_GT(mixed.red, 5);
    EXPECT_GT(mixed.white, 5) << "after the closing tag the label's own colour";
    const Ink bold = draw("<b>Hello</b>");
    EXPECT_GT(bold.white, plain.white) << "bold strokes are heavier";
    EXPECT_GT(bold.right, plain.right) << "and wider";
    const Ink italic = draw("<i>Hello</i>");
    EXPECT_GT(italic.white, 20);
    EXPECT_GT(italic.slant, plain.slant + 0.5f) << "the slanted face leans right";
    const Ink big = draw("<size=40>Hello</size>");
    EXPECT_GT(big.bottom - big.top, (plain.bottom - plain.top) * 3 / 2) << "twice the size";
    const Ink unknown = draw("<wave>Hello");
    EXPECT_GT(unknown.right, plain.right) << "an unknown tag is text";
}

// The touch overlay's cross: each pair of points one segment, `thickness` layout units wide,
// placed by its rectangle's transform (here a canvas scaled to half size: 1 unit = 0.5 pixel).
TEST_F(SdlBackendTest, LineGraphicsDrawTheirSegmentsInTheirColour) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>()->SetScaleFactor(0.5f);
    GameObject* go = GameObject::Create("Line", canvas->transform());
    auto* line = go->AddComponent<ui::LineGraphic>();
    line->SetColor(Color(1, 0, 0, 1));
    line->SetThickness(8);  // 4 pixels
    // Across the whole canvas at 60 units (30 pixels) above its middle, and down at 100 units
    // (50 pixels) left of it, drawn the way the overlay gives them: right to left, top to bottom.
    line->SetPoints({{200, 60}, {-200, 60}, {-100, 200}, {-100, -200}, {0, 0}});
    Step();
    const Color32 red(255, 0, 0, 255), black(0, 0, 0, 255);
    for (int x : {2, 100, 197}) EXPECT_EQ(backend->PixelAt(x, 70), red) << "on the level line at x " << x;
    for (int y : {2, 100, 197}) EXPECT_EQ(backend->PixelAt(50, y), red) << "on the upright line at y " << y;
    EXPECT_EQ(backend->PixelAt(100, 66), black) << "a line is as thick as asked, no more";
    EXPECT_EQ(backend->PixelAt(100, 75), black);
    EXPECT_EQ(backend->PixelAt(150, 150), black) << "off the lines";
    EXPECT_EQ(backend->PixelAt(100, 100), black) << "its rectangle is not drawn, nor the odd last point";
    line->SetEnabled(false);
    Step();
    EXPECT_EQ(backend->PixelAt(100, 70), black) << "a disabled line is gone";
}

// A window shrunk to nothing while hidden: its picture and label have no area and draw nothing
// (a label in a box of no width would otherwise wrap after every glyph, down the screen).
TEST_F(SdlBackendTest, PiecesWithNoAreaDrawNothing) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* window = GameObject::Create("Window", canvas->transform());
    ui::RectTransform::Ensure(window)->SetSizeDelta({180, 180});
    window->AddComponent<ui::Image>();
    GameObject* message = GameObject::Create("Message", window->transform());
    ui::RectTransform::Ensure(message)->SetSizeDelta({160, 160});
    auto* label = message->AddComponent<ui::Text>();
    label->SetText("Your data has been deleted.");
    label->SetFontSize(20);
    label->SetColor(Color(1, 0, 0, 1));
    auto lit = [&] {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) n += backend->PixelAt(x, y) != Color32(0, 0, 0, 255);
        return n;
    };
    Step();
    ASSERT_GT(lit(), 1000) << "shown, the window is drawn";
    for (Vector3 scale : {Vector3(0, 0, 0), Vector3(0, 1, 1), Vector3(1, 0, 1)}) {
        window->transform()->SetLocalScale(scale);
        Step();
        EXPECT_EQ(lit(), 0) << "at scale " << scale.x << "," << scale.y;
    }
}

// The words on a placeholder in the world are what the game calls the thing; without an answer
// from the game, none: the name of its look is an id, not something for a player to read.
TEST_F(SdlBackendTest, APlaceholderShowsTheWordsTheGameGivesItAndNoneOtherwise) {
    auto* bench = GameObject::Create("Bench")->AddComponent<SpriteRenderer>();
    bench->SetSprite(Sprite::Load("Decorations/bench/front"));
    bench->transform()->SetLocalScale({1.6f, 1.6f, 1});
    // The labels' ink: darker than any part of a placeholder's shape.
    auto ink = [&] {
        int n = 0;
        for (int y = 30; y < 170; ++y)
            for (int x = 30; x < 170; ++x) {
                const Color32 p = backend->PixelAt(x, y);
                n += p.r < 45 && p.g < 45 && p.b < 45;
            }
        return n;
    };
    Step();
    EXPECT_EQ(ink(), 0) << "no words of its own";
    std::string asked;
    Sprite::SetPlaceholderCaptions([&](std::string_view look) {
        asked = look;
        return look == "Sprites/Decorations/bench/front" ? std::string("Bench") : std::string();
    });
    Step();
    EXPECT_EQ(asked, "Sprites/Decorations/bench/front") << "asked by the path it was loaded by";
    EXPECT_GT(ink(), 20) << "the game's words";
    bench->SetSprite(Sprite::Load("Decorations/barrel/front"));
    Step();
    EXPECT_EQ(ink(), 0) << "nothing for a look the game does not name";
}

// The game picks each look's shape; a look nobody answers for is a flat square, and a new answer
// shows from the next frame on.
TEST_F(SdlBackendTest, PlaceholdersTakeTheShapeGivenForTheirLook) {
    auto* thing = GameObject::Create("Thing")->AddComponent<SpriteRenderer>();
    thing->SetSprite(Sprite::Placeholder("Thing"));
    const Color32 own(Sprite::PlaceholderColor("Thing"));
    Step();
    EXPECT_EQ(backend->PixelAt(100, 100), own);
    EXPECT_EQ(backend->PixelAt(55, 55), own) << "a square fills its corners";
    PlaceholderShapes::Set([](std::string_view look) {
        return look == "Thing" ? PlaceholderShape::Disc : PlaceholderShape::Square;
    });
    Step();
    EXPECT_NE(backend->PixelAt(100, 100), Color32(0, 0, 0, 255)) << "the disc's middle";
    EXPECT_EQ(backend->PixelAt(55, 55), Color32(0, 0, 0, 255)) << "a disc leaves the corners";
}

}  // namespace
}  // namespace engine
