// Built into desktop builds with libcurl only.
#ifdef GAME_HTTP_CURL
#include "services/gameservices/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace {
constexpr long kConnectTimeoutSeconds = 3;
constexpr long kRequestTimeoutSeconds = 10;
constexpr std::size_t kMaxResponseBytes = 1 << 20;

struct Received {
  std::string body;
  std::string retryAfter;
  const std::atomic<bool>* stopping;
};

// libcurl delivers the body in pieces, so the total is checked before each append. A body of
// exactly 1048576 bytes passes; one byte more makes the transfer fail, and Perform then answers
// with status 0, an error and no partial body.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* received = static_cast<Received*>(user);
  if (received->body.size() + size * count > kMaxResponseBytes) return 0;  // ends the transfer
  received->body.append(data, size * count);
  return size * count;
}

// Runs once per header line, whose bytes are not null-terminated, hence the explicit length.
// Returning anything but the full size would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  std::string line(data, size * count);
  std::string lower = line;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  constexpr std::string_view kName = "retry-after:";
  if (lower.rfind(kName, 0) == 0) {
    std::string value = line.substr(kName.size());
    // For "Retry-After: 120\r\n" the value starts as " 120\r\n" and ends as "120". If only blanks
    // are left, npos here erases everything, and on the next line npos + 1 wraps to 0, which is
    // harmless on an empty string.
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t\r\n") + 1);
    static_cast<Received*>(user)->retryAfter = value;
  }
  return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Read without the lock: a late look only delays the stop by one progress call.
  return *static_cast<Received*>(user)->stopping ? 1 : 0;
}
}  // namespace

CurlTransport::CurlTransport() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // Started last, once libcurl is initialised, because Run() uses it straight away.
  worker_ = std::thread([this] { Run(); });
}

CurlTransport::~CurlTransport() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that the worker cannot miss it between testing its wait condition and
    // falling asleep.
    stopping_ = true;
  }
  wake_.notify_all();
  // Run() frees its curl handle on the way out, so the join has to come before the global cleanup.
  worker_.join();
  curl_global_cleanup();
}

void CurlTransport::Send(HttpRequest request, std::function<void(HttpResponse)> done) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(Job{std::move(request), std::move(done), {}});
  }
  wake_.notify_one();
}

void CurlTransport::Poll() {
  std::deque<Job> due;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole batch lets the callbacks run without the lock. A callback may therefore
    // call Send(), which locks the same mutex; jobs that finish meanwhile wait for the next
    // Poll().
    due.swap(finished_);
  }
  for (auto& job : due)
    if (job.done) job.done(std::move(job.response));
}

void CurlTransport::Run() {
  CURL* curl = curl_easy_init();
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
      // Tested before the queue, so a stop wins over jobs still waiting.
      if (stopping_) break;
      job = std::move(queued_.front());
      queued_.pop_front();
    }
    job.response =
        curl ? Perform(curl, job.request) : HttpResponse{0, "", "libcurl unavailable", ""};
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(job));
  }
  if (curl) curl_easy_cleanup(curl);
}

HttpResponse CurlTransport::Perform(void* handle, const HttpRequest& request) {
  CURL* curl = static_cast<CURL*>(handle);
  // Clears the previous request's options, such as POST and its body pointer, but keeps the
  // handle's open connections for reuse.
  curl_easy_reset(curl);
  Received received{{}, {}, &stopping_};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, which is not safe off the main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kRequestTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &received);
  // Progress calls are off by default; without this OnProgress never runs and a stop would have to
  // wait for the transfer to end or time out.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so the request must outlive the transfer. The explicit size
    // lets the body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  HttpResponse response;
  const CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  // Only transport failures end here. A 404 or 503 still counts as CURLE_OK and is returned with
  // its status, body and Retry-After.
  if (code != CURLE_OK) {
    response.error = curl_easy_strerror(code);
    return response;
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  response.body = std::move(received.body);
  response.retryAfter = std::move(received.retryAfter);
  return response;
}

std::unique_ptr<IHttpTransport> MakePlatformTransport(ILog&) {
  return std::make_unique<CurlTransport>();
}
#endif
