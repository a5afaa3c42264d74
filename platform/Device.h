#pragma once
// Device and application facts, and opening links.

#include <string>

enum class PlatformKind { Android, IPhone, Desktop };

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalArea };

class IDevice {
 public:
  virtual ~IDevice() = default;
  // The system language as an English name: "English", "Russian", "German", ...
  virtual std::string SystemLanguage() const = 0;
  virtual PlatformKind Platform() const = 0;
  // The installed application's identifier (package name).
  virtual std::string ApplicationId() const = 0;
  virtual NetworkReachability Reachability() const = 0;
  // Hands a link to the system (store, browser). The game gets no result.
  virtual void OpenUrl(const std::string& url) = 0;
};

// "ru" / "ru-RU" / "ru_RU.UTF-8" -> "Russian"; unknown codes -> "Unknown".
std::string LanguageNameFromCode(const std::string& code);
