/*
 * Drives HttpRequestCore against a loopback server and checks what its callbacks report. Requests
 * go out through http_, frames run until Settle() says the transfers are over, and then the Seen
 * filled by Record() is compared with the expected flags and texts. The server's handlers leave
 * what they received in fixture members, so a test reads those after the transfer has ended. A
 * second server with a self-signed certificate supplies the TLS failure. The remaining checks
 * cover calls that must send nothing, components that go away during a transfer, and the
 * Instance() lookup.
 */
#include "services/promo/HttpRequestCore.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Object.h"
#include "tests/services/promo/PromoFixture.h"

namespace {

using Corvane::Http::HttpRequestCore;
using Corvane::Http::UnityWebRequest;
using Corvane::Http::WWWForm;

// What one callback saw.
struct Seen {
    int calls = 0;
    bool httpError = false;
    bool networkError = false;
    std::string error;
    std::string text;
};

// The returned callback holds seen by reference, so the Seen must outlive the request. It copies
// the texts out, which lets the checks run later without the request object. calls is counted up
// instead of set, so a second callback would show as 2.
Corvane::Http::RequestAction Record(Seen& seen) {
    return [&seen](const UnityWebRequest& r) {
        ++seen.calls;
        seen.httpError = r.isHttpError();
        seen.networkError = r.isNetworkError();
        seen.error = r.error();
        seen.text = r.text();
    };
}

class HttpRequestCoreTest : public promo_test::PromoTest {
protected:
    // Routes are registered between the base SetUp() and StartServer(), so every one of them
    // exists before the first request can arrive.
    void SetUp() override {
        PromoTest::SetUp();
        auto& s = server_.server();
        s.Post("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("fine", "text/plain");
        });
        s.Post("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        s.Post("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        s.Post("/stall", Stall());
        // One byte past kDefaultMaxBytes, to test the limit at its edge instead of with a far
        // larger body.
        s.Post("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpRequestCore::kDefaultMaxBytes + 1, 'x'), "text/plain");
        });
        // localhost with the same port leads back to this very server, so following the redirect
        // would succeed with "fine"; only the change of host name can make the request fail.
        // Status 307 keeps the method, and /ok is registered for POST only.
        s.Post("/away", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://localhost:" + std::to_string(server_.port()) + "/ok", 307);
        });
        // A relative target stays on the same host, so this redirect has to be followed.
        s.Post("/same",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok", 307); });
        s.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            body_ = req.body;
            contentType_ = req.get_header_value("Content-Type");
            res.set_content("got", "text/plain");
        });
        s.Post("/count", [this](const httplib::Request&, httplib::Response&) { ++hits_; });
        StartServer();
    }

    std::string body_;
    std::string contentType_;
    // Counted on the server's side while the test thread reads it, hence atomic. A value of 0
    // shows that no request reached /count.
    std::atomic<int> hits_{0};
};

