#pragma once
// Every call a stand-in network received, in order, as readable lines ("LoadBanner
// extras={npa=1}") with the game time of the call; echoed to the game's log once EchoTo is set,
// so a run of the real game shows which network was asked for what.

#include <string>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/Log.h"

class AdCallLog {
 public:
  // Every later call is also written to `log` as an information line "PREFIX: CALL".
  void EchoTo(ILog* log, std::string prefix) {
    echo_ = log;
    prefix_ = std::move(prefix);
  }
  void Record(double time, std::string call) {
    if (echo_) echo_->Info(prefix_ + ": " + call);
    times_.push_back(time);
    calls_.push_back(std::move(call));
  }
  const std::vector<std::string>& calls() const { return calls_; }
  // Calls whose line starts with `prefix`.
  int Count(std::string_view prefix) const { return static_cast<int>(TimesOf(prefix).size()); }
  // Game times of the calls whose line starts with `prefix`.
  std::vector<double> TimesOf(std::string_view prefix) const {
    std::vector<double> out;
    for (size_t i = 0; i < calls_.size(); ++i)
      if (std::string_view(calls_[i]).starts_with(prefix)) out.push_back(times_[i]);
    return out;
  }
  // The calls whose line starts with one of `prefixes`, in order.
  std::vector<std::string> Filter(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> out;
    for (const std::string& call : calls_)
      for (std::string_view prefix : prefixes)
        if (std::string_view(call).starts_with(prefix)) {
          out.push_back(call);
          break;
        }
    return out;
  }
  void Clear() {
    calls_.clear();
    times_.clear();
  }

 private:
  std::vector<std::string> calls_;
  std::vector<double> times_;
  ILog* echo_ = nullptr;
  std::string prefix_;
};
