#pragma once
// A small event list for SDK objects: handlers are subscribed in order and run in that order.

#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
  void Clear() { handlers_.clear(); }
  size_t HandlerCount() const { return handlers_.size(); }

  // A handler may subscribe, clear or destroy the sender; the handlers run are those subscribed
  // when the event was raised.
  void Raise(Args... args) const {
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& handler : snapshot) handler(args...);
  }

 private:
  std::vector<Handler> handlers_;
};