// A loopback https server whose certificate is made here and trusted by nobody.
class SelfSignedServer {
public:
    // Makes a key and a certificate, writes both as PEM files and starts an https server from
    // them. Subject and issuer are the same name and the certificate is signed with its own key,
    // which is what makes it self-signed. It is valid from now for 3600 seconds, and version 2
    // means X.509 v3 because the field counts from zero.
    SelfSignedServer() {
        // The object's address is part of the folder name, so two servers alive at once in this
        // process do not overwrite each other's files.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("sunnyacre-tls-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder);
        certPath_ = (folder / "cert.pem").string();
        keyPath_ = (folder / "key.pem").string();
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        FILE* f = std::fopen(certPath_.c_str(), "w");
        PEM_write_X509(f, cert);
        std::fclose(f);
        f = std::fopen(keyPath_.c_str(), "w");
        // No cipher and no passphrase are given, so the key is written unencrypted and the server
        // can load it without asking for one. Both files are closed before the server reads them,
        // otherwise buffered text might not be on disk yet.
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
        X509_free(cert);
        EVP_PKEY_free(key);
        folder_ = folder;

        server_ = std::make_unique<httplib::SSLServer>(certPath_.c_str(), keyPath_.c_str());
        server_->Post("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("x", "text/plain");
        });
        // The port is bound before the thread starts, so url() has a real port number as soon as
        // the constructor returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Waits until the server is running, but for no more than about a second (500 rounds of 2
        // ms).
        for (int i = 0; i < 500 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // stop() makes listen_after_bind() return, which lets join() finish; a std::thread destroyed
    // while still joinable would end the program. The folder goes last.
    ~SelfSignedServer() {
        server_->stop();
        thread_.join();
        std::filesystem::remove_all(folder_);
    }
    bool valid() const { return server_->is_valid(); }
    std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::filesystem::path folder_;
    std::string certPath_, keyPath_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = -1;
};

TEST_F(HttpRequestCoreTest, EveryOutcomeCallsBackOnceWithItsFlags) {
    // A port nobody listens on.
    int closedPort = 0;
    {
        // Starting a real server yields a port number that was free. The end of this block
        // destroys the server before any request is sent, so the "refused" case meets a closed
        // port.
        engine::testing::LoopbackServer gone;
        closedPort = gone.Start();
    }
    SelfSignedServer tls;
    ASSERT_TRUE(tls.valid());

    struct Case {
        const char* name;
        std::string url;
        bool httpError;
        bool networkError;
        // A fragment to look for, not the whole message: "onnect" matches both "Connect" and
        // "connect".
        const char* errorHas;  // "" for no error
        const char* text;
    };
    const Case cases[] = {
        {"200", Url("/ok"), false, false, "", "fine"},
        {"404", Url("/missing"), true, false, "404", "nothing here"},
        {"500", Url("/broken"), true, false, "500", ""},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/ok", false, true, "onnect", ""},
        {"stalled", Url("/stall"), false, true, "timed out", ""},
        {"over the cap", Url("/big"), false, true, "larger than", ""},
        {"self-signed https", tls.url("/ok"), false, true, "SSL", ""},
        {"redirected away", Url("/away"), false, true, "redirected off the host", ""},
        {"redirected on the host", Url("/same"), false, false, "", "fine"},
        {"plain http elsewhere", "http://localhost:" + std::to_string(server_.port()) + "/ok", false, true,
         "https", ""},
        {"no host", "", false, true, "no address", ""},
    };
    // Sized up front because each callback keeps a reference to its element; growing the vector
    // later could move the elements and leave those references dangling.
    std::vector<Seen> seen(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Only the stalled request gets a short time-out (read when a request is sent), so a
        // busy machine cannot time out the others.
        const bool stalled = cases[i].url == Url("/stall");
        http_->timeout = stalled ? 0.5f : 30.0f;
        // All the requests are handed over before the first wait, so the cases also show that
        // outcomes do not get mixed up between callers.
        http_->HTTPPOST(cases[i].url, WWWForm{}, Record(seen[i]));
    }
    ASSERT_TRUE(Settle());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seen[i].calls, 1);
        EXPECT_EQ(seen[i].httpError, c.httpError);
        EXPECT_EQ(seen[i].networkError, c.networkError);
        if (*c.errorHas == '\0') {
            EXPECT_EQ(seen[i].error, "");
        } else {
            EXPECT_NE(seen[i].error.find(c.errorHas), std::string::npos) << seen[i].error;
        }
        EXPECT_EQ(seen[i].text, c.text);
        // An error text must not reveal the server's address, whichever way the request failed.
        EXPECT_EQ(seen[i].error.find("127.0.0.1"), std::string::npos);
    }
    EXPECT_EQ(http_->pendingCount(), 0);
}

