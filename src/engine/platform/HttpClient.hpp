#pragma once
// HTTP requests, one at a time per call: Send blocks until the answer, a failure or the
// deadline, so callers run it on a worker of their own and hand the result to the main thread.
// A platform whose network never blocks (a page's `fetch`) answers through SendAsync instead.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Cuts a request short from another thread (a service going away while its request hangs).
class HttpCancel {
 public:
  // Any thread: the request in flight gives up, and so does every later one given this token.
  void Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (wake_) wake_();
  }
  bool Cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
  }
  // The platform's side: `wake` runs on the cancelling thread when Cancel comes, at once when it
  // already came; an empty one stops listening. It runs under the token's lock: keep it short.
  void Listen(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
    if (cancelled_ && wake_) wake_();
  }

 private:
  mutable std::mutex mutex_;
  bool cancelled_ = false;
  std::function<void()> wake_;
};

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string origin;  // "https://host:port", checked by the caller
  std::string target;  // "/path?query"
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // Post
  std::string contentType;
  std::chrono::milliseconds connectTimeout{1000};
  std::chrono::milliseconds readTimeout{2000};  // each wait for the server, and each write
  // The whole request, headers included, so a server trickling its answer out a byte at a time
  // cannot hold the caller for ever; zero: no bound beyond the waits above.
  std::chrono::milliseconds deadline{0};
  std::size_t maxBodyBytes = 0;  // zero: no bound
  HttpCancel* cancel = nullptr;
};

struct HttpResponse {
  enum class Failure { None, NoAnswer, TimedOut, TooLarge, Cancelled };
  Failure failure = Failure::None;
  int status = 0;     // the answer's status; 0 when there was none
  std::string body;   // read only for a 2xx answer: any other says what it has to by its status
  std::string error;  // what went wrong, for the log ("Connection", "Read")
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Whether requests to this origin can be made at all (an https one needs TLS support).
  virtual bool Accepts(std::string_view origin) = 0;
  virtual HttpResponse Send(const HttpRequest& request) = 0;
  // Sends without waiting where the platform can: `done` gets the answer later, on the main
  // thread. The request's cancel token is not kept (the caller checks it, and its own life, in
  // `done`). A blocking client answers here and now, on the caller's thread, through Send.
  virtual void SendAsync(const HttpRequest& request, std::function<void(HttpResponse)> done) {
    done(Send(request));
  }
};

}  // namespace engine
