#pragma once
// A machine without threads whose network answers later (a page's fetch), for one test: the
// requests wait in LaterHttp until the test answers them, as the browser's event loop would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/BackgroundWork.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/Platform.hpp"

namespace testing_support {

class LaterHttp final : public engine::HttpClient {
 public:
  struct Sent {
    engine::HttpRequest request;
    std::function<void(engine::HttpResponse)> done;
  };
  bool Accepts(std::string_view) override { return true; }
  engine::HttpResponse Send(const engine::HttpRequest&) override {
    ADD_FAILURE() << "a page's network never blocks";
    return {};
  }
  void SendAsync(const engine::HttpRequest& request,
                 std::function<void(engine::HttpResponse)> done) override {
    sent.push_back({request, std::move(done)});
  }
  std::vector<Sent> sent;
};

class NoBackgroundThreads final : public engine::BackgroundWork {
 public:
  bool HasThreads() const override { return false; }
  std::unique_ptr<Job> Start(std::function<void()>) override { return nullptr; }
};

// Installs a copy of the current platform with no threads and LaterHttp, for one test.
class ThreadlessPlatform {
 public:
  ThreadlessPlatform() : saved_(engine::platform::Current()) {
    engine::Platform p = saved_;
    p.http = http_;
    p.background = std::make_shared<NoBackgroundThreads>();
    engine::platform::Use(std::move(p));
  }
  ~ThreadlessPlatform() { engine::platform::Use(saved_); }
  ThreadlessPlatform(const ThreadlessPlatform&) = delete;
  ThreadlessPlatform& operator=(const ThreadlessPlatform&) = delete;
  LaterHttp& Http() { return *http_; }

 private:
  engine::Platform saved_;
  std::shared_ptr<LaterHttp> http_ = std::make_shared<LaterHttp>();
};

}  // namespace testing_support
