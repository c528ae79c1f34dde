#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Plain HTTP(S) GETs of text over libcurl. The transfer runs on a worker thread of its own; the
// completion callback always runs on the main thread (through MainThread::Post), so callers
// touch game state freely there. TLS certificates and host names are verified, every request has
// a connect and a total time-out and a cap on the answer's size, and only http and https are
// followed (redirects included).
//
// Hosts are settings, never code: callers name the settings path that holds the base address
// ("localisation.spreadsheetHost") and the path and query to put after it. Addresses are never
// logged, since settings may carry tokens; messages name the settings path instead.
//
//     auto request = engine::net::HttpClient::GetText("localisation.spreadsheetHost", "/export?id=1", {},
//                                                      [](const engine::net::HttpResponse& r) { ... });
//     request->progress();   // 0..1 while it runs
//     request->Cancel();     // the completion then comes with HttpError::Cancelled
namespace engine::net {

enum class HttpError {
    None,          // an answer arrived (any status code; see HttpResponse::ok)
    NoHost,        // the settings path holds no base address
    Network,       // could not connect, TLS failure, broken transfer
    Timeout,       // connect or total time-out
    TooLarge,      // the answer passed maxBytes
    Cancelled,     // Cancel() was called
};

struct HttpRequestOptions {
    int32_t connectTimeoutMs = 10000;
    int32_t timeoutMs = 30000;
    std::size_t maxBytes = 8u * 1024u * 1024u;
};

struct HttpResponse {
    HttpError error = HttpError::None;
    int32_t status = 0;          // HTTP status code; 0 without an answer
    std::string text;            // the body (empty on errors)
    std::string errorMessage;    // why it failed, without the address

    // An answer with a 2xx status.
    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

// One running request. Shared between the caller and the worker; dropping the caller's handle
// does not stop the transfer (Cancel does).
class HttpRequest {
public:
    // Downloaded fraction, 0..1 (0 while the size is unknown, 1 once done).
    float progress() const { return progress_.load(); }
    std::size_t bytesReceived() const { return received_.load(); }
    // True on the main thread once the completion has run.
    bool isDone() const { return done_.load(); }
    // Stops the transfer as soon as the worker notices (within a fraction of a second).
    void Cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }
    // The answer; complete only once isDone.
    const HttpResponse& response() const { return response_; }

    // Set by the transfer's worker thread.
    void ReportProgress(float fraction, std::size_t bytes) {
        progress_.store(fraction);
        received_.store(bytes);
    }

private:
    friend class HttpClient;
    std::atomic<float> progress_{0.0f};
    std::atomic<std::size_t> received_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    HttpResponse response_;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    // GET <base address from settings at hostSetting><pathAndQuery>. Answers the request at once;
    // the completion (may be empty) runs on a later main-thread drain, exactly once, also for a
    // missing host or a cancel.
    static std::shared_ptr<HttpRequest> GetText(std::string_view hostSetting, std::string_view pathAndQuery,
                                                const HttpRequestOptions& options, Completion completion);

    // Percent-encodes everything but unreserved characters (A-Z a-z 0-9 - . _ ~), for putting
    // an identifier into a path or a query.
    static std::string Escape(std::string_view text);

    // Transfers still running on worker threads.
    static int ActiveCount();
    // Cancels every running transfer and waits for its worker to end. Registered as a static
    // reset, so no transfer of one test outlives it.
    static void CancelAllAndWait();
};

}  // namespace engine::net
