/*
 * Turns each libevent request into an HttpExchange, which copies out the method, path, body and
 * peer address at once, and passes it to the handler. Headers and query stay in libevent's request
 * and are read on demand, so they can be read only until Reply, which gives the request up. The
 * exchange is shared: whoever keeps a reference can answer after the handler has returned, and
 * dropping the last one unanswered sends a 500.
 */
#include "server/HttpServer.h"

#include <event2/buffer.h>

#include <cstdlib>
#include <cstring>

namespace lb {

namespace {
const char* MethodName(evhttp_cmd_type type) {
  switch (type) {
    case EVHTTP_REQ_GET:
      return "GET";
    case EVHTTP_REQ_POST:
      return "POST";
    case EVHTTP_REQ_HEAD:
      return "HEAD";
    case EVHTTP_REQ_PUT:
      return "PUT";
    case EVHTTP_REQ_DELETE:
      return "DELETE";
    case EVHTTP_REQ_OPTIONS:
      return "OPTIONS";
    case EVHTTP_REQ_TRACE:
      return "TRACE";
    case EVHTTP_REQ_CONNECT:
      return "CONNECT";
    case EVHTTP_REQ_PATCH:
      return "PATCH";
  }
  return "";
}

std::string Decoded(const char* path) {
  if (!path) return "";
  if (!std::strchr(path, '%')) return path;
  std::size_t size = 0;
  // The 0 keeps a '+' as it is: "/a%20b+c" becomes "/a b+c".
  char* decoded = evhttp_uridecode(path, 0, &size);
  if (!decoded) return "";
  std::string text(decoded, size);
  std::free(decoded);
  return text;
}
}  // namespace

HttpExchange::HttpExchange(evhttp_request* request)
    : request_(request), method_(MethodName(evhttp_request_get_command(request))) {
  const evhttp_uri* uri = evhttp_request_get_evhttp_uri(request);
  path_ = Decoded(uri ? evhttp_uri_get_path(uri) : nullptr);
  evbuffer* input = evhttp_request_get_input_buffer(request);
  body_.resize(evbuffer_get_length(input));
  evbuffer_copyout(input, body_.data(), body_.size());
  char* address = nullptr;
  ev_uint16_t port = 0;
  evhttp_connection_get_peer(evhttp_request_get_connection(request), &address, &port);
  // The text belongs to the connection, so it is copied to stay valid after the request is gone.
  if (address) peer_ = address;
}

HttpExchange::~HttpExchange() {
  if (query_) evhttp_clear_headers(&*query_);
  if (!answered()) Reply(500, R"({"error":"internal error"})");
}

std::string HttpExchange::Header(const char* name) const {
  const char* value = evhttp_find_header(evhttp_request_get_input_headers(request_), name);
  return value ? value : "";
}

// Parses the query on the first call and keeps the list for later ones; the destructor frees its
// entries.
std::optional<std::string> HttpExchange::Param(const char* name) {
  if (!query_) {
    query_.emplace();
    query_->tqh_first = nullptr;  // an empty list, as the parser leaves one
    query_->tqh_last = &query_->tqh_first;
    const evhttp_uri* uri = evhttp_request_get_evhttp_uri(request_);
    const char* query = uri ? evhttp_uri_get_query(uri) : nullptr;
    // No query string counts as valid and empty; a malformed one makes every parameter absent,
    // even those ahead of the error.
    queryValid_ = !query || evhttp_parse_query_str(query, &*query_) == 0;
  }
  const char* value = queryValid_ ? evhttp_find_header(&*query_, name) : nullptr;
  if (!value) return std::nullopt;
  return std::string(value);
}

bool HttpExchange::HasReplyHeader(const char* name) const {
  return evhttp_find_header(evhttp_request_get_output_headers(request_), name) != nullptr;
}

void HttpExchange::SetReplyHeader(const char* name, const std::string& value) {
  evkeyvalq* headers = evhttp_request_get_output_headers(request_);
  // Adding alone would leave a second header of the same name beside the first.
  evhttp_remove_header(headers, name);
  evhttp_add_header(headers, name, value.c_str());
}

void HttpExchange::Reply(int status, const std::string& body) {
  // The first answer wins, so an error path may call Reply without knowing whether one was already
  // sent.
  if (answered()) return;
  evbuffer* output = evbuffer_new();
  if (status != 204) {
    SetReplyHeader("Content-Type", "application/json");
    evbuffer_add(output, body.data(), body.size());
  }
  // libevent frees the request once the answer is sent (or the client is gone).
  evhttp_send_reply(request_, status, nullptr, output);
  // evhttp_send_reply has moved the bytes out, so only the empty buffer is freed here.
  evbuffer_free(output);
  request_ = nullptr;
}

HttpServer::HttpServer(event_base* base, const HttpLimits& limits) : http_(evhttp_new(base)) {
  evhttp_set_max_headers_size(http_, static_cast<ev_ssize_t>(limits.maxHeaderBytes));
  evhttp_set_max_body_size(http_, static_cast<ev_ssize_t>(limits.maxBodyBytes));
  evhttp_set_timeout(http_, limits.idleSeconds);
  // Every method reaches the handler, which answers what it does not serve.
  evhttp_set_allowed_methods(http_, EVHTTP_REQ_GET | EVHTTP_REQ_POST | EVHTTP_REQ_HEAD |
                                        EVHTTP_REQ_PUT | EVHTTP_REQ_DELETE | EVHTTP_REQ_OPTIONS |
                                        EVHTTP_REQ_TRACE | EVHTTP_REQ_CONNECT | EVHTTP_REQ_PATCH);
  evhttp_set_gencb(http_, OnRequest, this);
}

HttpServer::~HttpServer() {
  evhttp_free(http_);
}

// On success the socket belongs to http_ and is closed with it.
bool HttpServer::Accept(int listening) {
  return evhttp_accept_socket_with_handle(http_, listening) != nullptr;
}

void HttpServer::OnRequest(evhttp_request* request, void* self) {
  auto exchange = std::make_shared<HttpExchange>(request);
  // Serve must have set the handler before the loop delivers a request, since calling an empty
  // std::function throws.
  static_cast<HttpServer*>(self)->handler_(std::move(exchange));
}

}  // namespace lb
