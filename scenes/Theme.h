#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"

// The look every scene builder shares: named colours, font sizes and spacing, so a window reads
// the same as the next and text always stands out from what it is drawn on. Sizes are layout
// units of a canvas scaled from the reference resolution.
namespace theme {

// The screen the canvases are laid out for; a canvas scaler fits it to the window.
inline constexpr engine::Vector2 kReferenceResolution{1080, 1920};
// Portrait phones: match the width, so nothing is cut at the sides.
inline constexpr float kMatchWidthOrHeight = 0.0f;

// Surfaces.
inline constexpr engine::Color kPaper{0.98f, 0.95f, 0.85f, 1.0f};      // window panels
inline constexpr engine::Color kPaperDeep{0.93f, 0.86f, 0.7f, 0.95f};  // panels on panels, rows
inline constexpr engine::Color kPaperPale{1.0f, 0.97f, 0.88f, 1.0f};   // the name window's card
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};           // the veil behind a window
inline constexpr engine::Color kButton{0.55f, 0.78f, 0.42f, 1.0f};     // a call to act
inline constexpr engine::Color kButtonQuiet{0.9f, 0.9f, 0.8f, 1.0f};   // back, close, less
inline constexpr engine::Color kPrice{0.98f, 0.86f, 0.45f, 1.0f};      // buttons that spend
inline constexpr engine::Color kTrack{0.45f, 0.32f, 0.2f, 1.0f};       // slider and bar tracks
inline constexpr engine::Color kFill{0.95f, 0.8f, 0.2f, 1.0f};         // slider handles, bar fills
inline constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};         // a tap area drawn as nothing
inline constexpr engine::Color kShort{0.95f, 0.62f, 0.55f, 1.0f};      // what falls short (an order)
inline constexpr engine::Color kEnough{0.3f, 0.7f, 0.3f, 1.0f};        // what is enough (a stock)

// The stores' grounds behind their cards and buttons (neither the colour of a card nor of a button).
inline constexpr engine::Color kSeedStoreGround{0.62f, 0.8f, 0.45f, 1.0f};
inline constexpr engine::Color kFurniStoreGround{0.93f, 0.72f, 0.45f, 1.0f};
// The main store's ground and the icons on it, by the section its tab shows.
inline constexpr engine::Color kSeedsTabGround{0.55f, 0.78f, 0.36f, 1.0f};
inline constexpr engine::Color kSeedsTabGroundDeep{0.42f, 0.66f, 0.28f, 1.0f};
inline constexpr engine::Color kSeedsTabIcon{0.9f, 1.0f, 0.8f, 1.0f};
inline constexpr engine::Color kFurnitureTabGround{0.93f, 0.67f, 0.38f, 1.0f};
inline constexpr engine::Color kFurnitureTabGroundDeep{0.82f, 0.55f, 0.3f, 1.0f};
inline constexpr engine::Color kFurnitureTabIcon{1.0f, 0.92f, 0.8f, 1.0f};
inline constexpr engine::Color kGemsTabGround{0.45f, 0.62f, 0.93f, 1.0f};
inline constexpr engine::Color kGemsTabGroundDeep{0.35f, 0.5f, 0.82f, 1.0f};
inline constexpr engine::Color kGemsTabIcon{0.85f, 0.92f, 1.0f, 1.0f};

// The farm's own things without art of their own yet.
inline constexpr engine::Color kDirt{0.36f, 0.3f, 0.26f, 1.0f};  // the tutorial's dirt, darker than plots

// The start-up screens.
inline constexpr engine::Color kSplashCover{1.0f, 1.0f, 1.0f, 1.0f};  // fades off the splash
inline constexpr engine::Color kStudioLogo{0.2f, 0.3f, 0.6f, 1.0f};   // the studio's plate
inline constexpr engine::Color kSunrise{0.98f, 0.86f, 0.45f, 1.0f};   // the game's title screens
inline constexpr engine::Color kMeadow{0.55f, 0.78f, 0.42f, 1.0f};    // the loading screen
inline constexpr engine::Color kCurtain{0.0f, 0.0f, 0.0f, 0.0f};      // between scenes; fades in black

