/*
 * Drives the screenshot-and-share flow from a request on ShareManager to the PNG handed to the
 * share sheet, with a painted fake screen as the source. The fixture builds the scene, a test
 * starts a share, frames are run until the sheet opens, and the file at the sheet's path is
 * decoded and checked. State set during a capture (hidden pieces, swapped cameras, live captures)
 * is checked as well. The rounding of an area's size is tested without a scene, and the stored
 * share switch without a capture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/BackgroundPngEncoder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/ScreenCapture.h"
#include "engine/services/ShareSheet.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "qa/keys/KeysFile.h"
#include "services/sharing/FlashEffect.h"
#include "services/sharing/ScreenTaker.h"
#include "services/sharing/ShareManager.h"
#include "services/sharing/SocialShareState.h"
#include "services/sharing/VKSTakeScreenshotAndShare.h"

namespace {

using engine::services::ScreenCapture;
using engine::services::ShareSheet;

// Every pixel tells where it is, so a wrong offset or a flipped row shows.
engine::Color32 At(int x, int y) {
    // Red and green hold the low bytes of x and y, and blue holds the high parts, so no two pixels
    // of the 540x960 screen share a colour. For example (300, 700) gives red 44, green 188 and
    // blue 1 * 16 + 2 = 18.
    return engine::Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                           static_cast<uint8_t>((x >> 8) * 16 + (y >> 8)), 255);
}

class ScreenshotShareTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(540, 960);
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) ScreenCapture::Paint(x, y, At(x, y));
        engine::GameObject* go = engine::GameObject::Create("Share");
        // The object stays inactive until both references below are assigned, so the components
        // first become active with their fields already filled.
        go->SetActive(false);
        go->AddComponent<ScreenTaker>();
        share = go->AddComponent<ShareManager>();
        vks = engine::GameObject::Create("FullScreen", go->transform())
                  ->AddComponent<VKSTakeScreenshotAndShare>();
        // One component serves both the full-screen and the area request, so tests configure
        // either kind through vks.
        share->mainScreenshot = vks;
        share->rectTransform = vks;
        go->SetActive(true);
        engine::GameObject* flash = engine::GameObject::Create("Flash");
        flash->AddComponent<engine::ui::RectTransform>();
        auto* image = flash->AddComponent<engine::ui::Image>();
        image->SetEnabled(false);
        flash->AddComponent<FlashEffect>()->spriteIMG = image;
        RunFrames(1);
    }

    // Runs frames until the share sheet has been opened `count` times in all (two seconds at
    // most). The picture is encoded off the frame: each frame starts once the pictures asked for
    // so far are done, so the frame a picture reaches the sheet never depends on the machine.
    void UntilShared(size_t count) {
        // The count is a running total since the test began, not a number of new shares, so a
        // second share in the same test must wait for 2.
        for (int frame = 0; frame < 120 && ShareSheet::opened().size() < count; ++frame) NextFrame();
        ASSERT_GE(ShareSheet::opened().size(), count);
    }
    void NextFrame() {
        engine::BackgroundPngEncoder::WaitAll();
        RunFrames(1);
    }

    // Decodes the file from the latest opening of the sheet, so it must be called after a share
    // has arrived. It returns null when the sheet got no path, which is why callers assert on the
    // result before reading the size.
    static std::shared_ptr<engine::Texture2D> SharedPicture() {
        const auto& opened = ShareSheet::opened().back();
        EXPECT_EQ(opened.request.files.size(), 1u);
        EXPECT_EQ(opened.paths.size(), 1u);
        if (opened.paths.empty()) return nullptr;
        EXPECT_TRUE(opened.paths[0].ends_with("Image.png"));
        const std::string bytes = *engine::Files::ReadAllText(opened.paths[0]);
        return engine::Texture2D::DecodePng(
            "shared", opened.paths[0],
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }

    ShareManager* share = nullptr;
    VKSTakeScreenshotAndShare* vks = nullptr;
};

TEST_F(ScreenshotShareTest, AnAreaIsSharedAsExactlyItsPixels) {
    engine::GameObject* area = engine::GameObject::Create("Area");
    auto* rect = engine::ui::RectTransform::Ensure(area);
    rect->SetSizeDelta({300, 300});
    // The rect is centred on its position: 250 - 150 = 100 and 350 - 150 = 200, so it covers x
    // from 100 to 400 and y from 200 to 500. Those lower corners are the offsets used in the
    // comparison below.
    area->transform()->SetPosition({250, 350, 0});
    vks->screeenShotArea = rect;
    share->TakeRectTransformScreenshoot();
    UntilShared(1);
    auto picture = SharedPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width(), 300);
    ASSERT_EQ(picture->height(), 300);
    const auto& pixels = picture->pixels();
    // Mismatches are counted and checked once, so a shifted picture gives one failure instead of
    // up to 90,000.
    int wrong = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const engine::Color32 got = pixels[static_cast<size_t>(y) * 300 + x];
            const engine::Color32 want = At(100 + x, 200 + y);
            if (got.r != want.r || got.g != want.g || got.b != want.b) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(ScreenTakerArea, SizesRoundToTheNearestWithHalvesToEven) {
    struct Case {
        engine::Vector2 min, max;
        int width, height;
    };
    // The size is rounded, not the corners. In the last case the width is 20.75 - 10.25 = 10.5,
    // which goes to the even 10, while rounding the corners first would give 21 - 10 = 11.
    // Likewise 300.5 goes down to 300 and 301.5 goes up to 302.
    const std::vector<Case> cases = {
        {{100, 200}, {400, 500}, 300, 300},
        {{0, 0}, {300.5f, 10.5f}, 300, 10},
        {{0, 0}, {301.5f, 11.5f}, 302, 12},
        {{10.25f, 0}, {20.75f, 3.4f}, 10, 3},
    };
    for (const auto& c : cases) {
        const engine::RectInt area = ScreenTaker::PixelArea(c.min, c.max);
        EXPECT_EQ(area.width, c.width) << c.max.x;
        EXPECT_EQ(area.height, c.height) << c.max.y;
    }
}

TEST_F(ScreenshotShareTest, PiecesAreHiddenForThePictureAndBackBeforeTheSheet) {
    engine::GameObject* hud = engine::GameObject::Create("Hud");
    engine::GameObject* watermark = engine::GameObject::Create("Watermark");
    watermark->SetActive(false);
    auto* group = engine::GameObject::Create("Panel")->AddComponent<engine::ui::CanvasGroup>();
    auto* atEnd = engine::GameObject::Create("AtEnd")->AddComponent<engine::ui::CanvasGroup>();
    // Empty references are mixed in, before the real entry here and after it in goToShow, so the
    // capture has to skip them and still handle the others.
    vks->goToHide = {engine::Ref<engine::GameObject>(), hud};
    vks->goToShow = {watermark, engine::Ref<engine::GameObject>()};
    vks->canvasToHide = {engine::Ref<engine::ui::CanvasGroup>(), group};
    vks->toDisableAtEnd = atEnd;

    share->TakeFullScreenshoot();
    // No frame has run yet, so hiding and showing must happen inside the call itself, ahead of the
    // capture.
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(watermark->activeSelf());
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable());
    while (ShareSheet::opened().empty()) {
        NextFrame();
        ASSERT_LT(engine::Time::frameCount(), 200);
    }
    // The sheet has just opened and no further frame has run, so everything must already be back
    // as it was.
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(watermark->activeSelf());
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->interactable());
    ExpectLog("FLASHING SOUND");

    const std::string text = ShareSheet::opened().back().request.text;
    EXPECT_TRUE(text.ends_with(" " + DuvorOvudoreva::KeysFile::DefaultShareText())) << text;
    auto picture = SharedPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
    // The sheet's answer hides the group the share named.
    EXPECT_EQ(atEnd->alpha(), 1.0f);
    RunFrames(2);
    EXPECT_EQ(atEnd->alpha(), 0.0f);
}

TEST_F(ScreenshotShareTest, TheSecondCameraPictureRestoresTheCameras) {
    engine::GameObject* mainObject = engine::GameObject::Create("Main Camera");
    mainObject->SetTag("MainCamera");
    auto* main = mainObject->AddComponent<engine::Camera>();
    engine::GameObject* secondObject = engine::GameObject::Create("ShareCamera");
    auto* second = secondObject->AddComponent<engine::Camera>();
    second->SetEnabled(false);
    // Half of the 540x960 screen in both directions gives the 270x480 picture expected at the end.
    second->SetRect({0, 0, 0.5f, 0.5f});
    auto* secondVks = engine::GameObject::Create("Second")->AddComponent<VKSTakeScreenshotAndShare>();
    secondVks->screenshotCamera = second;
    share->secondCameraVKS = secondVks;
    share->secondCamera = second;
    // This frame lets the component find the camera tagged MainCamera by itself, since the test
    // never assigns mainCamera.
    RunFrames(1);
    ASSERT_EQ(secondVks->mainCamera.get(), main);

    share->TakeSecondCameraScreenshoot();
    // The cameras are swapped and the render target attached within the call, before a frame runs.
    // All three changes must be undone by the time the sheet opens.
    EXPECT_TRUE(second->enabled());
    EXPECT_FALSE(main->enabled());
    EXPECT_NE(second->targetTexture(), nullptr);
    UntilShared(1);
    EXPECT_FALSE(second->enabled());
    EXPECT_TRUE(main->enabled());
    EXPECT_EQ(second->targetTexture(), nullptr);
    // Kept from the scene as it was made: the size follows the camera's pixel height.
    EXPECT_EQ(second->orthographicSize(), 480.0f);
    auto picture = SharedPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 270);
    EXPECT_EQ(picture->height(), 480);
}

TEST_F(ScreenshotShareTest, NoCaptureOutlivesItsShare) {
    for (int i = 1; i <= 20; ++i) {
        share->TakeFullScreenshoot();
        // The loop index doubles as the running total that UntilShared expects, so a share is
        // finished before the next one starts.
        UntilShared(static_cast<size_t>(i));
    }
    // The extra frames let work that follows the opening of the sheet finish before the captures
    // are counted.
    RunFrames(2);
    EXPECT_EQ(ScreenCapture::liveCaptures(), 0);
}

TEST_F(ScreenshotShareTest, ShareSwitchStoresZeroOnFirstRead) {
    EXPECT_FALSE(SocialShareState::socialShareEnabled());
    // The fallback of 7 would come back if the key were absent, so getting 0 shows that the read
    // above left a stored value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SocialShareState::SOCIAL_SHARE_ENABLED_KEY, 7), 0);
    SocialShareState::socialShareEnabled(true);
    EXPECT_TRUE(SocialShareState::socialShareEnabled());
}

}  // namespace