// With the setting off, even a loopback address is refused over plain http. The caller still gets
// its one callback with a network error, while hits_ at 0 shows that the refusal came before
// anything was sent.
TEST_F(HttpRequestCoreTest, LoopbackHttpOnlyUnderTheTestSetting) {
    engine::Settings::Set("net.allowLoopbackHttp", false);
    Seen seen;
    http_->HTTPPOST(Url("/count"), WWWForm{}, Record(seen));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.networkError);
    EXPECT_EQ(hits_, 0);
}

TEST_F(HttpRequestCoreTest, AnEmptyCallbackSendsNothing) {
    http_->HTTPPOST(Url("/count"), WWWForm{}, nullptr);
    http_->HTTPGET(Url("/count"), nullptr);
    // The empty vector is spelled out with its type to choose the multipart overload instead of
    // the WWWForm one.
    http_->HTTPPOST(Url("/count"), std::vector<Corvane::Http::MultipartFormSection>{}, nullptr);
    EXPECT_EQ(engine::net::HttpClient::ActiveCount(), 0);
    EXPECT_EQ(http_->pendingCount(), 0);
    // The counters above show that nothing was started at once; these frames give a delayed send
    // the chance to show itself.
    RunFrames(5);
    EXPECT_EQ(hits_, 0);
}

TEST_F(HttpRequestCoreTest, TheFormArrivesInOrderAndEscapedOnce) {
    WWWForm form;
    form.AddField("accent", "é");
    form.AddField("amp", "&");
    form.AddField("plus", "+");
    form.AddField("blank", "a b");
    form.AddField("number", 42);
    form.AddField("empty", "");
    Seen seen;
    http_->HTTPPOST(Url("/form"), form, Record(seen));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(seen.calls, 1);
    // "é" becomes its two UTF-8 bytes, %C3%A9. A typed plus must become %2B because a bare +
    // stands for a blank, as in "a+b". A second escape would show as %25, for example %2526 for
    // the ampersand.
    EXPECT_EQ(body_, "accent=%C3%A9&amp=%26&plus=%2B&blank=a+b&number=42&empty=");
    EXPECT_EQ(contentType_, "application/x-www-form-urlencoded");

    Seen empty;
    http_->HTTPPOST(Url("/form"), WWWForm{}, Record(empty));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(empty.calls, 1);
    // body_ still held the first form's text, so an empty value here proves that the second
    // request reached the handler with an empty body.
    EXPECT_EQ(body_, "");
}

TEST_F(HttpRequestCoreTest, DestroyedDeactivatedOrDisabledMidFlightNeverCallsBack) {
    // Disabled alone, a behaviour keeps its routines: the component must end them itself.
    for (const char* how : {"destroyed", "deactivated", "disabled"}) {
        SCOPED_TRACE(how);
        // Each round uses a component of its own, so ending it leaves http_ untouched.
        auto* http = engine::GameObject::Create("Http2")->AddComponent<HttpRequestCore>();
        Seen seen;
        http->HTTPPOST(Url("/stall"), WWWForm{}, Record(seen));
        // Two frames let the request get under way, so that what follows interrupts a running
        // transfer.
        RunFrames(2);
        if (std::string_view(how) == "destroyed") {
            engine::Object::Destroy(http->gameObject());
        } else if (std::string_view(how) == "deactivated") {
            http->gameObject()->SetActive(false);
        } else {
            http->SetEnabled(false);
        }
        // The transfer ends although the server still stalls: it was cancelled.
        ASSERT_TRUE(Settle(3));
        EXPECT_EQ(seen.calls, 0);
    }
}

TEST_F(HttpRequestCoreTest, InstanceFindsTheComponentAndForgetsItWhenDestroyed) {
    EXPECT_EQ(HttpRequestCore::Instance(), http_);
    engine::Object::Destroy(http_->gameObject());
    // A frame runs between Destroy() and the check so that the removal can take effect.
    RunFrames(1);
    EXPECT_EQ(HttpRequestCore::Instance(), nullptr);
    auto* again = engine::GameObject::Create("Http3")->AddComponent<HttpRequestCore>();
    EXPECT_EQ(HttpRequestCore::Instance(), again);
}

}  // namespace
