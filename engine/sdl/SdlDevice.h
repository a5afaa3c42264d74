#pragma once
// Device facts on a desktop machine through SDL: preferred locales, the machine's network
// interfaces and SDL's URL opener.

#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Log.h"

struct SdlDeviceOptions {
  std::string languageCode;  // overrides the preferred locales when set ("ru", "de-DE")
  bool offline = false;      // reports no network whatever the interfaces say
  std::string applicationId;
  std::string storeWebHost;  // the store's web pages, for links a browser cannot open
};

class SdlDevice : public IDevice {
 public:
  SdlDevice(SdlDeviceOptions options, ILog& log);
  std::string SystemLanguage() const override { return language_; }
  PlatformKind Platform() const override { return PlatformKind::Desktop; }
  std::string ApplicationId() const override { return options_.applicationId; }
  NetworkReachability Reachability() const override;
  void OpenUrl(const std::string& url) override;

 private:
  SdlDeviceOptions options_;
  ILog& log_;
  std::string language_;
};

// The first preferred locale's language code ("de" from "de_DE.UTF-8"), if the system has one.
std::optional<std::string> PreferredLanguageCode();
// Every preferred locale, most preferred first ("pt-BR", "en").
std::vector<std::string> PreferredLocaleCodes();
// The language name for a code; English when there is no code.
std::string LanguageForCode(const std::optional<std::string>& code);
// A browser cannot follow the store app's market:// links: they become the store's web page
// (which hands over to the store app where there is one). Other links stay as they are.
std::string BrowserLinkFor(const std::string& url, const std::string& storeWebHost);
// True when an interface other than loopback is up and running.
bool HasNetworkInterface();
