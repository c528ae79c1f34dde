/*
 * Fetches, checks and decodes pictures for the promotion views. SetPictureAt runs one Download
 * routine per slot, which tests the address, waits for the transfer, checks the PNG header and has
 * the picture decoded on another thread. A routine that runs to its end reports to the derived
 * view through either OnPicture or OnPictureFailed. DecodePicture makes the same header check but
 * decodes at once, for bytes already at hand.
 */
#include "services/promo/NimboCrossPicture.h"

#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/render/BackgroundPngDecoder.h"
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
        // The destructor also runs at every normal end of the routine, where the request is
        // already done and needs no cancelling.
        if (request && !request->isDone()) request->Cancel();
    }
};

// The limit is a changeable static shared by all views, so a reset has to put the default back.
const engine::AutoReset kReset{engine::QualifiedTypeName<Corvane::CrossPromotion::NimboCrossPicture>(), [] {
                                   NimboCrossPicture::maxDecodeSeconds = NimboCrossPicture::kMaxDecodeSeconds;
                               }};

// The caller must make sure that four bytes exist from `at`. Each byte is widened before the
// shift, since a plain uint8_t would become a signed int and overflow at 24 bits. The bytes 00 00
// 08 00 give 2048.
uint32_t BigEndian32(std::span<const uint8_t> bytes, std::size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

}  // namespace

bool NimboCrossPicture::CheckPicture(std::span<const uint8_t> bytes, std::string& why) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature takes 8 bytes, the first chunk's length and type 8 more, and width and height
    // 4 each. Those 24 bytes cover both reads below, and testing the size first keeps the
    // comparison in range.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        why = "not a PNG picture";
        return false;
    }
    // The header's size first, so a huge picture is never decoded.
    const uint32_t width = BigEndian32(bytes, 16);
    const uint32_t height = BigEndian32(bytes, 20);
    // The sides are unsigned, so a value with its top bit set counts as huge and not as negative.
    // A side of 2048 passes and 2049 does not.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        why = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels, more than " + std::to_string(kMaxSide) + " a side";
        return false;
    }
    return true;
}

std::shared_ptr<engine::Sprite> NimboCrossPicture::SpriteOf(std::shared_ptr<engine::Texture2D> texture) {
    // Measured before the texture is moved into the sprite below.
    const engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()));
    return engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
}

std::shared_ptr<engine::Sprite> NimboCrossPicture::DecodePicture(std::span<const uint8_t> bytes,
                                                                 std::string& why) {
    if (!CheckPicture(bytes, why)) return nullptr;
    // A valid header says nothing about the data after it. A decoding exception becomes a null
    // result with a reason, so callers have one failure to test for.
    try {
        return SpriteOf(engine::Texture2D::DecodePng("CrossPromo", "", bytes));
    } catch (const std::exception& e) {
        why = e.what();
        return nullptr;
    }
}

void NimboCrossPicture::SetPictureAt(int slot, const std::string& path, bool isExternal) {
    // Assets are delivered within this call and without OnPictureStart. A missing or placeholder
    // asset produces no callback at all.
    if (!isExternal) {
        auto sprite = engine::Sprite::Load(path);
        if (sprite && !sprite->texture()->isPlaceholder()) OnPicture(slot, std::move(sprite));
        return;
    }
    auto running = downloads_.find(slot);
    // Stopped first, so that an older, slower download cannot put its picture over the newer one.
    // Destroying the routine also cancels its transfer through CancelOnExit.
    if (running != downloads_.end() && running->second.IsRunning()) StopRoutine(running->second);
    // An inactive view runs no routine; it downloads again when it is shown and refreshed.
    if (!gameObject()->activeInHierarchy()) return;
    downloads_[slot] = StartRoutine(Download(slot, path));
}

int NimboCrossPicture::downloadingCount() const {
    // Handles of finished downloads stay in the map, so its size would count too many.
    int count = 0;
    for (const auto& [slot, handle] : downloads_) count += handle.IsRunning() ? 1 : 0;
    return count;
}

// The address is taken by value because the routine goes on after the caller's string may be gone.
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
        Refuse(slot, request->error());
        co_return;
    }
    // Read only up to TakeText below, which gives the bytes away.
    const std::string& body = request->text();
    std::string why;
    // This costs only a look at the header, so oversized pictures are turned away before they take
    // up the decoder.
    if (!CheckPicture({reinterpret_cast<const uint8_t*>(body.data()), body.size()}, why)) {
        Refuse(slot, why);
        co_return;
    }
    // Decoded on the decoder's thread: the frames go on, and a decode that takes too long is
    // given up (it is still finished there, and dropped). The bytes are handed over, not copied.
    const auto job = engine::BackgroundPngDecoder::Decode("CrossPromo", request->TakeText());
    const engine::BackgroundPngDecoder::Job* decoding = job.get();
    // The time counts from queueing, so waiting behind other decodes uses up the limit too. As
    // above, the condition takes a plain pointer while `job` keeps the object alive.
    co_await engine::WaitUntil{
        [decoding] { return decoding->isDone() || decoding->secondsSinceQueued() >= maxDecodeSeconds; }};
    // The wait also ends on the time limit, so completion is tested again; a decode that finishes
    // just then is still used.
    if (!job->isDone()) {
        Refuse(slot,
               "the picture did not decode within " + engine::Convert::ToString(maxDecodeSeconds) + " s");
        co_return;
    }
    if (!job->texture()) {
        Refuse(slot, job->error());
        co_return;
    }
    OnPicture(slot, SpriteOf(job->texture()));
}

void NimboCrossPicture::Refuse(int slot, const std::string& why) {
    engine::Debug::LogWarning("A cross-promotion picture is not shown: " + why);
    OnPictureFailed(slot, why);
}

}  // namespace Corvane::CrossPromotion
