#pragma once
// HTTP in the browser build through emscripten_fetch: the browser runs the requests, their
// answers are collected as they come and handed out by Poll() (everything on the main thread).

#include <deque>
#include <memory>
#include <utility>

#include "services/gameservices/HttpTransport.h"

class FetchTransport : public IHttpTransport {
 public:
  FetchTransport();
  // Requests still running answer into nothing.
  ~FetchTransport() override = default;

  void Send(HttpRequest request, std::function<void(HttpResponse)> done) override;
  void Poll() override;

  // Answers that arrived and wait for Poll(); shared with the requests in flight.
  struct Inbox {
    std::deque<std::pair<std::function<void(HttpResponse)>, HttpResponse>> answers;
  };

 private:
  std::shared_ptr<Inbox> inbox_;
};
