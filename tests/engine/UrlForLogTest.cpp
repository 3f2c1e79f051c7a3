#include <gtest/gtest.h>

#include <string>

#include "engine/UrlForLog.hpp"

namespace {

using engine::UrlForLog;

TEST(UrlForLogTest, PasswordsQueriesAndFragmentsNeverReachTheLog) {
  const std::string longPassword(300, 'p');
  struct Case {
    std::string url;
    std::string logged;
  };
  const Case cases[] = {
      {"http://example.com/config", "http://example.com/config"},
      {"http://admin:p@ssw0rd@host/config", "http://***@host/config"},
      {"https://user:secret@example.com:8443/c?api_key=k1#t", "https://***@example.com:8443/c"},
      {"http://user:p\xc3\xa4sswort@host/", "http://***@host/"},
      {"http://\xff\xfe:\x01@host", "http://***@host"},
      {"http://host/config?api_key=k1&v=2", "http://host/config"},
      {"http://host/config#access_token=t1", "http://host/config"},
      {"http://host?api_key=k1", "http://host"},
      {"http://host#t1", "http://host"},
      {"http://host/users/@me", "http://host/users/@me"},  // a path may hold an '@'
      {"HTTPS://U:P@Host", "HTTPS://***@Host"},
      {"ftp://u:pw@host/file", "ftp://***@host/file"},
      {"user:secret@host/x", "***@host/x"},
      {"http?x=secret://u:pw@host", "http"},  // not a scheme: the query starts at the '?'
      {"http://" + longPassword + "@host", "http://***@host"},
      {"http://example.com/\r\nX-Injected: 1", "http://example.com/??X-Injected: 1"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlForLog(c.url), c.logged) << c.url;

  const std::string longPath = "http://host/" + std::string(300, 'a');
  EXPECT_EQ(UrlForLog(longPath), longPath.substr(0, engine::kUrlForLogMaxLength));
}

}  // namespace
