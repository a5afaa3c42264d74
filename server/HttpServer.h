#pragma once
// HTTP/1.1 on an event loop (libevent's evhttp): each request is read whole, within the bounds
// given here, and handed to one handler with an exchange through which it is answered, at once or
// once Redis has answered. Used by its loop's thread only.

#include <event2/event.h>
#include <event2/http.h>
#include <event2/keyvalq_struct.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lb {

class HttpExchange {
 public:
  explicit HttpExchange(evhttp_request* request);
  // An exchange never answered is answered 500: the client is not left waiting.
  ~HttpExchange();
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  const std::string& method() const { return method_; }
  const std::string& path() const { return path_; }  // decoded
  const std::string& body() const { return body_; }
  const std::string& peer() const { return peer_; }  // the connection's address
  // A request header, "" when absent.
  std::string Header(const char* name) const;
  // A query parameter (the first of that name); nullopt when absent or the query is malformed.
  std::optional<std::string> Param(const char* name);

  bool HasReplyHeader(const char* name) const;
  void SetReplyHeader(const char* name, const std::string& value);
  // Sends the answer: `body` as JSON (none for 204).
  void Reply(int status, const std::string& body);
  bool answered() const { return request_ == nullptr; }

 private:
  evhttp_request* request_;
  std::string method_, path_, body_, peer_;
  std::optional<evkeyvalq> query_;
  bool queryValid_ = false;
};

using HttpHandler = std::function<void(std::shared_ptr<HttpExchange>)>;

struct HttpLimits {
  std::size_t maxHeaderBytes = 64 * 1024;
  std::size_t maxBodyBytes = 4096;
  int idleSeconds = 10;  // a keep-alive connection idle this long is closed
};

class HttpServer {
 public:
  HttpServer(event_base* base, const HttpLimits& limits);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  void Serve(HttpHandler handler) { handler_ = std::move(handler); }
  // Takes the connections of `listening` (a bound, listening socket); false when it cannot.
  bool Accept(int listening);

 private:
  static void OnRequest(evhttp_request* request, void* self);

  evhttp* http_;
  HttpHandler handler_;
};

}  // namespace lb
