#pragma once
// A configuration server on the loopback interface: GET /config answers with the body and the
// status it was last given, from a thread of its own.
#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class LocalServer {
 public:
  explicit LocalServer(std::string body = "{}", int status = 200);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  void Serve(std::string body, int status = 200);
  void Stop();
  std::string Url() const;
  int Port() const { return port_; }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::string body_;
  int status_ = 200;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace testing_support
