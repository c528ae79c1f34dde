/*
 * Checks what the drawing stage sends to the headless backend, which records passes and commands
 * instead of needing a window. Tests build objects through the fixture, run a frame with Step() or
 * Drawn(), then compare the recorded names, quads and colours with those expected. The first tests
 * cover sorting, culling and the contents of a command. The later ones change objects between
 * frames, so they also catch a stale copy of a renderer left over from the frame before.
 */
#include "engine/render/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Gives each test a main camera at z -10 looking at the origin, so a sprite at z has distance z +
// 10 and a larger z is drawn earlier among equal layers and orders.
class DrawOrderTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
    }

    // Uses one name for both the object and its placeholder picture; the object's name is what
    // Drawn() reports. The position is set in world space after parenting, so it does not depend
    // on where the parent stands.
    SpriteRenderer* Sprite(const std::string& name, Vector3 at, const char* layer = "Default", int order = 0,
                           Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        // This method does not hide the class of the same name here: a name before :: is looked up
        // among types and namespaces only.
        r->SetSprite(Sprite::Placeholder(name));
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }

    // Runs a frame before reading, so each call shows the changes made since the last one. Names
    // come in drawing order, first drawn first.
    std::vector<std::string> Drawn() {
        Step();
        return Graphics::headless()->drawnNames();
    }

    Camera* camera = nullptr;
};

TEST_F(DrawOrderTest, LayerThenOrderThenDistanceFarFirst) {
    SortingLayer::Add("Farm");  // above "UI" in the list, so drawn after it
    Sprite("ui-0", {0, 0, 5}, "UI", 0);
    Sprite("farm-low", {0, 0, 0}, "Farm", -3);
    Sprite("default-near", {0, 0, 1}, "Default", 2);
    Sprite("default-far", {0, 0, 4}, "Default", 2);
    Sprite("default-first", {0, 0, -5}, "Default", 1);
    Sprite("farm-high", {0, 0, 9}, "Farm", 7);
    // The layer outranks the order: farm-low at -3 still follows ui-0. The order outranks
    // distance: default-first, at distance 5, is nearest yet comes first with order 1. Only the
    // two with order 2 are settled by distance, 14 before 11.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"default-first", "default-far", "default-near", "ui-0",
                                                 "farm-low", "farm-high"}));
}

TEST_F(DrawOrderTest, EqualKeysKeepTheOrderTheyWereEnabledIn) {
    Sprite("a", {0, 0, 0});
    Sprite("b", {0, 0, 0});
    auto* c = Sprite("c", {0, 0, 0});
    // Toggling puts c at the end of the enabling order, where it already was, so the result must
    // not change.
    c->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DrawOrderTest, ASortingGroupDrawsItsRenderersTogether) {
    GameObject* tree = GameObject::Create("Tree");
    auto* group = tree->AddComponent<SortingGroup>();
    // The group's 5 stands for both children against outsiders, putting them after bush (3) and
    // before rock (6). Their own orders, 0 and 1, only sort them inside the group.
    group->SetSortingOrder(5);
    Sprite("trunk", {0, 0, 0}, "Default", 0, tree->transform());
    Sprite("leaves", {0, 0, 0}, "Default", 1, tree->transform());
    Sprite("bush", {0, 0, 0}, "Default", 3);  // between the group's members by its own order
    Sprite("rock", {0, 0, 0}, "Default", 6);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"bush", "trunk", "leaves", "rock"}));
}

TEST_F(DrawOrderTest, OnlyWhatTheCameraSeesIsDrawn) {
    Sprite("seen", {0, 0, 0});
    // The view is only 2.8125 units wide to either side of the centre, so x = 100 is far outside
    // it.
    Sprite("off-screen", {100, 0, 0});
    auto* hidden = Sprite("other-layer", {0, 0, 0});
    hidden->gameObject()->SetLayer(5);
    // Clears bit 5 alone, leaving the camera to draw the other layers.
    camera->SetCullingMask(~(1 << 5));
    Sprite("disabled", {0, 0, 0})->SetEnabled(false);
    Sprite("inactive", {0, 0, 0})->gameObject()->SetActive(false);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"seen"}));
    // isVisible() answers for the frame just drawn, so it is read only after Drawn().
    EXPECT_TRUE(GameObject::Find("seen")->GetComponent<SpriteRenderer>()->isVisible());
    EXPECT_FALSE(GameObject::Find("off-screen")->GetComponent<SpriteRenderer>()->isVisible());
}

