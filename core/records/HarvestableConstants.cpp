/*
 * Maps a harvest type to a string literal, so the returned pointer stays valid and is never freed.
 */
#include "core/records/HarvestableConstants.h"

const char* HarvestableConstants::Name(HarvestType type) {
    switch (type) {
        case HarvestType::Crop:
            return "Crop";
        case HarvestType::Tree:
            return "Tree";
        case HarvestType::Flower:
            return "Flower";
    }
    return "";
}
