#pragma once
// A configuration server on the loopback interface: GET /config answers with the body and the
// status it was last given, from a thread of its own. It also collects: POST /collect keeps
// the request's body and answers with the same body and status, after the delay it was given.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalServer {
 public:
  // port 0: any free port.
  explicit LocalServer(std::string body = "{}", int status = 200, int port = 0);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  void Serve(std::string body, int status = 200);
  void Stop();
  std::string Url() const;
  std::string CollectUrl() const;
  // Bodies of the posts received so far, oldest first.
  std::vector<std::string> Posts();
  void DelayAnswers(std::chrono::milliseconds delay);
  int Port() const { return port_; }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::string body_;
  int status_ = 200;
  std::vector<std::string> posts_;
  std::chrono::milliseconds delay_{0};
  int port_ = 0;
  std::thread thread_;
};

}  // namespace testing_support
