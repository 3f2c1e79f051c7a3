/*
 * Serves a settable body and status over loopback HTTP and records what is posted. The constructor
 * binds the port, then starts a thread that listens until Stop(). Handlers run off the test's
 * thread, so body, status, posts and delay are shared under one mutex.
 */
#include "support/LocalServer.hpp"

#include <chrono>
#include <utility>

namespace testing_support {

using namespace std::chrono_literals;

LocalServer::LocalServer(std::string body, int status, int port)
    : body_(std::move(body)), status_(status) {
  server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    response.status = status_;
    response.set_content(body_, "application/json");
  });
  server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
    std::chrono::milliseconds delay{0};
    {
      std::lock_guard lock(mutex_);
      posts_.push_back(request.body);
      delay = delay_;
      response.status = status_;
      response.set_content(body_, "application/json");
    }
    // Sleeps after the lock is released, so Posts() and Serve() don't wait out the delay; the post
    // is already recorded by then.
    std::this_thread::sleep_for(delay);
  });
  // Binding comes before the thread starts, so port_ is settled by the time Url() can be called. A
  // fixed port that can't be bound gives -1.
  if (port == 0)
    port_ = server_.bind_to_any_port("127.0.0.1");
  else
    port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() before the server runs would be lost and leave the thread listening for ever.
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
}

LocalServer::~LocalServer() { Stop(); }

void LocalServer::Serve(std::string body, int status) {
  std::lock_guard lock(mutex_);
  body_ = std::move(body);
  status_ = status;
}

void LocalServer::Stop() {
  // A second call, such as the destructor's after an explicit Stop(), finds no thread to join and
  // returns.
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

std::string LocalServer::CollectUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/collect";
}

std::vector<std::string> LocalServer::Posts() {
  std::lock_guard lock(mutex_);
  return posts_;
}

void LocalServer::DelayAnswers(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

std::string LocalServer::Url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/config";
}

}  // namespace testing_support
