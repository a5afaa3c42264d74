#include "engine/sdl/SdlLog.h"

#include <SDL.h>

#include <string>

void SdlLog::Write(LogLevel level, std::string_view line) {
  // SDL_Log* take a format string: never pass the text as the format.
  const std::string text(line);
  switch (level) {
    case LogLevel::Info:
      SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
      break;
    case LogLevel::Warning:
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
      break;
    case LogLevel::Error:
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
      break;
  }
}
