#pragma once
// Every call a stand-in network received, in order, as readable lines ("LoadBanner npa=1").

#include <string>
#include <string_view>
#include <vector>

class AdCallLog {
 public:
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  const std::vector<std::string>& calls() const { return calls_; }
  // Calls whose line starts with `prefix`.
  int Count(std::string_view prefix) const {
    int n = 0;
    for (const std::string& call : calls_)
      if (std::string_view(call).starts_with(prefix)) ++n;
    return n;
  }
  void Clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
};
