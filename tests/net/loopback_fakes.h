/*
 * Runs an HTTP server on a free loopback port, with handlers that count, check, record and answer
 * requests, and beside it a bare socket server that breaks connections. Handlers run on the
 * server's threads while the test sets modes and reads results on its own, so modes and counters
 * are atomic and the lists sit behind a mutex. Start must come before any URL is asked for, as the
 * port is unknown until then. An S3 request passes the signature check, then the path check, and
 * only then meets the chosen failure mode.
 */
#pragma once
// Loopback stand-ins for the online services, started by the tests themselves: a Cognito
// fake that checks the shape of its calls, an S3 fake that checks each request's SigV4
// signature with an independent check (sig_v4_verifier.h), a remote-config fake and an
// analytics sink. One server, one path prefix per service.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/sig_v4_verifier.h"

namespace tarmac_test {

class FakeCloud {
 public:
  // What an S3 request gets once its signature and path are accepted. SlowDrip and NeverAnswer can
  // also be had without signing, through the /raw paths.
  enum class S3Mode { Object, Status500, Xml403, HugeBody, SlowDrip, NeverAnswer, NotJson };
  enum class ConfigMode { Answer, Status500, Slow };

  static constexpr const char* POOL_ID = "eu-west-1:0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
  // Given out by GetId and demanded back by GetCredentialsForIdentity, which proves that the
  // client carries the answer of the first call into the second.
  static constexpr const char* IDENTITY = "eu-west-1:11111111-2222-3333-4444-555555555555";
  static constexpr const char* ACCESS_KEY = "ASIAFAKEACCESSKEY";
  // Handed to the client with the credentials and used again by OnS3 to check the signature, so
  // only a client that signs with the key it was issued gets through.
  static constexpr const char* SECRET = "fakeSecretKey/ForTheLoopbackS3+Only";
  static constexpr const char* TOKEN = "FakeSessionToken//abc==";

  // Set before Start or between requests (guarded).
  std::string expectedPoolId = POOL_ID;
  std::string bucket = "tarmac-bucket";
  std::string objectKey = "gameconfig.json";
  std::string object = R"({"rp": 24, "promoMenu": 3})";
  std::atomic<S3Mode> s3Mode{S3Mode::Object};
  std::atomic<ConfigMode> configMode{ConfigMode::Answer};
  // Neither this nor slowConfigMs is atomic: set them before Start or while no request is running.
  // OnConfig reads the entries with the mutex held.
  nlohmann::json configEntries = nlohmann::json::object();
  int slowConfigMs = 3000;

  std::atomic<int> getIdCalls{0}, credentialCalls{0}, s3Calls{0}, configCalls{0}, events{0};
  // Kept apart from the call counts: a test of correct behaviour expects both to stay 0, while a
  // refused pool id raises neither.
  std::atomic<int> shapeErrors{0}, signatureErrors{0};
  // Guards the three lists below; OnConfig also holds it while it reads configEntries.
  std::mutex mutex;
  std::vector<std::string> eventBodies, configBodies, problems;

  FakeCloud() { Routes(); }
  ~FakeCloud() { Stop(); }

