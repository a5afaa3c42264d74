// Builds without an HTTP client: the online game services are not available.
#ifdef GAME_NO_HTTP_TRANSPORT
#include "platform/Log.h"
#include "services/gameservices/HttpTransport.h"

std::unique_ptr<IHttpTransport> MakePlatformTransport(ILog& log) {
  log.Warning("Game services: this build has no HTTP client; the online leaderboard is off");
  return nullptr;
}
#endif
