#pragma once

#include "engine/base/JsonUtility.h"
#include "engine/storage/TextAsset.h"
#include "presentation/localisation/AssetLink.h"
#include "presentation/localisation/GoogleDriveDownloadFormat.h"

// One imported text file of the tooling: its texts, its parameters and how it is separated.
namespace Lexicana {

class LocalizationAsset {
public:
    AssetLink<engine::TextAsset> textAsset;
    AssetLink<engine::TextAsset> paramsAsset;
    GoogleDriveDownloadFormat format = GoogleDriveDownloadFormat::CSV;

    const AssetLink<engine::TextAsset>& TextAsset() const { return textAsset; }
    const AssetLink<engine::TextAsset>& ParamsAsset() const { return paramsAsset; }
    GoogleDriveDownloadFormat Format() const { return format; }
};
ENGINE_RECORD(LocalizationAsset, textAsset, paramsAsset, format)

}  // namespace Lexicana
