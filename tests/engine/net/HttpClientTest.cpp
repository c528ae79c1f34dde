/*
 * Runs the HTTP client against a server on the loopback interface and checks its results, its
 * error reporting, its address rules and its escaping. A request proceeds while the test steps
 * frames, so both fixtures have a Finish loop that steps until the request is done or a time bound
 * passes. One fixture names its host through a setting, the other passes whole addresses. Server
 * handlers run on other threads, so what they share with a test is either guarded by a mutex or
 * read only after the request has finished.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/runtime/MainThread.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/LoopbackServer.h"

namespace {

using engine::net::HttpClient;
using engine::net::HttpError;
using engine::net::HttpRequestOptions;
using engine::net::HttpResponse;

class HttpClientTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200000, 'a'), "text/plain");
        });
        // Gives a real answer with an error status, to tell it apart from a transfer that failed.
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // Answers only once the test ends (the bound only keeps a broken run from hanging), so
        // a time-out or a cancel is never raced by the answer on a busy machine.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(releaseMutex_);
            // The predicate covers a spurious wake-up and also a release that came before the
            // handler began to wait.
            released_.wait_for(lock, std::chrono::seconds(120), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        server_.Start();
        // Makes the name test.host lead to this server. The requests pass that name, not an
        // address, so a name without a setting can be tested too.
        server_.PointSetting("test.host");
    }
    void TearDown() override {
        {
            // The flag is set under the mutex and the notify follows, so a waiting handler cannot
            // miss it. Without the release the handler would sit out its 120 seconds.
            std::lock_guard lock(releaseMutex_);
            release_ = true;
        }
        released_.notify_all();
        EngineTest::TearDown();
    }

    // Frames in real time until the request is done; the bound is generous, for a busy machine.
    bool Finish(const std::shared_ptr<engine::net::HttpRequest>& request, double seconds = 60) {
        // The steady clock is used because a change of the wall clock must not shorten or stretch
        // the bound.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!request->isDone()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // The completion callback is expected on the main thread, so the loop has to run
            // frames; sleeping alone would not deliver it.
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::testing::LoopbackServer server_;
    std::mutex releaseMutex_;
    std::condition_variable released_;
    bool release_ = false;
};

TEST_F(HttpClientTest, GetsTextAndCompletesOnTheMainThread) {
    bool onMain = false;
    std::string body;
    auto request = HttpClient::GetText("test.host", "/text", {}, [&](const HttpResponse& r) {
        onMain = engine::MainThread::IsMainThread();
        body = r.text;
    });
    ASSERT_TRUE(Finish(request));
    EXPECT_TRUE(request->response().ok());
    EXPECT_EQ(request->response().status, 200);
    EXPECT_EQ(body.size(), 200000u);
    EXPECT_TRUE(onMain);
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
}

// Each row pairs a request with the error and status it must end in. A 404 is an answer, so its
// error is None and its status is kept, yet ok() is false. The other three have no usable answer
// and report status 0.
TEST_F(HttpClientTest, FailuresAreReportedNeverAsSuccess) {
    struct Case {
        const char* name;
        const char* host;
        const char* path;
        HttpRequestOptions options;
        HttpError error;
        int status;
    };
    HttpRequestOptions small;
    // The body of /text is 200000 bytes, far over this cap, so the transfer must end as TooLarge
    // and hand over no partial text.
    small.maxBytes = 1000;
    HttpRequestOptions quick;
    quick.timeoutMs = 150;
    const Case cases[] = {
        {"status", "test.host", "/missing", {}, HttpError::None, 404},
        {"size cap", "test.host", "/text", small, HttpError::TooLarge, 0},
        {"time-out", "test.host", "/slow", quick, HttpError::Timeout, 0},
        {"no host", "test.nothing", "/text", {}, HttpError::NoHost, 0},
    };
    for (const auto& c : cases) {
        auto request = HttpClient::GetText(c.host, c.path, c.options, nullptr);
        ASSERT_TRUE(Finish(request)) << c.name;
        EXPECT_FALSE(request->response().ok()) << c.name;
        EXPECT_EQ(request->response().error, c.error) << c.name;
        EXPECT_EQ(request->response().status, c.status) << c.name;
        // Text may come only with a status: a failed transfer must not leave half a body behind.
        EXPECT_TRUE(request->response().text.empty() || c.status != 0) << c.name;
        // The message must not reveal the address behind the host name, since it may end up in
        // front of a player or in a log.
        EXPECT_EQ(request->response().errorMessage.find("127.0.0.1"), std::string::npos) << c.name;
    }
}

TEST_F(HttpClientTest, CancelStopsTheTransfer) {
    int completions = 0;
    auto request = HttpClient::GetText("test.host", "/slow", {}, [&](const HttpResponse&) { ++completions; });
    Step();
    request->Cancel();
    ASSERT_TRUE(Finish(request));  // the server never answers while the test runs
    EXPECT_EQ(request->response().error, HttpError::Cancelled);
    // A cancelled request still completes, exactly once, so a caller waiting on the callback is
    // not left hanging.
    EXPECT_EQ(completions, 1);
}

// Whole-address requests: bytes come back whole, multipart sections arrive as sections, and the
// address rules hold before anything is sent.
class HttpClientAddressTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The server speaks plain HTTP on loopback, which the client refuses unless this setting
        // is on.
        engine::Settings::Set("net.allowLoopbackHttp", true);
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length is explicit because the bytes hold NULs: built from the literal alone,
            // the string would stop after 4 bytes instead of 7.
            res.set_content(std::string("\x89PNG\0\0\xff", 7), "application/octet-stream");
        });
        server_.server().Post("/multi", [this](const httplib::Request& req, httplib::Response& res) {
            // Written on a server thread before the reply is sent. The test reads these members
            // only once Finish has seen the request complete.
            text_ = req.get_file_value("note").content;
            file_ = req.get_file_value("snapshot").content;
            fileName_ = req.get_file_value("snapshot").filename;
            res.set_content("ok", "text/plain");
        });
        server_.Start();
    }
    bool Finish(const std::shared_ptr<engine::net::HttpRequest>& request) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->isDone()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    engine::testing::LoopbackServer server_;
    std::string text_, file_, fileName_;
};

TEST_F(HttpClientAddressTest, BytesAndMultipartSectionsArriveWhole) {
    auto get = HttpClient::Get(server_.baseUrl() + "/bytes", {}, nullptr);
    ASSERT_TRUE(Finish(get));
    EXPECT_EQ(get->text(), std::string("\x89PNG\0\0\xff", 7));

    // Holds what could break a multipart body: a NUL, and a line break followed by two dashes,
    // which is how a section boundary starts. The count of 9 takes in the literal's closing NUL,
    // so the data also ends in a zero byte.
    const std::string blob("a\0b\r\n--c", 9);
    auto post = HttpClient::PostMultipart(server_.baseUrl() + "/multi",
                                          {{"note", "é & +", "", ""}, {"snapshot", blob, "save.txt", ""}}, {},
                                          nullptr);
    ASSERT_TRUE(Finish(post));
    EXPECT_TRUE(post->response().ok());
    EXPECT_EQ(text_, "é & +");
    EXPECT_EQ(file_, blob);
    EXPECT_EQ(fileName_, "save.txt");
}

// HTTPS passes whatever the setting says. Plain HTTP passes only for the numeric loopback address
// and only with the setting on; the name localhost is refused even then, as are other schemes,
// malformed text and an empty string.
TEST_F(HttpClientAddressTest, OnlyHttpsOrLoopbackUnderTheTestSetting) {
    struct Case {
        std::string url;
        bool loopbackSetting;
        bool allowed;
    };
    const Case cases[] = {
        {"https://games.example.invalid/api", false, true},
        {"http://games.example.invalid/api", true, false},
        {"http://127.0.0.1:8080/api", true, true},
        {"http://127.0.0.1:8080/api", false, false},
        {"http://localhost:8080/api", true, false},
        {"ftp://games.example.invalid/x", true, false},
        {"file:///etc/passwd", true, false},
        {"not an address", true, false},
        {"", true, false},
    };
    for (const auto& c : cases) {
        engine::Settings::Set("net.allowLoopbackHttp", c.loopbackSetting);
        EXPECT_EQ(HttpClient::IsAllowedUrl(c.url), c.allowed) << c.url;
    }
    // A refused address still yields a request object, which finishes with an error like any
    // other, so callers need no separate path for it.
    auto refused = HttpClient::Get("file:///etc/passwd", {}, nullptr);
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(refused->response().error, HttpError::Refused);
    EXPECT_TRUE(refused->isNetworkError());
}

// Needs no engine fixture, as escaping is a plain function of its text. In the second row &
// becomes %26, = becomes %3D and / becomes %2F, so a value cannot add a parameter of its own; the
// space becomes %20, not a plus sign.
TEST(HttpClientEscapeTest, KeepsOnlyUnreservedCharacters) {
    const struct {
        std::string_view text;
        std::string_view escaped;
    } cases[] = {
        {"a-Z_0.~", "a-Z_0.~"},
        {"1&gid=2/../x y", "1%26gid%3D2%2F..%2Fx%20y"},
        {"", ""},
        {"a+b*c%d", "a%2Bb%2Ac%25d"},
        {"caf\xC3\xA9 \xC3\xB1", "caf%C3%A9%20%C3%B1"},  // UTF-8 bytes one by one, upper-case hex
        {std::string_view("a\0b", 3), "a%00b"},          // a NUL inside is a byte like any other
        {"\x7F\xFF", "%7F%FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpClient::Escape(c.text), c.escaped) << c.text;
}

}  // namespace
