/*
 * Creates one kept holder object on first request and hands out shared ownership of its jobs,
 * which each update runs front to back.
 */
#include "services/gameservices/MainThreadQueue.h"

#include <utility>

REGISTER_COMPONENT(MainThreadQueue) {}

void MainThreadQueue::OnUpdate() {
  if (!jobs) return;
  Jobs due;
  // Swapping first keeps the loop's iterators valid when a job queues another.
  due.swap(*jobs);
  for (auto& job : due) job();
}

std::shared_ptr<MainThreadQueue::Jobs> MainThreadQueue::In(Engine& engine) {
  if (auto* queue = engine.FindComponent<MainThreadQueue>(); queue && queue->jobs)
    return queue->jobs;
  GameObject* holder = engine.CreateObject("MainThreadQueue");
  engine.KeepAcrossLoads(holder);
  auto* queue = holder->AddComponent<MainThreadQueue>();
  queue->jobs = std::make_shared<Jobs>();
  return queue->jobs;
}
