#pragma once
// HTTP and HTTPS by cpp-httplib (OpenSSL for TLS), one client per request.
#include "engine/platform/HttpClient.hpp"

namespace desktop {

class HttplibClient final : public engine::HttpClient {
 public:
  bool Accepts(std::string_view origin) override;
  engine::HttpResponse Send(const engine::HttpRequest& request) override;
};

}  // namespace desktop
