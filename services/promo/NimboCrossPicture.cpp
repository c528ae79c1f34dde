#include "services/promo/NimboCrossPicture.h"

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Time.h"
#include "services/promo/MakerServer.h"

namespace Corvane::CrossPromotion {

namespace {

// Cancels the transfer when the routine is stopped before it finished.
struct CancelOnExit {
    std::shared_ptr<engine::net::HttpRequest> request;
    ~CancelOnExit() {
        if (request && !request->isDone()) request->Cancel();
    }
};

// One picture is decoded per frame across all views, so a list arriving at once (a row of
// icons, the strip) spreads its decoding over frames instead of stalling one.
int& LastDecodeFrame() {
    static int frame = -1;
    return frame;
}
const engine::AutoReset kReset{"Corvane::CrossPromotion::NimboCrossPicture", [] { LastDecodeFrame() = -1; }};

bool TakeDecodeTurn() {
    if (LastDecodeFrame() == engine::Time::frameCount()) return false;
    LastDecodeFrame() = engine::Time::frameCount();
    return true;
}

uint32_t BigEndian32(std::span<const uint8_t> bytes, std::size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

}  // namespace

std::shared_ptr<engine::Sprite> NimboCrossPicture::DecodePicture(std::span<const uint8_t> bytes,
                                                                 std::string& why) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        why = "not a PNG picture";
        return nullptr;
    }
    // The header's size first, so a huge picture is never decoded.
    const uint32_t width = BigEndian32(bytes, 16);
    const uint32_t height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        why = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels, more than " + std::to_string(kMaxSide) + " a side";
        return nullptr;
    }
    try {
        auto texture = engine::Texture2D::DecodePng("CrossPromo", "", bytes);
        return engine::Sprite::Create(
            texture,
            engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
            {0.5f, 0.5f});
    } catch (const std::exception& e) {
        why = e.what();
        return nullptr;
    }
}

void NimboCrossPicture::SetPictureAt(int slot, const std::string& path, bool isExternal) {
    if (!isExternal) {
        auto sprite = engine::Sprite::Load(path);
        if (sprite && !sprite->texture()->isPlaceholder()) OnPicture(slot, std::move(sprite));
        return;
    }
    auto running = downloads_.find(slot);
    if (running != downloads_.end() && running->second.IsRunning()) StopRoutine(running->second);
    // An inactive view runs no routine; it downloads again when it is shown and refreshed.
    if (!gameObject()->activeInHierarchy()) return;
    downloads_[slot] = StartRoutine(Download(slot, path));
}

int NimboCrossPicture::downloadingCount() const {
    int count = 0;
    for (const auto& [slot, handle] : downloads_) count += handle.IsRunning() ? 1 : 0;
    return count;
}

engine::Routine NimboCrossPicture::Download(int slot, std::string url) {
    OnPictureStart(slot);
    if (!MakerServer::IsPictureUrlAllowed(url)) {
        engine::Debug::LogWarning(
            "A picture address of the games list is not on an allowed https host; "
            "it is not fetched");
        OnPictureFailed(slot, "the picture address is not allowed");
        co_return;
    }
    engine::net::HttpRequestOptions options;
    options.maxBytes = kMaxPictureBytes;
    CancelOnExit guard{engine::net::HttpClient::Get(url, options, nullptr)};
    auto request = guard.request;
    // A plain pointer in the awaited condition (see HttpRequestCore::CALL); `request` holds it.
    const engine::net::HttpRequest* pending = request.get();
    co_await engine::WaitUntil{[pending] { return pending->isDone(); }};
    if (request->isNetworkError() || request->isHttpError()) {
        OnPictureFailed(slot, request->error());
        co_return;
    }
    co_await engine::WaitUntil{&TakeDecodeTurn};
    const std::string& body = request->text();
    std::string why;
    auto sprite = DecodePicture({reinterpret_cast<const uint8_t*>(body.data()), body.size()}, why);
    if (!sprite) {
        OnPictureFailed(slot, why);
        co_return;
    }
    OnPicture(slot, std::move(sprite));
}

}  // namespace Corvane::CrossPromotion
