// libFuzzer target for the save-file reader: any input must be rejected with a one-line error
// or read as a list that our writer and reader reproduce, the same by both readers, without
// crashing, leaking, hanging or allocating more than a small multiple of the input's size. Built
// and run by scripts/fuzz.
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

#include "Scripts/save/NrbfReader.h"
#include "Scripts/save/OutfitDirectReader.h"
#include "Scripts/save/OutfitFile.h"

namespace {

// Live heap bytes allocated through operator new while an input is being read.
thread_local bool counting = false;
thread_local std::size_t liveBytes = 0;
thread_local std::size_t peakBytes = 0;

void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (counting) {
    liveBytes += malloc_usable_size(block);
    if (liveBytes > peakBytes) peakBytes = liveBytes;
  }
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  if (counting) liveBytes -= std::min(liveBytes, malloc_usable_size(block));
  std::free(block);
}

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "save_reader_fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  liveBytes = peakBytes = 0;
  counting = true;

  try {
    const nrbf::Graph graph = nrbf::Read(bytes);
    if (graph.Find(graph.rootId) == nullptr) Fault("a graph without its root");
  } catch (const nrbf::FormatError&) {
  }

  // The direct reader of the usual layout must never give a list the graph reader does not.
  if (const auto direct = save::DecodeUsualOutfitLayout(bytes)) {
    const save::DecodeResult graph = save::DecodeOutfitsThroughGraph(bytes);
    if (!direct->ok || !graph.ok || direct->outfits != graph.outfits ||
        direct->trailingBytes != graph.trailingBytes) {
      Fault("the direct reader and the graph reader disagree");
    }
  }

  const save::DecodeResult decoded = save::DecodeOutfits(bytes);
  if (decoded.ok) {
    const auto again = save::DecodeOutfits(save::EncodeOutfits(decoded.outfits));
    if (!again.ok || again.outfits != decoded.outfits) Fault("accepted list does not round-trip");
  } else if (decoded.error.empty() || decoded.error.find('\n') != std::string::npos) {
    Fault("rejection without a one-line error");
  }

  counting = false;
  // Generous for vector growth, small against "allocate what the header claims".
  const std::size_t budget = 64 * size + (1u << 20);
  if (peakBytes > budget) {
    std::fprintf(stderr, "save_reader_fuzzer: %zu live bytes for a %zu-byte input\n", peakBytes,
                 size);
    std::abort();
  }
  return 0;
}
