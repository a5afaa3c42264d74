/*
 * Answers questions about the machine. The language is settled once, in the constructor, from the
 * option or else from SDL's preferred locales, while the network is looked at anew on each query.
 * Links go to SDL's opener, in a browser after store links were rewritten.
 */
#include "engine/sdl/SdlDevice.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

SdlDevice::SdlDevice(SdlDeviceOptions options, ILog& log)
    : options_(std::move(options)), log_(log) {
  std::optional<std::string> code = options_.languageCode.empty()
                                        ? PreferredLanguageCode()
                                        : std::optional<std::string>(options_.languageCode);
  language_ = LanguageForCode(code);
  log_.Info("System language: " + language_ + (code ? " (" + *code + ")" : " (no locale)"));
}

NetworkReachability SdlDevice::Reachability() const {
  if (options_.offline) return NetworkReachability::NotReachable;
  // One usable interface of whatever kind counts as the local network; no finer distinction is
  // made.
  return HasNetworkInterface() ? NetworkReachability::ViaLocalArea
                               : NetworkReachability::NotReachable;
}

void SdlDevice::OpenUrl(const std::string& link) {
#ifdef __EMSCRIPTEN__
  const std::string url = BrowserLinkFor(link, options_.storeWebHost);
#else
  const std::string& url = link;
#endif
  log_.Info("Opening link: " + url);
  if (SDL_OpenURL(url.c_str()) != 0)
    log_.Warning("Link could not be opened: " + std::string(SDL_GetError()));
}

std::string BrowserLinkFor(const std::string& url, const std::string& storeWebHost) {
  const std::string market = "market://details?";
  // Position 0 makes this a prefix test, so a link that merely contains the store scheme further
  // on stays unchanged, as every link does when no web host is set.
  if (storeWebHost.empty() || url.rfind(market, 0) != 0) return url;
  return "https://" + storeWebHost + "/store/apps/details?" + url.substr(market.size());
}

std::optional<std::string> PreferredLanguageCode() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return std::nullopt;
  std::optional<std::string> code;
  // Copied into a string of its own, because the list and the texts in it go with the SDL_free
  // below.
  if (locales[0].language && *locales[0].language) code = locales[0].language;
  SDL_free(locales);
  return code;
}

std::vector<std::string> PreferredLocaleCodes() {
  std::vector<std::string> codes;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return codes;
  // An entry with a null language ends the list; a locale without a country yields the language
  // alone.
  for (const SDL_Locale* l = locales; l->language; ++l)
    codes.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : ""));
  SDL_free(locales);
  return codes;
}

std::string LanguageForCode(const std::optional<std::string>& code) {
  return code ? LanguageNameFromCode(*code) : std::string("English");
}

bool HasNetworkInterface() {
#ifdef __EMSCRIPTEN__
  // A browser shows no interfaces; it says whether it believes itself online.
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
    unsigned flags = it->ifa_flags;
    // Loopback is left out because it is normally up even on a machine with no network. The search
    // ends at the first match.
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
#endif
}
