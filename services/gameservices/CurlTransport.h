#pragma once
// HTTP over libcurl on one worker thread: requests run in order, one connection kept alive.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "services/gameservices/HttpTransport.h"

class CurlTransport : public IHttpTransport {
 public:
  CurlTransport();
  // Ends a request in progress at once and drops the queued ones unanswered.
  ~CurlTransport() override;

  void Send(HttpRequest request, std::function<void(HttpResponse)> done) override;
  void Poll() override;

 private:
  struct Job {
    HttpRequest request;
    std::function<void(HttpResponse)> done;
    HttpResponse response;
  };
  void Run();
  HttpResponse Perform(void* curl, const HttpRequest& request);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queued_;
  std::deque<Job> finished_;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};