  void Start() {
    // The system picks a free port, so tests running side by side do not collide. Binding happens
    // on the calling thread, so port_ is set before the server thread exists.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop(), hence the thread. The loop after it holds Start back until
    // the server is running.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    // Set before stop() so that handlers in a slow mode see it and return. Otherwise the join
    // could wait for a NeverAnswer request to sit out its 20 s.
    stopping_ = true;
    // Makes Stop harmless without a Start and on a second call, such as the one from the
    // destructor after an explicit Stop.
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Cognito() const { return Base() + "/cognito/"; }
  std::string S3() const { return Base() + "/s3"; }
  // OnConfig checks the key parameter, so a client that drops the query string gets a 400.
  std::string RemoteConfig() const { return Base() + "/rc/v1/projects/tarmac/namespaces/firebase:fetch?key=KEY1"; }
  std::string Analytics() const { return Base() + "/mp/collect?measurement_id=G-TEST&api_secret=SECRET1"; }
  // One name=url pair per service, valid only after Start. Some of the URLs contain '='
  // themselves, so a reader has to split at the first one.
  std::vector<std::string> EndpointOptions() const {
    return {"cognito=" + Cognito(), "s3=" + S3(), "remote-config=" + RemoteConfig(), "analytics=" + Analytics()};
  }
  // Takes the mutex itself, so it must not be called with the mutex held: std::mutex cannot be
  // locked twice by one thread.
  void Problem(const std::string& p) {
    std::lock_guard l(mutex);
    problems.push_back(p);
  }

 private:
  void Routes() {
    server_.Post("/cognito/", [this](const httplib::Request& req, httplib::Response& res) { OnCognito(req, res); });
    server_.Get(R"(/s3/.*)", [this](const httplib::Request& req, httplib::Response& res) { OnS3(req, res); });
    // The failure modes without the signature check, for the transport's own tests.
    server_.Get("/raw/slow", [this](const httplib::Request&, httplib::Response& res) { Misbehave(S3Mode::SlowDrip, res); });
    server_.Get("/raw/never", [this](const httplib::Request&, httplib::Response& res) { Misbehave(S3Mode::NeverAnswer, res); });
    server_.Post(R"(/rc/.*)", [this](const httplib::Request& req, httplib::Response& res) { OnConfig(req, res); });
    server_.Post("/mp/collect", [this](const httplib::Request& req, httplib::Response& res) {
      // Counted before the body is stored, so a test should wait for the answer and not for this
      // counter before it reads eventBodies.
      ++events;
      std::lock_guard l(mutex);
      eventBodies.push_back(req.body);
      res.status = 204;
    });
  }

  void OnCognito(const httplib::Request& req, httplib::Response& res) {
    const std::string target = req.get_header_value("X-Amz-Target");
    // Parsing without exceptions: broken JSON gives a discarded value, which fails the is_object()
    // test below and ends in a 400.
    const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    // These two calls are anonymous, so an Authorization header counts as a mistake in the same
    // way as a wrong content type does.
    const bool shape = req.get_header_value("Content-Type") == "application/x-amz-json-1.1" &&
                       !req.has_header("Authorization") && body.is_object();
    if (!shape) {
      ++shapeErrors;
      res.status = 400;
      res.set_content(R"({"__type":"SerializationException"})", "application/x-amz-json-1.1");
      return;
    }
    if (target == "AWSCognitoIdentityService.GetId") {
      ++getIdCalls;
      // An unknown pool is a well-formed request that gets refused, so shapeErrors stays untouched
      // here, unlike for a wrong identity further down.
      if (body.value("IdentityPoolId", "") != expectedPoolId) {
        res.status = 400;
        res.set_content(R"({"__type":"NotAuthorizedException","message":"no such pool"})", "application/x-amz-json-1.1");
        return;
      }
      res.set_content(nlohmann::json{{"IdentityId", IDENTITY}}.dump(), "application/x-amz-json-1.1");
    } else if (target == "AWSCognitoIdentityService.GetCredentialsForIdentity") {
      ++credentialCalls;
      if (body.value("IdentityId", "") != IDENTITY) {
        ++shapeErrors;
        res.status = 400;
        res.set_content(R"({"__type":"ResourceNotFoundException"})", "application/x-amz-json-1.1");
        return;
      }
      nlohmann::json c{{"AccessKeyId", ACCESS_KEY}, {"SecretKey", SECRET}, {"SessionToken", TOKEN}, {"Expiration", 1.9e9}};
      res.set_content(nlohmann::json{{"IdentityId", IDENTITY}, {"Credentials", c}}.dump(), "application/x-amz-json-1.1");
    } else {
      ++shapeErrors;
      res.status = 400;
      res.set_content(R"({"__type":"UnknownOperationException"})", "application/x-amz-json-1.1");
    }
  }

  void OnS3(const httplib::Request& req, httplib::Response& res) {
    ++s3Calls;
    // Takes the target as it came over the wire, because the signature covers the path and query
    // in that form.
    SignedRequestView view{req.method, req.target, {}, req.body};
    for (const auto& [n, v] : req.headers) {
      std::string lower = n;
      // SigV4 signs header names in lower case, whatever case they were sent in. The cast to
      // unsigned char is needed because tolower is undefined for negative values.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      view.headers.emplace(lower, v);
    }
    // An empty text means that the signature is right. The checks below may overwrite it, so the
    // last one that fails gives the reason.
    std::string why = VerifySigV4(view, SECRET, "eu-west-1", "s3");
    const std::string auth = req.get_header_value("Authorization");
    // The Authorization header lists the names of the signed headers. A signature can be correct
    // and still leave one of these out, so each name is looked for by itself.
    for (const char* h : {"x-amz-date", "x-amz-content-sha256", "x-amz-security-token", "host"}) {
      if (auth.find(h) == std::string::npos) why = std::string(h) + " not signed";
    }
    if (req.get_header_value("x-amz-security-token") != TOKEN) why = "wrong session token";
    if (!why.empty()) {
      ++signatureErrors;
      Problem("S3 signature: " + why);
      res.status = 403;
      res.set_content("<?xml version=\"1.0\"?><Error><Code>SignatureDoesNotMatch</Code></Error>", "application/xml");
      return;
    }
    // Comes after the signature check, so a wrong bucket or key in a well-signed request gives a
    // 404 and does not count as a signature error.
    if (req.target != "/s3/" + bucket + "/" + objectKey) {
      res.status = 404;
      res.set_content("<Error><Code>NoSuchKey</Code><Message>The specified key does not exist.</Message></Error>",
                      "application/xml");
      return;
    }
    Misbehave(s3Mode.load(), res);
  }

  void Misbehave(S3Mode mode, httplib::Response& res) {
    switch (mode) {
      case S3Mode::Object: res.set_content(object, "application/json"); return;
      case S3Mode::NotJson: res.set_content("<html>Sign in to the hotel wifi</html>", "text/html"); return;
      case S3Mode::Status500: res.status = 500; res.set_content("<Error><Code>InternalError</Code></Error>", "application/xml"); return;
      case S3Mode::Xml403: res.status = 403; res.set_content("<Error><Code>AccessDenied</Code><Message>Access Denied</Message></Error>", "application/xml"); return;
      case S3Mode::HugeBody:
        // 1 GiB announced and streamed; the client must stop at its cap.
        res.set_content_provider(std::size_t{1} << 30, "application/json",
                                 [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                   // One 64 KiB block is reused for all writes, so the 1 GiB takes
                                   // 16384 of them and hardly any memory.
                                   static const std::string chunk(64 * 1024, ' ');
                                   // The min keeps the last write within the announced length. A
                                   // failed write returns false, which ends the stream when the
                                   // client hangs up.
                                   return sink.write(chunk.data(), std::min(length, chunk.size()));
                                 });
        return;
      case S3Mode::SlowDrip:
        // Chunked, so no length is announced and the client cannot tell how much is still to come.
        // One space every 200 ms keeps the connection busy without ever finishing.
        res.set_chunked_content_provider("application/json", [this](std::size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          return !stopping_ && sink.write(" ", 1);
        });
        return;
      case S3Mode::NeverAnswer:
        // Up to 400 * 50 ms = 20 s, longer than the client's default total limit of 15 s. Sleeping
        // in short steps lets Stop end the wait within about 50 ms.
        for (int i = 0; i < 400 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        res.status = 500;
        return;
    }
  }

  void OnConfig(const httplib::Request& req, httplib::Response& res) {
    ++configCalls;
    {
      // Locked only in this block: the slow mode below must not sleep with the mutex held, and the
      // lock taken further down would block on it. The body is stored before any check, so refused
      // requests are recorded too.
      std::lock_guard l(mutex);
      configBodies.push_back(req.body);
    }
    const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("app_instance_id") || !body.contains("app_id") ||
        req.get_param_value("key") != "KEY1") {
      ++shapeErrors;
      res.status = 400;
      return;
    }
    if (configMode == ConfigMode::Status500) {
      res.status = 500;
      return;
    }
    if (configMode == ConfigMode::Slow) {
      // Waits in steps of 20 ms, so 1000 ms makes 50 steps, and looks at stopping_ before each
      // one.
      for (int i = 0; i < slowConfigMs / 20 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::lock_guard l(mutex);
    res.set_content(nlohmann::json{{"entries", configEntries}, {"state", "UPDATE"}, {"templateVersion", "7"}}.dump(),
                    "application/json");
  }

  httplib::Server server_;
  // Must be joined before it is destroyed, or the program would terminate; the destructor sees to
  // that through Stop.
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
};

// Accepts connections and resets each one at once (RST, not a clean close).
class ResetServer {
 public:
  // The socket is bound and listening before the thread starts, so Url() can be used as soon as
  // the object exists. Port 0 in the zeroed address lets the system choose, and getsockname reads
  // the choice back.
  ResetServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 8);
    thread_ = std::thread([this] {
      while (!stop_) {
        int c = ::accept(fd_, nullptr, nullptr);
        // Accept fails once the destructor has shut the socket down, and that is the way out of
        // the loop.
        if (c < 0) break;
        // Waits for the first bytes of the request, so the reset meets a client that has begun to
        // send and not one still connecting.
        char buf[512];
        (void)::recv(c, buf, sizeof buf, 0);
        // Lingering switched on with a time of 0 makes close() drop the connection with an RST
        // instead of the normal goodbye.
        linger l{1, 0};
        ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(c);
      }
    });
  }
  ~ResetServer() {
    // Set before the shutdown, which wakes the thread out of accept; without that wake-up the join
    // below could wait for ever.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tarmac_test
