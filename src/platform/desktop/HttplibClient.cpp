#include "platform/desktop/HttplibClient.hpp"

#include <httplib.h>

#include <condition_variable>
#include <optional>
#include <thread>

namespace desktop {

namespace {

// Cuts a request short once its deadline has passed, or at once when its token is cancelled.
// cpp-httplib's timeouts bound each wait for the server, not the request, so a server that
// trickles its headers out would otherwise hold the caller for ever.
class RequestWatchdog {
 public:
  RequestWatchdog(httplib::Client& client,
                  std::optional<std::chrono::steady_clock::time_point> deadline,
                  engine::HttpCancel* cancel)
      : client_(client), deadline_(deadline), cancel_(cancel), thread_([this] { Watch(); }) {
    if (cancel_) cancel_->Listen([this] { CutNow(); });
  }
  ~RequestWatchdog() {
    if (cancel_) cancel_->Listen(nullptr);
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  RequestWatchdog(const RequestWatchdog&) = delete;
  RequestWatchdog& operator=(const RequestWatchdog&) = delete;

  // Whether the deadline cut the request.
  bool TimedOut() {
    std::lock_guard lock(mutex_);
    return timedOut_;
  }
  bool Cut() {
    std::lock_guard lock(mutex_);
    return cutNow_;
  }

 private:
  void CutNow() {
    {
      std::lock_guard lock(mutex_);
      cutNow_ = true;
    }
    wake_.notify_all();
  }

  void Watch() {
    std::unique_lock lock(mutex_);
    const auto woken = [this] { return done_ || cutNow_; };
    if (deadline_)
      wake_.wait_until(lock, *deadline_, woken);
    else
      wake_.wait(lock, woken);
    if (done_) return;
    timedOut_ = !cutNow_;
    // A stop that comes before the client has its socket does nothing, so keep cutting until
    // the request has given up.
    while (!done_) {
      lock.unlock();
      client_.stop();
      lock.lock();
      wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; });
    }
  }

  httplib::Client& client_;
  const std::optional<std::chrono::steady_clock::time_point> deadline_;
  engine::HttpCancel* const cancel_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool cutNow_ = false;
  bool timedOut_ = false;
  std::thread thread_;  // last: starts after everything above exists
};

bool IsOk(int status) { return status >= 200 && status < 300; }

}  // namespace

bool HttplibClient::Accepts(std::string_view origin) {
  return httplib::Client(std::string(origin)).is_valid();
}

engine::HttpResponse HttplibClient::Send(const engine::HttpRequest& request) {
  using Failure = engine::HttpResponse::Failure;
  engine::HttpResponse out;
  httplib::Client client(request.origin);
  if (!client.is_valid()) {
    out.failure = Failure::NoAnswer;
    out.error = "no client for this address";
    return out;
  }
  client.set_connection_timeout(request.connectTimeout);
  client.set_read_timeout(request.readTimeout);
  client.set_write_timeout(request.readTimeout);
  if (request.cancel && request.cancel->Cancelled()) {
    out.failure = Failure::Cancelled;
    return out;
  }
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (request.deadline.count() > 0) deadline = std::chrono::steady_clock::now() + request.deadline;
  std::optional<RequestWatchdog> watchdog;
  if (deadline || request.cancel) watchdog.emplace(client, deadline, request.cancel);

  const httplib::Headers headers(request.headers.begin(), request.headers.end());
  bool tooLarge = false;
  const bool get = request.method == engine::HttpRequest::Method::Get;
  httplib::Result result =
      get ? client.Get(
                request.target, headers,
                [&](const httplib::Response& response) {
                  out.status = response.status;
                  return IsOk(out.status);
                },
                [&](const char* data, std::size_t length) {
                  if (request.maxBodyBytes > 0 && out.body.size() + length > request.maxBodyBytes) {
                    tooLarge = true;
                    return false;
                  }
                  out.body.append(data, length);
                  return true;
                })
          : client.Post(request.target, headers, request.body, request.contentType);
  if (!get && result) {
    out.status = result->status;
    if (IsOk(out.status)) {
      if (request.maxBodyBytes > 0 && result->body.size() > request.maxBodyBytes)
        tooLarge = true;
      else
        out.body = std::move(result->body);
    }
  }
  if (tooLarge) {
    out.failure = Failure::TooLarge;
    out.body.clear();
  } else if (watchdog && watchdog->Cut()) {
    out.failure = Failure::Cancelled;
  } else if (watchdog && watchdog->TimedOut()) {
    out.failure = Failure::TimedOut;
  } else if (!result && (out.status == 0 || IsOk(out.status))) {
    // No answer, or one cut off in its body (an answer of another status is left unread).
    out.failure = Failure::NoAnswer;
    out.error = httplib::to_string(result.error());
    out.body.clear();
  }
  return out;
}

}  // namespace desktop
