#pragma once
// Turns an MS-NRBF byte stream into an object graph. The reader works iteratively (nested
// objects go on an explicit stack), checks every length against the bytes left before it
// allocates, and resolves references, forward ones included, once the message end is read.
// Bytes after the message end are not read; Graph::endOffset says where the stream ended.

#include <cstdint>
#include <string_view>

#include "Scripts/save/Nrbf.h"

namespace nrbf {

struct ReadOptions {
  // Null runs let a few bytes declare a huge array; no save of ours comes near this, and the
  // .NET reader itself would need gigabytes for such an array.
  std::int64_t maxArrayLength = std::int64_t{1} << 24;
};

// Throws FormatError with a one-line message for anything that is not a well-formed stream.
// The graph refers to `bytes` (Graph::source), which must outlive it.
Graph Read(std::string_view bytes, const ReadOptions& options = {});

}  // namespace nrbf