// The heads-up counters: dark plates, each number in its currency's colour (the payout pieces
// that fly to a counter take its colour too).
inline constexpr engine::Color kCounterPlate{0.08f, 0.1f, 0.12f, 0.85f};
inline constexpr engine::Color kCoinInk{1.0f, 0.85f, 0.1f, 1.0f};
inline constexpr engine::Color kGemInk{0.55f, 0.9f, 1.0f, 1.0f};
inline constexpr engine::Color kTicketInk{1.0f, 0.6f, 0.8f, 1.0f};
inline constexpr engine::Color kStorageCrate{0.6f, 0.4f, 0.25f, 1.0f};

// The level badge under the counters: a green plate, its experience bar apart from the coins' yellow.
inline constexpr engine::Color kBadgePlate{0.2f, 0.45f, 0.25f, 0.85f};
inline constexpr engine::Color kExperienceFill{0.55f, 0.85f, 0.35f, 1.0f};

// The level-up window's cards, by what they give: a ground, a lighter ground, and a line.
inline constexpr engine::Color kCoinCard{1.0f, 0.85f, 0.3f, 1.0f};
inline constexpr engine::Color kCoinCardLight{1.0f, 0.95f, 0.6f, 1.0f};
inline constexpr engine::Color kCoinCardLine{0.8f, 0.6f, 0.1f, 1.0f};
inline constexpr engine::Color kCropCard{0.45f, 0.75f, 0.3f, 1.0f};
inline constexpr engine::Color kCropCardLight{0.7f, 0.9f, 0.5f, 1.0f};
inline constexpr engine::Color kCropCardLine{0.25f, 0.5f, 0.15f, 1.0f};
inline constexpr engine::Color kFurniCard{0.6f, 0.45f, 0.8f, 1.0f};
inline constexpr engine::Color kFurniCardLight{0.8f, 0.7f, 0.95f, 1.0f};
inline constexpr engine::Color kFurniCardLine{0.4f, 0.25f, 0.6f, 1.0f};

// Text: ink on paper and on buttons, light on the dim veil and dark bars.
inline constexpr engine::Color kInk{0.1f, 0.1f, 0.1f, 1.0f};
inline constexpr engine::Color kInkSoft{0.35f, 0.3f, 0.25f, 1.0f};
inline constexpr engine::Color kInkLight{1.0f, 0.97f, 0.88f, 1.0f};
inline constexpr engine::Color kWarning{0.85f, 0.25f, 0.2f, 1.0f};

// Font sizes.
inline constexpr float kTitleSize = 60.0f;
inline constexpr float kBodySize = 44.0f;
inline constexpr float kCaptionSize = 40.0f;
inline constexpr float kSmallSize = 32.0f;

// Words and buttons on canvases in the world, over farm objects: a unit there is a hundredth of
// a world unit, so at the phone's view of the farm these read at 14 pixels or more.
inline constexpr float kFarmTextSize = 30.0f;
inline constexpr engine::Vector2 kFarmButtonSize{110, 50};

// Spacing and sizes.
inline constexpr float kMargin = 40.0f;   // from a window's edge
inline constexpr float kSpacing = 24.0f;  // between pieces of a row or column
inline constexpr engine::Vector2 kButtonSize{320, 120};
inline constexpr engine::Vector2 kSmallButtonSize{120, 120};
inline constexpr engine::Vector2 kTabSize{240, 120};  // one of a window's row of three tabs

// The tutorial's guidance: the veil round what a step asks for (its overlay fades the alpha in
// and out) and the marker that shows a drag from the piece to where it goes.
inline constexpr engine::Color kVeil{0.0f, 0.0f, 0.0f, 0.8f};
inline constexpr engine::Color kGuideHand{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Vector2 kGuideHandSize{200, 200};

}  // namespace theme
