#pragma once
// The services behind the phone SDK interfaces (platform/sdk/) for the desktop game: SDL
// haptics where a device exists, and the local stand-ins of services/ for game services and
// ads. Made right after the engine, ended before it.

#include <memory>
#include <vector>

#include "platform/Engine.h"

class SdkServices {
 public:
  // Makes every stand-in that is built and provides it to `engine`.
  explicit SdkServices(Engine& engine);
  ~SdkServices();
  SdkServices(const SdkServices&) = delete;
  SdkServices& operator=(const SdkServices&) = delete;

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class T>
  struct Owned : Holder {
    std::unique_ptr<T> value;
  };
  template <class Interface, class T>
  void Provide(Engine& engine, std::unique_ptr<T> service) {
    engine.ProvideService<Interface>(service.get());
    auto owned = std::make_unique<Owned<T>>();
    owned->value = std::move(service);
    owned_.push_back(std::move(owned));
  }
  std::vector<std::unique_ptr<Holder>> owned_;
};