TEST_F(DrawOrderTest, CanvasesDrawAfterTheWorldBySortingOrder) {
    // Even a high order on a late layer stays below the canvases, including the one with order -1:
    // world and canvases are separate passes and are not sorted together.
    Sprite("ground", {0, 0, 0}, "UI", 999);
    auto canvasWith = [](const char* name, int order) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<ui::Canvas>()->SetSortingOrder(order);
        // The image is what gets drawn, so its name, not the canvas's, appears in the list.
        GameObject::Create(std::string(name) + "-image", go->transform())->AddComponent<ui::Image>();
    };
    canvasWith("hud", 5);
    canvasWith("popup", 20);
    canvasWith("background", -1);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ground", "background-image", "hud-image", "popup-image"}));
    const auto& passes = Graphics::headless()->passes();
    // One camera pass and one for each of the three canvases, in drawing order, so index 3 is the
    // canvas with the highest order.
    ASSERT_EQ(passes.size(), 4u);
    EXPECT_EQ(passes[0].pass.kind, PassKind::Camera);
    EXPECT_EQ(passes[3].pass.name, "popup");
}

TEST_F(DrawOrderTest, CommandsCarryTheQuadOnScreenAndTheTint) {
    auto* r = Sprite("quad", {1, 2, 0});
    r->SetColor({1, 0, 0, 0.5f});
    r->SetFlipX(true);
    Step();
    const DrawCommand* c = Graphics::headless()->Find("quad");
    ASSERT_NE(c, nullptr);
    // Orthographic size 5 on 1080 x 1920: 192 pixels per unit; the 1 x 1 placeholder centred at (1, 2).
    EXPECT_NEAR(c->quad[0].x, 540 + 0.5f * 192, 0.01f);
    // Corner 0 is the lower left, (636, 1248) in pixels, and corner 2 the one opposite, (828,
    // 1440). Flipping does not swap them; it travels as a flag.
    EXPECT_NEAR(c->quad[0].y, 960 + 1.5f * 192, 0.01f);
    EXPECT_NEAR(c->quad[2].x, 540 + 1.5f * 192, 0.01f);
    EXPECT_NEAR(c->quad[2].y, 960 + 2.5f * 192, 0.01f);
    EXPECT_EQ(c->color, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(c->flipX);
    // Distance is measured along the view axis, 0 - (-10), so the sprite's offset to (1, 2) adds
    // nothing.
    EXPECT_NEAR(c->distance, 10.0f, 1e-4f);
}

// The frame draws from a copy of each renderer kept by the drawing stage: every change made after
// a frame must show in the next one.
TEST_F(DrawOrderTest, MovingAnObjectOrOneAboveItMovesItsSprite) {
    GameObject* cart = GameObject::Create("Cart");
    Sprite("wheel", {0, 0, 0}, "Default", 0, cart->transform());
    auto* near = Sprite("near", {0, 0, 0});
    auto* far = Sprite("far", {0, 0, 0});
    auto* crate = Sprite("crate", {0, 0, 0});
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"wheel", "near", "far", "crate"}));

    // Only the parent moves; the wheel must follow though its own transform is not touched.
    cart->transform()->SetPosition({1, 2, 0});
    far->transform()->SetPosition({0, 0, 5});           // farther from the camera: drawn first
    crate->transform()->SetLocalPosition({100, 0, 0});  // out of view
    // far is now at distance 15 and goes first; wheel and near still tie at 10 and keep their
    // enabling order.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"far", "wheel", "near"}));
    const DrawCommand* wheel = Graphics::headless()->Find("wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_NEAR(wheel->quad[0].x, 540 + 0.5f * 192, 0.01f);
    EXPECT_NEAR(wheel->quad[0].y, 960 + 1.5f * 192, 0.01f);

    cart->transform()->SetLocalScale({2, 2, 1});
    // With false the crate keeps its local scale of 1, so the cart's scale of 2 makes it 2 units
    // wide: x from 0 to 2 and y from 1 to 3 around the cart at (1, 2).
    crate->transform()->SetParent(cart->transform(), false);
    crate->transform()->SetLocalPosition({0, 0, 0});  // back at the cart's place, scaled with it
    near->transform()->SetPosition({0, 0, 20});
    // Distances are now 30 for near and 15 for far, while wheel and crate tie at 10.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"near", "far", "wheel", "crate"}));
    const DrawCommand* moved = Graphics::headless()->Find("crate");
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->quad[0].x, 540 + 0.0f * 192, 0.01f);
    EXPECT_NEAR(moved->quad[2].x, 540 + 2.0f * 192, 0.01f);
    EXPECT_NEAR(moved->quad[2].y, 960 + 3.0f * 192, 0.01f);
}

