/*
 * Send starts a thread that runs Perform, posts the completion and then marks its Job finished;
 * later calls to Send reap finished jobs, and the destructor joins the rest. One shared cancel
 * flag ties these together: the progress callback polls it to abort a transfer, the thread checks
 * it before posting, and the posted completion checks it again before touching the client. Perform
 * also works without a client and reports failures in the response's error.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

#include "platform/net/url.h"

namespace engine::net {

std::string HttpResponse::Describe() const {
  if (!error.empty()) return error;
  return "HTTP " + std::to_string(status);
}

namespace {

void GlobalInit() {
  // Transfers start on several threads, and libcurl needs its global setup done once before use;
  // call_once makes the other threads wait for it.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string* body;
  std::size_t cap;
  bool overflow = false;
  const std::atomic<bool>* cancel;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Checked before the append, so the body never grows past the cap: with a cap of 10 and 8 bytes
  // held, a chunk of 2 fits and a chunk of 3 is refused. This also covers answers that announce no
  // length for CURLOPT_MAXFILESIZE_LARGE to judge up front.
  if (t->body->size() + n > t->cap) {
    t->overflow = true;
    return 0;  // stops the transfer: the rest of the body is never read
  }
  t->body->append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A non-zero return makes curl abort with CURLE_ABORTED_BY_CALLBACK, which CurlError words as
  // "cancelled".
  return (t->cancel && t->cancel->load()) ? 1 : 0;
}

std::string CurlError(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "timed out";
    case CURLE_COULDNT_CONNECT: return "could not connect";
    case CURLE_COULDNT_RESOLVE_HOST: return "could not resolve the host";
    case CURLE_RECV_ERROR: return "connection reset while receiving";
    case CURLE_SEND_ERROR: return "connection reset while sending";
    case CURLE_GOT_NOTHING: return "the server closed the connection without an answer";
    case CURLE_PARTIAL_FILE: return "the answer was cut short";
    case CURLE_PEER_FAILED_VERIFICATION: return "the server's certificate did not verify";
    case CURLE_SSL_CONNECT_ERROR: return "TLS handshake failed";
    case CURLE_ABORTED_BY_CALLBACK: return "cancelled";
    default: return curl_easy_strerror(code);
  }
}

}  // namespace

HttpResponse HttpClient::Perform(const HttpRequest& request, const HttpLimits& limits,
                                 const std::atomic<bool>* cancel) {
  HttpResponse out;
  if (std::string why = Url::CheckAllowed(request.url); !why.empty()) {
    out.error = "address refused: " + why;
    return out;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "no HTTP client";
    return out;
  }
  Transfer t{&out.body, limits.maxBodyBytes, false, cancel};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // curl adds "Expect: 100-continue" to larger POSTs; our peers answer at once.
  headers = curl_slist_append(headers, "Expect:");

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Signal-based time-outs do not suit transfers on several threads, so libcurl is told not to use
  // signals.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  // Progress callbacks are off by default; without this line the cancel flag would not be polled
  // during a transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // curl keeps this pointer without copying the bytes, so request.body must stay unchanged until
    // the transfer ends. The explicit size below lets a body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
  char* type = nullptr;
  // curl owns this string and frees it in curl_easy_cleanup, hence the copy.
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) out.contentType = type;
  // The overflow flag is tested first because a refused chunk ends the transfer as a write error,
  // which would hide the real cause.
  if (t.overflow || code == CURLE_FILESIZE_EXCEEDED) {
    out.error = "the answer is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    out.error = CurlError(code);
  }
  // A transfer can fail after part of the body has arrived; a response with an error carries no
  // body.
  if (!out.error.empty()) out.body.clear();
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return out;
}

HttpClient::HttpClient(Post post, HttpLimits limits) : post_(std::move(post)), limits_(limits) {}

HttpClient::~HttpClient() {
  // Raised before the joins, so that running transfers abort at a progress poll instead of lasting
  // until their time-out.
  cancel_->store(true);
  std::lock_guard lock(mutex_);
  for (auto& job : jobs_) {
    if (job->thread.joinable()) job->thread.join();
  }
}

// Needs mutex_ held, as Send does. Joining only finished jobs keeps the wait short, and the join
// must precede the erase because destroying a joinable std::thread terminates the program.
void HttpClient::Reap() {
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if ((*it)->finished.load()) {
      (*it)->thread.join();
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
}

void HttpClient::Send(HttpRequest request, Callback done) {
  std::lock_guard lock(mutex_);
  Reap();
  auto job = std::make_unique<Job>();
  // The list holds Jobs by pointer, so this address stays valid while the list changes, until the
  // thread has been joined.
  Job* raw = job.get();
  ++inFlight_;
  // The thread holds what it needs by value; the cancel flag outlives the client.
  job->thread = std::thread([this, raw, request = std::move(request), done = std::move(done), cancel = cancel_,
                             limits = limits_, post = post_]() mutable {
    HttpResponse response = Perform(request, limits, cancel.get());
    if (!cancel->load()) {
      post([this, cancel, done = std::move(done), response = std::move(response)]() mutable {
        // Relies on the client being destroyed on the thread that runs completions, so that it
        // cannot vanish between this check and the decrement.
        if (cancel->load()) return;  // the client is gone
        --inFlight_;
        done(std::move(response));
      });
    }
    // The thread's last use of its Job: from here on Reap may join and delete it.
    raw->finished.store(true);
  });
  jobs_.push_back(std::move(job));
}

}  // namespace engine::net
