/*
 * Sends web requests and delivers each finished one to its callback through a routine of this
 * component. The GET and POST methods build the request with the component's time-outs and the
 * caller's size cap, then pass it to Track, which lists it as pending and starts CALL. CALL waits
 * for completion, removes the entry and runs the callback. Switching off or destroying the
 * component cancels whatever is still pending.
 */
#include "services/promo/HttpRequestCore.h"

#include <algorithm>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

namespace Corvane::Http {

namespace {

engine::Ref<HttpRequestCore>& Registered() {
    static engine::Ref<HttpRequestCore> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<Corvane::Http::HttpRequestCore>(),
                               [] { Registered().reset(); }};

}  // namespace

HttpRequestCore* HttpRequestCore::Instance() {
    // The scenes are searched only while no component is registered, and a search that finds
    // nothing is repeated on the next call.
    if (!Registered()) Registered() = engine::FindObjectOfType<HttpRequestCore>();
    return Registered().get();
}

engine::net::HttpRequestOptions HttpRequestCore::Options(std::size_t maxBytes) const {
    engine::net::HttpRequestOptions options;
    // Seconds become milliseconds, so 10 becomes 10000. The fields are read per request, so a
    // change affects later requests only.
    options.connectTimeoutMs = static_cast<int32_t>(connectTimeout * 1000.0f);
    options.timeoutMs = static_cast<int32_t>(timeout * 1000.0f);
    options.maxBytes = maxBytes;
    return options;
}

void HttpRequestCore::HTTPGET(std::string_view url, RequestAction action, std::size_t maxBytes) {
    if (!action) return;
    Track(engine::net::HttpClient::Get(url, Options(maxBytes), nullptr), std::move(action));
}

void HttpRequestCore::HTTPPOST(std::string_view url, const WWWForm& formData, RequestAction action,
                               std::size_t maxBytes) {
    if (!action) return;
    Track(engine::net::HttpClient::PostForm(url, formData.fields(), Options(maxBytes), nullptr),
          std::move(action));
}

void HttpRequestCore::HTTPPOST(std::string_view url, const std::vector<MultipartFormSection>& formData,
                               RequestAction action, std::size_t maxBytes) {
    if (!action) return;
    Track(engine::net::HttpClient::PostMultipart(url, formData, Options(maxBytes), nullptr),
          std::move(action));
}

void HttpRequestCore::Track(std::shared_ptr<UnityWebRequest> request, RequestAction action) {
    // Listed before the routine starts, so that CALL finds the entry to remove. The list and the
    // routine share ownership of the request.
    pending_.push_back(request);
    StartRoutine(CALL(std::move(request), std::move(action)));
}

engine::Routine HttpRequestCore::CALL(std::shared_ptr<UnityWebRequest> request, RequestAction action) {
    const std::shared_ptr<UnityWebRequest> held = request;
    const RequestAction callback = action;
    // Only a plain pointer goes into the awaited condition: the compiler mishandles temporaries
    // with non-trivial captures there. `held` keeps the request alive.
    const UnityWebRequest* finished = held.get();
    co_await engine::WaitUntil{[finished] { return finished->isDone(); }};
    // Removed before the callback runs, so pendingCount no longer includes this request and the
    // callback may send another one.
    std::erase_if(pending_, [finished](const auto& p) { return p.get() == finished; });
    callback(*held);
}

void HttpRequestCore::CancelAll() {
    // The routines end with the component; the transfers must not outlive them.
    for (auto& request : pending_) request->Cancel();
    pending_.clear();
}

void HttpRequestCore::OnDisable() {
    // A behaviour switched off keeps its routines running; these must end with it.
    StopAllRoutines();
    // With the routines stopped first, a request that reports done after Cancel cannot reach its
    // callback.
    CancelAll();
}

void HttpRequestCore::OnDestroy() { CancelAll(); }

}  // namespace Corvane::Http
