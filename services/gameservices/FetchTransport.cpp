// Built into the browser build only.
#ifdef __EMSCRIPTEN__
#include "services/gameservices/FetchTransport.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr unsigned long kTimeoutMilliseconds = 10000;

// What one request needs while the browser runs it: the body and headers it points to.
struct InFlight {
  // Shared ownership keeps the inbox alive for an answer that comes after the transport is
  // destroyed.
  std::shared_ptr<FetchTransport::Inbox> inbox;
  HttpRequest request;
  std::vector<std::string> headerTexts;
  // Points into headerTexts, so those strings must not move or change while the request runs.
  std::vector<const char*> headers;  // name, value, ..., null
  std::function<void(HttpResponse)> done;
};

std::string RetryAfter(emscripten_fetch_t* fetch) {
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return "";
  // One extra byte for the terminating null, which the reported length leaves out.
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
  std::string value;
  for (char** at = pairs; at && at[0] && at[1]; at += 2) {
    std::string name = at[0];
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Copies the text, since the unpacked pairs are freed below. If the header occurs more than
    // once, the last one wins.
    if (name == "retry-after") value = at[1];
  }
  if (pairs) emscripten_fetch_free_unpacked_response_headers(pairs);
  value.erase(0, value.find_first_not_of(" \t"));
  value.erase(value.find_last_not_of(" \t\r\n") + 1);
  return value;
}

// Called for every outcome: onsuccess for 2xx, onerror for the rest (status 0: no answer).
void Finish(emscripten_fetch_t* fetch) {
  // Takes back the ownership that Send() released, so the request's data is freed when this
  // returns.
  std::unique_ptr<InFlight> flight(static_cast<InFlight*>(fetch->userData));
  HttpResponse response;
  response.status = fetch->status;
  if (fetch->data && fetch->numBytes > 0)
    response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  // An HTTP error such as 503 keeps its status and body and leaves the error text empty; only
  // status 0 fills it.
  if (response.status == 0)
    response.error = fetch->statusText[0] ? fetch->statusText : "no answer";
  else
    response.retryAfter = RetryAfter(fetch);
  // Closing frees the fetch with its data and status text, so everything needed has been copied
  // out by now.
  emscripten_fetch_close(fetch);
  flight->inbox->answers.emplace_back(std::move(flight->done), std::move(response));
}
}  // namespace

FetchTransport::FetchTransport() : inbox_(std::make_shared<Inbox>()) {}

void FetchTransport::Send(HttpRequest request, std::function<void(HttpResponse)> done) {
  auto flight = std::make_unique<InFlight>();
  flight->inbox = inbox_;
  flight->request = std::move(request);
  flight->done = std::move(done);
  for (const auto& [name, value] : flight->request.headers) {
    flight->headerTexts.push_back(name);
    flight->headerTexts.push_back(value);
  }
  // A second pass, after all the texts are in place: growing headerTexts moves its strings and
  // would leave earlier pointers dangling. One header gives two texts and three pointers, counting
  // the final null.
  for (const auto& text : flight->headerTexts) flight->headers.push_back(text.c_str());
  flight->headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  // The copy stops one byte short of the array, and the init call above has zeroed the struct, so
  // the method stays null-terminated.
  std::strncpy(attr.requestMethod, flight->request.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = kTimeoutMilliseconds;
  attr.requestHeaders = flight->headers.data();
  if (!flight->request.body.empty()) {
    attr.requestData = flight->request.body.data();
    attr.requestDataSize = flight->request.body.size();
  }
  attr.onsuccess = Finish;
  attr.onerror = Finish;
  // A plain pointer: until the fetch has started, `flight` still owns the object, and a refused
  // request is freed here in Send().
  attr.userData = flight.get();
  const std::string url = flight->request.url;
  // The browser owns the request now; Finish takes `flight` back.
  if (emscripten_fetch(&attr, url.c_str()))
    flight.release();
  else
    inbox_->answers.emplace_back(std::move(flight->done), HttpResponse{0, "", "fetch refused", ""});
}

void FetchTransport::Poll() {
  // The batch is moved out before any callback runs, because a callback may call Send(), and a
  // refused request appends to the inbox at once. Such an answer waits for the next Poll(). The
  // clear() gives the moved-from deque a definite empty state.
  auto due = std::move(inbox_->answers);
  inbox_->answers.clear();
  for (auto& [done, response] : due)
    if (done) done(std::move(response));
}

std::unique_ptr<IHttpTransport> MakePlatformTransport(ILog&) {
  return std::make_unique<FetchTransport>();
}
#endif
