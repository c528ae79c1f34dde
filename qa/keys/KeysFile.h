/*
 * Gives each identifier a static accessor that reads its value through KeySettings, so callers
 * name a key as a function and a misspelt name fails to compile. The macro also uses the
 * accessor's name as the last part of the settings path, so renaming an accessor changes which
 * setting it reads. The structs share one name and hold no data; the enclosing namespace tells
 * them apart.
 */
#pragma once

#include <string>

#include "qa/keys/KeySettings.h"

// The project's identifiers and service keys. Every value comes from the settings (see
// KeySettings); the shipped settings hold placeholders only.
namespace DuvorOvudoreva {
// ProjectName(), for example, reads the setting keys.DuvorOvudoreva.ProjectName. Code inside this
// namespace that writes plain KeysFile gets this struct, which hides the one at global scope.
struct KeysFile {
    SUNNYACRE_KEY("DuvorOvudoreva", ProjectName)
    SUNNYACRE_KEY("DuvorOvudoreva", DefaultShareText)
    SUNNYACRE_KEY("DuvorOvudoreva", Ironsource_IOSNormal)
    SUNNYACRE_KEY("DuvorOvudoreva", Ironsource_AndroidNormal)
    SUNNYACRE_KEY("DuvorOvudoreva", Ironsource_IOSCoppa)
    SUNNYACRE_KEY("DuvorOvudoreva", Ironsource_AndroidCoppa)
    SUNNYACRE_KEY("DuvorOvudoreva", Admob_IOS)
    SUNNYACRE_KEY("DuvorOvudoreva", Admob_Android)
    SUNNYACRE_KEY("DuvorOvudoreva", Project_ID)
    SUNNYACRE_KEY("DuvorOvudoreva", ShareURL)
    SUNNYACRE_KEY("DuvorOvudoreva", IDGame)
};
}  // namespace DuvorOvudoreva

namespace Firebase {
struct KeysFile {
    SUNNYACRE_KEY("Firebase", FirebaseURL)
};
}  // namespace Firebase

namespace AdjustKeys {
// The text passed to the macro, not the C++ namespace around the struct, decides the settings
// path, so the two have to be kept equal by hand.
struct KeysFile {
    SUNNYACRE_KEY("AdjustKeys", Token_Android)
    SUNNYACRE_KEY("AdjustKeys", Token_IOS)
    SUNNYACRE_KEY("AdjustKeys", ItemPurchase_Android)
    SUNNYACRE_KEY("AdjustKeys", ItemPurchase_IOS)
    SUNNYACRE_KEY("AdjustKeys", AdPlacement_Android)
    SUNNYACRE_KEY("AdjustKeys", AdPlacement_IOS)
    SUNNYACRE_KEY("AdjustKeys", Level_Android)
    SUNNYACRE_KEY("AdjustKeys", Level_IOS)
    SUNNYACRE_KEY("AdjustKeys", IAP_Fail_Android)
    SUNNYACRE_KEY("AdjustKeys", IAP_Fail_IOS)
    SUNNYACRE_KEY("AdjustKeys", IAP_Purchase_Android)
    SUNNYACRE_KEY("AdjustKeys", IAP_Purchase_IOS)
    SUNNYACRE_KEY("AdjustKeys", Offerwall_AD_Android)
    SUNNYACRE_KEY("AdjustKeys", Offerwall_AD_IOS)
    SUNNYACRE_KEY("AdjustKeys", Rewarded_AD_Android)
    SUNNYACRE_KEY("AdjustKeys", Rewarded_AD_IOS)
    SUNNYACRE_KEY("AdjustKeys", FTUE_Android)
    SUNNYACRE_KEY("AdjustKeys", FTUE_IOS)
    SUNNYACRE_KEY("AdjustKeys", Tutorial_Completed_Android)
    SUNNYACRE_KEY("AdjustKeys", Tutorial_Completed_IOS)
    SUNNYACRE_KEY("AdjustKeys", Interstitial_Android)
    SUNNYACRE_KEY("AdjustKeys", Interstitial_IOS)
    SUNNYACRE_KEY("AdjustKeys", Ad_Revenue_Android)
    SUNNYACRE_KEY("AdjustKeys", Ad_Revenue_IOS)
    SUNNYACRE_KEY("AdjustKeys", Free_Subscription_Android)
    SUNNYACRE_KEY("AdjustKeys", Subscription_Purchase_Android)
    SUNNYACRE_KEY("AdjustKeys", Free_Subscription_IOS)
    SUNNYACRE_KEY("AdjustKeys", Subscription_Purchase_IOS)
};
}  // namespace AdjustKeys

// Code inside a namespace with its own KeysFile has to write ::KeysFile to reach this one.
struct KeysFile {
    SUNNYACRE_KEY("", RateURL_IOS)
    SUNNYACRE_KEY("", RateURL_Android)
    SUNNYACRE_KEY("", RateURL_IOS_China)
};
