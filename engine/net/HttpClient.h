#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    None,       // an answer arrived (any status code; see HttpResponse::ok)
    NoHost,     // the settings path holds no base address
    Network,    // could not connect, TLS failure, broken transfer
    Timeout,    // connect or total time-out
    TooLarge,   // the answer passed maxBytes
    Cancelled,  // Cancel() was called
    Refused,    // the address is not allowed (not https, unreadable) or a redirect left its host
};

struct HttpRequestOptions {
    int32_t connectTimeoutMs = 10000;
    int32_t timeoutMs = 30000;
    std::size_t maxBytes = 8u * 1024u * 1024u;
};

struct HttpResponse {
    HttpError error = HttpError::None;
    int32_t status = 0;        // HTTP status code; 0 without an answer
    std::string text;          // the body (empty on errors)
    std::string errorMessage;  // why it failed, without the address

    // An answer with a 2xx status.
    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

struct HttpRequestAccess;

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

    // The finished request as the game's web callers read it.
    // A status of 400 or above.
    bool isHttpError() const { return response_.error == HttpError::None && response_.status >= 400; }
    // No answer: no connection, refused address, TLS failure, time-out, cap, cancel.
    bool isNetworkError() const { return response_.error != HttpError::None; }
    // Why it failed; empty when nothing failed.
    std::string error() const;
    // The body (text or bytes).
    const std::string& text() const { return response_.text; }
    // Once done: moves the body out (text() is empty after), for a caller handing large bytes on.
    std::string TakeText() { return isDone() ? std::move(response_.text) : std::string(); }

    // Set by the transfer's worker thread.
    void ReportProgress(float fraction, std::size_t bytes) {
        progress_.store(fraction);
        received_.store(bytes);
    }

private:
    friend class HttpClient;
    friend struct HttpRequestAccess;
    std::atomic<float> progress_{0.0f};
    std::atomic<std::size_t> received_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    HttpResponse response_;
};

// One field of a URL-encoded form, in the order it was added.
struct HttpFormField {
    std::string name;
    std::string value;
};

// One section of a multipart form. A section with a file name is sent as a file.
struct HttpMultipartSection {
    std::string name;
    std::string data;
    std::string fileName;
    std::string contentType;  // empty: text/plain for plain sections, application/octet-stream for files
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    // GET <base address from settings at hostSetting><pathAndQuery>. Answers the request at once;
    // the completion (may be empty) runs on a later main-thread drain, exactly once, also for a
    // missing host or a cancel.
    static std::shared_ptr<HttpRequest> GetText(std::string_view hostSetting, std::string_view pathAndQuery,
                                                const HttpRequestOptions& options, Completion completion);

    // Requests to a whole address, for endpoints whose address is made from a setting by the
    // caller and for pictures whose address comes from a server answer. Only https is allowed
    // (http only to 127.0.0.1, and only while the setting "net.allowLoopbackHttp" is true, which
    // tests set); certificates and host names are verified; a redirect is followed only on the
    // same scheme, host and port (anything else is Refused). The completion runs on a later
    // main-thread drain, exactly once.
    static std::shared_ptr<HttpRequest> Get(std::string_view url, const HttpRequestOptions& options,
                                            Completion completion);
    // "application/x-www-form-urlencoded", the fields in order; an empty form posts an empty body.
    static std::shared_ptr<HttpRequest> PostForm(std::string_view url, const std::vector<HttpFormField>& form,
                                                 const HttpRequestOptions& options, Completion completion);
    // "multipart/form-data".
    static std::shared_ptr<HttpRequest> PostMultipart(std::string_view url,
                                                      const std::vector<HttpMultipartSection>& sections,
                                                      const HttpRequestOptions& options,
                                                      Completion completion);

    // The URL-encoded body of a form: UTF-8, unreserved characters kept, a blank as "+", every
    // other byte as %XX.
    static std::string EncodeForm(const std::vector<HttpFormField>& form);
    // Whether a whole address may be requested (see Get); `why` names the fault when not.
    static bool IsAllowedUrl(std::string_view url, std::string* why = nullptr);

    // The host name of an address (lower case, without the port); empty when unreadable.
    static std::string HostOf(std::string_view url);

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
