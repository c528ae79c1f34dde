#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/runtime/MonoBehaviour.h"

namespace Corvane::Http {

// A URL-encoded form: fields in the order they were added.
class WWWForm {
public:
    void AddField(std::string name, std::string value) {
        fields_.push_back({std::move(name), std::move(value)});
    }
    void AddField(std::string name, int32_t value) { AddField(std::move(name), std::to_string(value)); }
    const std::vector<engine::net::HttpFormField>& fields() const { return fields_; }

private:
    std::vector<engine::net::HttpFormField> fields_;
};

using MultipartFormSection = engine::net::HttpMultipartSection;
// What a caller gets back: the finished request (isDone, isHttpError, isNetworkError, error, text).
using UnityWebRequest = engine::net::HttpRequest;
using RequestAction = std::function<void(const UnityWebRequest&)>;

// The one component the game's web exchanges go through. Each request runs as a routine of the
// component and calls back exactly once in a later frame, also when it failed; deactivating or
// destroying the component cancels its transfers and no callback runs. Addresses are whole and
// https only (see engine::net::HttpClient::Get); every request has a cap on its answer.
class HttpRequestCore : public engine::MonoBehaviour {
public:
    static constexpr std::size_t kDefaultMaxBytes = 256u * 1024u;

    // The component in the loaded scenes; null when there is none. Callers test it first.
    static HttpRequestCore* Instance();

    // Time-outs of every request (seconds): to connect, and for the whole exchange.
    float connectTimeout = 10.0f;
    float timeout = 30.0f;

    // Each returns at once. With an empty action nothing is sent.
    void HTTPGET(std::string_view url, RequestAction action, std::size_t maxBytes = kDefaultMaxBytes);
    void HTTPPOST(std::string_view url, const WWWForm& formData, RequestAction action,
                  std::size_t maxBytes = kDefaultMaxBytes);
    void HTTPPOST(std::string_view url, const std::vector<MultipartFormSection>& formData,
                  RequestAction action, std::size_t maxBytes = kDefaultMaxBytes);

    // Requests sent and not yet called back.
    int pendingCount() const { return static_cast<int>(pending_.size()); }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::net::HttpRequestOptions Options(std::size_t maxBytes) const;
    void Track(std::shared_ptr<UnityWebRequest> request, RequestAction action);
    engine::Routine CALL(std::shared_ptr<UnityWebRequest> request, RequestAction action);
    void CancelAll();

    std::vector<std::shared_ptr<UnityWebRequest>> pending_;
};

}  // namespace Corvane::Http
