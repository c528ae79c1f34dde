#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/runtime/MonoBehaviour.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace Corvane::CrossPromotion {

// The picture download every cross-promotion view shares. Addresses come from the games list:
// only https ones on the hosts of "makerServer.pictureHosts" are fetched, with a cap, and only
// PNG pictures of at most kMaxSide pixels a side are shown; anything else keeps what is shown.
// The download is a routine of the view and ends (cancelled) with it.
class NimboCrossPicture : public engine::MonoBehaviour {
public:
    static constexpr std::size_t kMaxPictureBytes = 2u * 1024u * 1024u;
    static constexpr int kMaxSide = 2048;

    // With isExternal, downloads `path`; without, loads the picture asset at `path` (none found:
    // no picture). A new call replaces a download still running for the same slot (a view
    // with several pictures numbers them).
    void SetPicture(const std::string& path, bool isExternal) { SetPictureAt(0, path, isExternal); }
    void SetPictureAt(int slot, const std::string& path, bool isExternal);
    // Downloads running.
    int downloadingCount() const;

    // A download's decode runs off the main thread; one that takes longer is refused.
    static constexpr double kMaxDecodeSeconds = 2.0;
    static inline double maxDecodeSeconds = kMaxDecodeSeconds;

    // Decodes PNG bytes into a sprite of the whole picture (pivot at the centre); null, with the
    // reason, when they are not a PNG picture of at most kMaxSide a side. On the calling thread:
    // for pictures of our own (a stored copy), not for downloads.
    static std::shared_ptr<engine::Sprite> DecodePicture(std::span<const uint8_t> bytes, std::string& why);
    // Whether the bytes start as a PNG picture of at most kMaxSide a side, from its header alone.
    static bool CheckPicture(std::span<const uint8_t> bytes, std::string& why);

protected:
    // Called when a download starts, and when it ends with a picture or without one.
    virtual void OnPictureStart(int slot) { (void)slot; }
    virtual void OnPicture(int slot, std::shared_ptr<engine::Sprite> sprite) = 0;
    virtual void OnPictureFailed(int slot, const std::string& why) {
        (void)slot;
        (void)why;
    }

private:
    engine::Routine Download(int slot, std::string url);
    // Logged, then told to the view.
    void Refuse(int slot, const std::string& why);
    static std::shared_ptr<engine::Sprite> SpriteOf(std::shared_ptr<engine::Texture2D> texture);
    std::map<int, engine::RoutineHandle> downloads_;
};

}  // namespace Corvane::CrossPromotion
