#include "services/ads/LocalAdNetworks.h"

#include "services/ads/AdEventPump.h"

LocalAdNetworks::LocalAdNetworks(Engine& engine)
    : queue(engine),
      consent(engine, queue, ConsentBehaviour::FromConfig(engine.config())),
      primary(engine, queue, PrimaryAdsBehaviour::FromConfig(engine.config())),
      regional(engine, queue, RegionalAdsBehaviour::FromConfig(engine.config())),
      engine_(engine) {
  consent.log.EchoTo(&engine.log(), "Consent SDK");
  primary.log.EchoTo(&engine.log(), "Primary ads");
  regional.log.EchoTo(&engine.log(), "Regional ads");
  engine.ProvideService<IConsentSdk>(&consent);
  engine.ProvideService<IPrimaryAdsSdk>(&primary);
  engine.ProvideService<IRegionalAdsSdk>(&regional);
  GameObject* holder = engine.CreateObject("AdEventPump");
  engine.KeepAcrossLoads(holder);
  pump_ = holder->AddComponent<AdEventPump>();
  pump_->queue = &queue;
}

LocalAdNetworks::~LocalAdNetworks() {
  engine_.ProvideService<IConsentSdk>(nullptr);
  engine_.ProvideService<IPrimaryAdsSdk>(nullptr);
  engine_.ProvideService<IRegionalAdsSdk>(nullptr);
  // The pump lets go of the queue before its object is destroyed, as the queue ends with this
  // instance.
  if (AdEventPump* pump = pump_.get()) {
    pump->queue = nullptr;
    engine_.Destroy(&pump->gameObject());
  }
}
