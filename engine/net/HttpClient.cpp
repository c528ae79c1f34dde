/*
 * Runs HTTP transfers over libcurl, one thread per request, and brings each result back to the
 * main thread. A request call joins finished threads, creates the shared request and wraps the
 * completion, then either fails at once or starts a worker that runs Perform. Perform turns curl's
 * outcome into an HttpResponse; the wrapped completion posts it to the main thread, where it is
 * stored in the request before the callback sees it. While a transfer runs, caller and worker meet
 * in the request's atomics: progress flows one way, the cancel flag the other.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/MainThread.h"
#include "engine/storage/Settings.h"

namespace engine::net {

namespace {

// The thread keeps its own copy of the finished pointer, because the Worker itself is moved into
// the list while the thread may already be running.
struct Worker {
    std::shared_ptr<HttpRequest> request;
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
};

// Every worker thread is owned here, so a reset (or the program's end) can stop and join them.
struct Workers {
    std::mutex mutex;
    std::list<Worker> running;

    // Destroying a std::thread that is still joinable ends the program, so the list must be
    // emptied by joining.
    ~Workers() { StopAll(); }

    // Collects finished workers under the lock but joins them after releasing it. The flag is the
    // last thing a worker sets, so these joins hardly wait.
    void Reap() {
        std::list<Worker> done;
        {
            std::lock_guard lock(mutex);
            for (auto it = running.begin(); it != running.end();) {
                if (it->finished->load()) {
                    // The iterator steps on before its node leaves the list; splicing first would
                    // carry the loop into the other list.
                    done.splice(done.end(), running, it++);
                } else {
                    ++it;
                }
            }
        }
        for (auto& w : done) w.thread.join();
    }

    // Takes the whole list under the lock, then works on it unlocked. On return the workers have
    // posted their completions, but the main thread may not have run them yet.
    void StopAll() {
        std::list<Worker> all;
        {
            std::lock_guard lock(mutex);
            all.swap(running);
        }
        // Every request is cancelled before the first join, so the workers wind down side by side
        // and the wait is about that of the slowest, not the sum.
        for (auto& w : all) w.request->Cancel();
        for (auto& w : all) w.thread.join();
    }
};

// Built on first use, so it is ready whichever static initialiser or thread asks first.
Workers& W() {
    static Workers workers;
    return workers;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::net::HttpClient>(),
                               [] { HttpClient::CancelAllAndWait(); }};

// Concurrent first workers wait here until the one initialisation has finished, so none creates a
// handle too early.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What curl's two callbacks share through their user pointer. It lives on Perform's stack, and the
// bare request pointer stays valid because the worker's lambda holds a shared_ptr to it.
struct Transfer {
    HttpRequest* request;
    std::size_t maxBytes;
    std::string body;
    bool tooLarge = false;
};

// Curl calls this once per chunk. With maxBytes 10 and 8 bytes held, a chunk of 2 is taken (10 is
// not above 10) while a chunk of 3 is refused whole. The flag lets Perform tell this stop from a
// real write error.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->body.size() + bytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, bytes);
    return bytes;
}

// Curl calls this regularly, even while no data arrives, which is how a cancel gets noticed; a
// non-zero return aborts the transfer. 300 of 1200 bytes reports 0.25, and an unknown total (0)
// keeps the last fraction.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    const float fraction = total > 0
                               ? std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f)
                               : t->request->progress();
    t->request->ReportProgress(fraction, static_cast<std::size_t>(std::max<curl_off_t>(now, 0)));
    return t->request->isCancelled() ? 1 : 0;
}

}  // namespace

// Held by value in the worker's lambda, so the caller's strings may go away once the request has
// started. GetText leaves strict off; the whole-address calls go through StartStrict, which sets
// it.
struct Spec {
    std::string url;
    bool post = false;
    std::string body;
    std::string contentType;
    // Whole-address requests: no redirect off the first host, https only (loopback http in tests).
    bool strict = false;
    bool allowLoopbackHttp = false;
};

// Scheme, host and port of an address, read with curl's own parser; false when unreadable.
static bool Origin(const std::string& url, std::string& scheme, std::string& host, std::string& port) {
    CURLU* u = curl_url();
    if (u == nullptr) return false;
    // With no flags given, curl rejects an address that has no scheme instead of guessing one.
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    auto part = [&](CURLUPart which, std::string& out, unsigned flags) {
        char* value = nullptr;
        if (curl_url_get(u, which, &value, flags) != CURLUE_OK) return false;
        out = value;
        curl_free(value);
        return true;
    };
    // The default port is filled in, so an https address without a port and one that spells out
    // 443 both yield "443" and compare as the same origin. On failure the outputs may be partly
    // filled.
    ok = ok && part(CURLUPART_SCHEME, scheme, 0) && part(CURLUPART_HOST, host, 0) &&
         part(CURLUPART_PORT, port, CURLU_DEFAULT_PORT);
    curl_url_cleanup(u);
    return ok;
}

// Runs on the worker thread; the answer is handed to the main thread whole.
static HttpResponse Perform(HttpRequest& request, const Spec& spec, const HttpRequestOptions& options) {
    HttpResponse response;
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = HttpError::Network;
        response.errorMessage = "could not start a transfer";
        return response;
    }
    std::string scheme0, host0, port0;
    // Later hops are compared with this first origin, not with the hop before.
    if (spec.strict) Origin(spec.url, scheme0, host0, port0);
    const char* protocols = !spec.strict ? "http,https" : (spec.allowLoopbackHttp ? "http,https" : "https");

    std::string url = spec.url;
    bool post = spec.post;
    Transfer transfer{&request, options.maxBytes, {}, false};
    CURLcode code = CURLE_OK;
    long status = 0;
    curl_slist* headers = nullptr;
    if (!spec.contentType.empty())
        headers = curl_slist_append(headers, ("Content-Type: " + spec.contentType).c_str());
    // Strict requests follow redirects by hand, so each hop's origin is checked first.
    for (int hop = 0;; ++hop) {
        // The reset drops the previous hop's options, such as the POST ones when the method turns
        // to GET, but keeps live connections for reuse. Every option must therefore be set again
        // inside the loop.
        curl_easy_reset(curl);
        // A redirect answer can carry a body of its own, which must not end up in front of the
        // final one.
        transfer.body.clear();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        if (post) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // The explicit size lets a body contain NUL bytes, as uploaded files may. Curl does
            // not copy POSTFIELDS, so spec.body has to stay unchanged until the transfer ends.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, spec.body.c_str());
            if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }
        // Keeps curl from using signals for time-outs, which is not safe in a program with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, spec.strict ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMs));
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnWrite);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        // Progress reporting is off by default in curl; without this line OnProgress would never
        // run and Cancel would have no effect on a running transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // Caps the declared size up front as well, so a huge answer is refused before it streams.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));

        code = curl_easy_perform(curl);
        status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        char* next = nullptr;
        // Only a strict request that got a 3xx with a target goes round again. A 304 without a
        // Location header leaves the loop here and is returned as an ordinary answer.
        if (!spec.strict || code != CURLE_OK || status < 300 || status > 399 ||
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || next == nullptr) {
            break;
        }
        std::string scheme, host, port;
        // Hops count from 0, so five redirects are followed and a sixth is refused, matching
        // MAXREDIRS for the requests where curl follows by itself. Comparing the scheme also stops
        // a step from https down to http.
        if (hop >= 5 || !Origin(next, scheme, host, port) || scheme != scheme0 || host != host0 ||
            port != port0) {
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
            response.error = HttpError::Refused;
            response.errorMessage = hop >= 5 ? "too many redirects" : "redirected off the host";
            return response;
        }
        // The target string belongs to the curl handle, so it is copied before the next round
        // resets that handle.
        url = next;
        // As browsers do: 307 and 308 repeat the method, the others continue with a GET.
        if (status != 307 && status != 308) post = false;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // The order matters: a cancel and an overlong body both make curl fail with codes that would
    // otherwise be reported as Network. A cancel that arrives just after the transfer has ended
    // still wins, and the body is dropped.
    if (request.isCancelled()) {
        response.error = HttpError::Cancelled;
        response.errorMessage = "cancelled";
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = HttpError::TooLarge;
        response.errorMessage = "the answer is larger than " + std::to_string(options.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = HttpError::Timeout;
        response.errorMessage = "timed out";
    } else if (code != CURLE_OK) {
        response.error = HttpError::Network;
        // curl's own text can quote the host name; its code's description does not.
        response.errorMessage = curl_easy_strerror(code);
    } else {
        // A 404 lands here too: any status counts as an answer, and error stays None.
        response.status = static_cast<int32_t>(status);
        response.text = std::move(transfer.body);
    }
    return response;
}

namespace {

using Finish = std::function<void(HttpResponse)>;

Finish MakeFinish(const std::shared_ptr<HttpRequest>& request, HttpClient::Completion completion);

// Starts the thread and then lists it. The lambda owns the request, spec, options and finish, so
// the transfer goes on when the caller drops its handle.
void StartWorker(const std::shared_ptr<HttpRequest>& request, Spec spec, const HttpRequestOptions& options,
                 Finish finish) {
    Worker worker;
    worker.request = request;
    auto finished = worker.finished;
    worker.thread = std::thread(
        [request, spec = std::move(spec), options, finish = std::move(finish), finished]() mutable {
            finish(Perform(*request, spec, options));
            // Set after finish has posted the result, so whoever sees the flag knows that the
            // thread has only to return.
            finished->store(true);
        });
    std::lock_guard lock(W().mutex);
    W().running.push_back(std::move(worker));
}

// The shared path of Get and both posts. A refused address starts no thread, yet its completion is
// still posted, so callers handle both outcomes the same way.
std::shared_ptr<HttpRequest> StartStrict(std::string_view url, bool post, std::string body,
                                         std::string contentType, const HttpRequestOptions& options,
                                         HttpClient::Completion completion) {
    W().Reap();
    auto request = std::make_shared<HttpRequest>();
    auto finish = MakeFinish(request, std::move(completion));
    std::string why;
    if (!HttpClient::IsAllowedUrl(url, &why)) {
        HttpResponse response;
        response.error = url.empty() ? HttpError::NoHost : HttpError::Refused;
        response.errorMessage = why;
        finish(std::move(response));
        return request;
    }
    Spec spec;
    spec.url = std::string(url);
    spec.post = post;
    spec.body = std::move(body);
    spec.contentType = std::move(contentType);
    spec.strict = true;
    // Read here on the calling thread and carried in the spec, so the worker does not touch
    // Settings.
    spec.allowLoopbackHttp = Settings::Get<bool>("net.allowLoopbackHttp", false);
    StartWorker(request, std::move(spec), options, std::move(finish));
    return request;
}

}  // namespace

// Stands outside the unnamed namespace because the header's friend declaration names this type in
// engine::net; one inside would be a different type without access.
struct HttpRequestAccess {
    static void Complete(HttpRequest& request, HttpResponse response) {
        request.response_ = std::move(response);
        request.progress_ = 1.0f;
        // Stored last, so a reader that sees isDone also sees the full response. Progress becomes
        // 1 even for a failed request.
        request.done_ = true;
    }
};

namespace {

// The outer function runs on the worker, or on the caller for an early failure, and only posts;
// the inner one runs on the main thread. The outer call moves the completion out, so a Finish is
// good for one call.
Finish MakeFinish(const std::shared_ptr<HttpRequest>& request, HttpClient::Completion completion) {
    return [request, completion = std::move(completion)](HttpResponse response) mutable {
        MainThread::Post(
            [request, completion = std::move(completion), response = std::move(response)]() mutable {
                HttpRequestAccess::Complete(*request, std::move(response));
                if (completion) completion(request->response());
            });
    };
}

}  // namespace

std::shared_ptr<HttpRequest> HttpClient::GetText(std::string_view hostSetting, std::string_view pathAndQuery,
                                                 const HttpRequestOptions& options, Completion completion) {
    W().Reap();
    auto request = std::make_shared<HttpRequest>();
    auto finish = MakeFinish(request, std::move(completion));

    // Trailing slashes are cut so that a path starting with "/" joins with exactly one. A setting
    // made only of slashes therefore counts as missing.
    std::string base = Settings::GetString(hostSetting, "");
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) {
        HttpResponse response;
        response.error = HttpError::NoHost;
        response.errorMessage = "no address in the setting \"" + std::string(hostSetting) + "\"";
        finish(std::move(response));
        return request;
    }
    Spec spec;
    // The path is appended as given, so it must bring its own leading slash.
    spec.url = base + std::string(pathAndQuery);
    StartWorker(request, std::move(spec), options, std::move(finish));
    return request;
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string_view url, const HttpRequestOptions& options,
                                             Completion completion) {
    return StartStrict(url, false, {}, {}, options, std::move(completion));
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(std::string_view url,
                                                  const std::vector<HttpFormField>& form,
                                                  const HttpRequestOptions& options, Completion completion) {
    return StartStrict(url, true, EncodeForm(form), "application/x-www-form-urlencoded", options,
                       std::move(completion));
}

std::shared_ptr<HttpRequest> HttpClient::PostMultipart(std::string_view url,
                                                       const std::vector<HttpMultipartSection>& sections,
                                                       const HttpRequestOptions& options,
                                                       Completion completion) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string boundary = "----sunnyacre";
    // Each digit takes the low four bits of a random number, 0 to 15, as its index. The 24 digits
    // give 96 random bits, so the boundary practically never occurs in the data, which is not
    // searched for it.
    for (int i = 0; i < 24; ++i) boundary += kHex[device() & 0x0F];
    std::string body;
    for (const auto& section : sections) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + section.name + "\"";
        if (!section.fileName.empty()) body += "; filename=\"" + section.fileName + "\"";
        body += "\r\n";
        const std::string type = !section.contentType.empty() ? section.contentType
                                 : section.fileName.empty()   ? "text/plain; charset=utf-8"
                                                              : "application/octet-stream";
        body += "Content-Type: " + type + "\r\n\r\n";
        body += section.data;
        body += "\r\n";
    }
    // The closing line has two more dashes than the separators; with no sections it is the whole
    // body.
    body += "--" + boundary + "--\r\n";
    return StartStrict(url, true, std::move(body), "multipart/form-data; boundary=" + boundary, options,
                       std::move(completion));
}

// Name "q" with value "a b&c" becomes "q=a+b%26c". Blanks are handled here because Escape would
// write %20, and a real plus sign comes out as %2B, so the two stay distinct.
std::string HttpClient::EncodeForm(const std::vector<HttpFormField>& form) {
    std::string out;
    auto add = [&](std::string_view text) {
        for (char c : text) {
            if (c == ' ') {
                out += '+';
            } else {
                out += Escape(std::string_view(&c, 1));
            }
        }
    };
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (i > 0) out += '&';
        add(form[i].name);
        out += '=';
        add(form[i].value);
    }
    return out;
}

// Writes `why` only on failure. The loopback exception matches the literal address, so the name
// localhost is refused over http.
bool HttpClient::IsAllowedUrl(std::string_view url, std::string* why) {
    auto fail = [&](const char* text) {
        if (why != nullptr) *why = text;
        return false;
    };
    if (url.empty()) return fail("no address");
    std::string scheme, host, port;
    if (!Origin(std::string(url), scheme, host, port) || host.empty())
        return fail("the address cannot be read");
    if (scheme == "https") return true;
    if (scheme == "http" && host == "127.0.0.1" && Settings::Get<bool>("net.allowLoopbackHttp", false))
        return true;
    return fail("only https addresses are allowed");
}

std::string HttpClient::HostOf(std::string_view url) {
    std::string scheme, host, port;
    if (!Origin(std::string(url), scheme, host, port)) return {};
    return engine::text::ToLowerInvariant(host);
}

// A failed transfer comes before the status. Otherwise 404 gives "HTTP/1.1 404", with a fixed
// prefix whatever protocol version was used, while a 304 gives an empty text although ok() is
// false.
std::string HttpRequest::error() const {
    if (response_.error != HttpError::None) return response_.errorMessage;
    if (response_.status >= 400) return "HTTP/1.1 " + std::to_string(response_.status);
    return {};
}

std::string HttpClient::Escape(std::string_view text) {
    // curl reads a length of zero as "up to the first NUL", so an empty text never reaches it.
    if (text.empty()) return {};
    // Curl takes the length as an int, so a longer text would be cut or turn negative in the cast
    // below.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw ArgumentException("HttpClient::Escape: the text is too long to escape");
    // No handle: escaping needs no transfer, and curl does not use one for it.
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    if (!escaped) throw ArgumentException("HttpClient::Escape: the text is too long to escape");
    return std::string(escaped.get());
}

// Finished workers stay listed until the next Reap or StopAll, so they are filtered out here, not
// counted by list size.
int HttpClient::ActiveCount() {
    std::lock_guard lock(W().mutex);
    return static_cast<int>(std::count_if(W().running.begin(), W().running.end(),
                                          [](const Worker& w) { return !w.finished->load(); }));
}

void HttpClient::CancelAllAndWait() { W().StopAll(); }

}  // namespace engine::net
