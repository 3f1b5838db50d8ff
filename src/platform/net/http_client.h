#pragma once
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/net/http_message.h"

namespace engine::net {

// Sends requests with libcurl, each on a thread of its own, so that a slow or dead server
// never holds up the caller, and hands every completion to `post` (the main-thread queue).
// TLS peers are always verified; redirects are not followed; plain http goes to loopback
// hosts only. Destroying the client stops the transfers still running (they complete with
// an error that is never delivered) and joins their threads.
class HttpClient {
 public:
  using Post = std::function<void(std::function<void()>)>;
  using Callback = std::function<void(HttpResponse)>;

  explicit HttpClient(Post post, HttpLimits limits = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void Send(HttpRequest request, Callback done);
  // Transfers not yet handed back.
  int inFlight() const { return inFlight_.load(); }
  const HttpLimits& limits() const { return limits_; }

  // The blocking transfer the threads run; `cancel` (may be null) stops it early.
  static HttpResponse Perform(const HttpRequest& request, const HttpLimits& limits,
                              const std::atomic<bool>* cancel = nullptr);

 private:
  struct Job {
    std::thread thread;
    std::atomic<bool> finished{false};
  };
  void Reap();

  Post post_;
  HttpLimits limits_;
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  std::atomic<int> inFlight_{0};
  std::mutex mutex_;
  std::list<std::unique_ptr<Job>> jobs_;
};

}  // namespace engine::net