TEST_F(DrawOrderTest, ARendererChangedAfterAFrameDrawsItsNewLook) {
    auto* a = Sprite("a", {0, 0, 0}, "Default", 0);
    auto* b = Sprite("b", {0, 0, 0}, "Default", 1);
    auto* c = Sprite("c", {0, 0, 0}, "Default", 2);
    auto* d = Sprite("d", {0, 0, 0}, "Default", 3);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "b", "c", "d"}));

    // Held here so that the raw pointer in the command can be compared with it after the frame.
    auto other = Sprite::Placeholder("Other");
    a->SetSprite(other);
    a->SetColor({0, 1, 0, 1});
    a->SetFlipY(true);
    a->SetSortingOrder(9);
    b->SetSortingLayerName("UI");
    // A renderer without a sprite is skipped, so d drops out of the list while it stays enabled.
    d->SetSprite(nullptr);
    // c keeps order 2, a follows with 9, and b comes last because its layer now outranks both.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"c", "a", "b"}));
    const DrawCommand* drawn = Graphics::headless()->Find("a");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->sprite, other.get());
    EXPECT_EQ(drawn->color, Color(0, 1, 0, 1));
    EXPECT_TRUE(drawn->flipY);
    EXPECT_EQ(drawn->sortingOrder, 9);
    EXPECT_EQ(Graphics::headless()->Find("b")->sortingLayerID, SortingLayer::NameToID("UI"));

    // Renames and layer changes, which the renderer does not see.
    c->gameObject()->SetName("c-renamed");
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"c-renamed", "a", "b"}));
    c->gameObject()->SetLayer(5);
    camera->SetCullingMask(~(1 << 5));
    // The mask hides layer 5, and c was moved there after it had already been drawn on its old
    // layer.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(DrawOrderTest, DisablingDestroyingAndReEnablingKeepsEveryOtherSpriteRight) {
    // Each sprite's colour says which it is, so a copy that went to the wrong renderer shows.
    std::vector<SpriteRenderer*> s;
    for (int i = 0; i < 5; ++i) {
        s.push_back(Sprite("s" + std::to_string(i), {0, 0, 0}));
        s.back()->SetColor({i / 10.0f, 0, 0, 1});
    }
    // Writes each command as name=tenths of red. Adding 0.5 before the cast rounds, so a float
    // just under a whole number is not cut down to the one below.
    auto colours = [&] {
        std::vector<std::string> out;
        for (const DrawCommand& c : Graphics::headless()->commands())
            out.push_back(std::string(c.objectName) + "=" +
                          std::to_string(static_cast<int>(c.color.r * 10 + 0.5f)));
        return out;
    };
    Step();
    s[1]->SetEnabled(false);
    GameObject* dying = s[2]->gameObject();
    // Goes at once, in the same gap between frames as the disabling of its neighbour, so two
    // entries leave the middle of the list together. s[2] dangles from here on and must not be
    // used.
    DestroyImmediate(dying);
    Step();
    EXPECT_EQ(colours(), (std::vector<std::string>{"s0=0", "s3=3", "s4=4"}));
    EXPECT_FALSE(s[1]->isVisible());

    s[1]->SetColor({0.9f, 0, 0, 1});  // changed while disabled
    s[1]->SetEnabled(true);           // enabled last: drawn last among equals
    Step();
    // The 9 shows that a colour set while disabled is picked up on enabling, and the others still
    // carry their own.
    EXPECT_EQ(colours(), (std::vector<std::string>{"s0=0", "s3=3", "s4=4", "s1=9"}));
    EXPECT_TRUE(s[1]->isVisible());
}

TEST_F(DrawOrderTest, SortingGroupsAddedChangedOrDisabledLaterRegroupTheirRenderers) {
    GameObject* tree = GameObject::Create("Tree");
    Sprite("trunk", {0, 0, 0}, "Default", 0, tree->transform());
    Sprite("leaves", {0, 0, 0}, "Default", 4, tree->transform());
    Sprite("bush", {0, 0, 0}, "Default", 3);
    // Without a group the children sort by their own orders, 0 and 4, so bush with 3 falls between
    // them.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"trunk", "bush", "leaves"}));

    auto* group = tree->AddComponent<SortingGroup>();
    group->SetSortingOrder(5);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"bush", "trunk", "leaves"}));
    group->SetSortingOrder(0);
    // At group order 0 both children go before bush, leaves too, although its own order of 4 is
    // higher.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"trunk", "leaves", "bush"}));
    group->SetEnabled(false);
    // A disabled group no longer counts, which brings back the first order.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"trunk", "bush", "leaves"}));
}

}  // namespace
}  // namespace engine
