#pragma once
// HTTP for the online game services: requests go out off the main thread, and their answers
// come back on the main thread, from Poll().

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ILog;

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct HttpResponse {
  int status = 0;  // 0: no answer (no connection, timeout, cut off)
  std::string body;
  std::string error;       // why there was no answer
  std::string retryAfter;  // the Retry-After header, if any
};

class IHttpTransport {
 public:
  virtual ~IHttpTransport() = default;
  // Queues `request`; `done` runs once, from a later Poll().
  virtual void Send(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
  // Runs the callbacks of the requests that have finished. Main thread only.
  virtual void Poll() = 0;
};

// The build's transport (libcurl on the desktop); null where the build has none (with a log
// line saying so).
std::unique_ptr<IHttpTransport> MakePlatformTransport(ILog& log);
