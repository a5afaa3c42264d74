/*
 * Makes Probe known to the engine by name, so scene JSON can create one and set its label.
 */
#include "Probe.h"

REGISTER_COMPONENT(Probe) {
  b.Field("label", &Probe::label)
      .Field("counter", &Probe::counter)
      .Field("other", &Probe::other)
      .Field("peer", &Probe::peer)
      .Field("group", &Probe::group)
      .Method("Ping", &Probe::Ping)
      .Method("Add", &Probe::Add)
      .Method("Say", &Probe::Say);
}
