#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/runtime/MainThread.h"
#include "engine/storage/Settings.h"
#include "engine/base/ResetRegistry.h"

namespace engine::net {

namespace {

struct Worker {
    std::shared_ptr<HttpRequest> request;
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
};

// Every worker thread is owned here, so a reset (or the program's end) can stop and join them.
struct Workers {
    std::mutex mutex;
    std::list<Worker> running;

    ~Workers() { StopAll(); }

    void Reap() {
        std::list<Worker> done;
        {
            std::lock_guard lock(mutex);
            for (auto it = running.begin(); it != running.end();) {
                if (it->finished->load()) {
                    done.splice(done.end(), running, it++);
                } else {
                    ++it;
                }
            }
        }
        for (auto& w : done) w.thread.join();
    }

    void StopAll() {
        std::list<Worker> all;
        {
            std::lock_guard lock(mutex);
            all.swap(running);
        }
        for (auto& w : all) w.request->Cancel();
        for (auto& w : all) w.thread.join();
    }
};

Workers& W() {
    static Workers workers;
    return workers;
}

const engine::AutoReset kReset{"engine::net::HttpClient", [] { HttpClient::CancelAllAndWait(); }};

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    HttpRequest* request;
    std::size_t maxBytes;
    std::string body;
    bool tooLarge = false;
};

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

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    const float fraction =
        total > 0 ? std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f) : t->request->progress();
    t->request->ReportProgress(fraction, static_cast<std::size_t>(std::max<curl_off_t>(now, 0)));
    return t->request->isCancelled() ? 1 : 0;
}

}  // namespace

// Runs on the worker thread; the answer is handed to the main thread whole.
static HttpResponse Perform(HttpRequest& request, const std::string& url, const HttpRequestOptions& options) {
    HttpResponse response;
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = HttpError::Network;
        response.errorMessage = "could not start a transfer";
        return response;
    }
    Transfer transfer{&request, options.maxBytes, {}, false};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Caps the declared size up front as well, so a huge answer is refused before it streams.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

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
        response.status = static_cast<int32_t>(status);
        response.text = std::move(transfer.body);
    }
    return response;
}

std::shared_ptr<HttpRequest> HttpClient::GetText(std::string_view hostSetting, std::string_view pathAndQuery,
                                                 const HttpRequestOptions& options, Completion completion) {
    W().Reap();
    auto request = std::make_shared<HttpRequest>();
    auto finish = [request, completion = std::move(completion)](HttpResponse response) mutable {
        MainThread::Post([request, completion = std::move(completion), response = std::move(response)]() mutable {
            request->response_ = std::move(response);
            request->progress_ = 1.0f;
            request->done_ = true;
            if (completion) completion(request->response_);
        });
    };

    std::string base = Settings::GetString(hostSetting, "");
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) {
        HttpResponse response;
        response.error = HttpError::NoHost;
        response.errorMessage = "no address in the setting \"" + std::string(hostSetting) + "\"";
        finish(std::move(response));
        return request;
    }
    std::string url = base + std::string(pathAndQuery);

    Worker worker;
    worker.request = request;
    auto finished = worker.finished;
    worker.thread = std::thread([request, url = std::move(url), options, finish = std::move(finish), finished]() mutable {
        finish(Perform(*request, url, options));
        finished->store(true);
    });
    std::lock_guard lock(W().mutex);
    W().running.push_back(std::move(worker));
    return request;
}

std::string HttpClient::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

int HttpClient::ActiveCount() {
    std::lock_guard lock(W().mutex);
    return static_cast<int>(std::count_if(W().running.begin(), W().running.end(),
                                          [](const Worker& w) { return !w.finished->load(); }));
}

void HttpClient::CancelAllAndWait() { W().StopAll(); }

}  // namespace engine::net
