/*
 * Holds callbacks until game time reaches their due time, then takes them out as one batch and
 * runs them.
 */
#include "services/ads/AdEventQueue.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"

void AdEventQueue::Post(float delaySeconds, std::function<void()> event) {
  // A negative delay counts as zero.
  entries_.push_back(
      {engine_.time() + std::max(0.0f, delaySeconds), nextOrder_++, std::move(event)});
}

void AdEventQueue::Drain() {
  const double now = engine_.time();
  std::vector<Entry> due;
  auto notDue = std::stable_partition(entries_.begin(), entries_.end(),
                                      [now](const Entry& e) { return e.due <= now; });
  due.assign(std::make_move_iterator(entries_.begin()), std::make_move_iterator(notDue));
  entries_.erase(entries_.begin(), notDue);
  std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // The batch has already left entries_, so an event can Post here without disturbing this loop.
  for (Entry& entry : due) entry.run();
}
