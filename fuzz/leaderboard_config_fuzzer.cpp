// libFuzzer target for the leaderboard service's configuration (server/config.json): any text
// is refused with a reason or gives a configuration within the ranges the service relies on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/ServiceConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto config =
      lb::ParseServiceConfig(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!config) {
    if (error.empty()) std::abort();  // a refusal says why
    return 0;
  }
  bool holds = !config->boards.empty() && config->port >= 0 && config->port <= 65535 &&
               config->threads >= 1 && config->topLimit >= 1 && config->aroundLimit >= 0 &&
               config->maxBodyBytes >= 64 && config->redisTimeoutSeconds > 0;
  for (const auto& [id, board] : config->boards)
    holds = holds && !id.empty() && board.maxScore > 0 && board.secondsPerPoint >= 0 &&
            board.allowanceCap >= 1 && board.firstAllowance >= 0;
  for (const auto& sentinel : config->sentinels)
    holds = holds && sentinel.port > 0 && sentinel.port <= 65535;
  if (!holds) std::abort();
  return 0;
}
