#pragma once
// Runs the .NET side of the save-file interop tests and benchmark: OutfitPeer.cs compiled with
// mcs into an assembly whose simple name is the library name in the stream, run with mono.
// Used by tests and bench alike, so header-only.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace save_test {

class DotNetPeer {
 public:
  // Why the peer cannot run here, or nullopt when mono and mcs are both installed.
  static std::optional<std::string> Unavailable() {
    for (const char* tool : {"mono", "mcs"}) {
      if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0) {
        return std::string(tool) + " is not installed (apt-get install mono-mcs mono-runtime)";
      }
    }
    return std::nullopt;
  }

  // Compiles the peer for `librarySimpleName` unless an up-to-date build is there already;
  // `define` names a variant of its outfit class (see OutfitPeer.cs).
  explicit DotNetPeer(const std::string& librarySimpleName, const std::string& define = "") {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(GAME_SOURCE_DIR) / "tests/save/peer/OutfitPeer.cs";
    const fs::path folder =
        fs::read_symlink("/proc/self/exe").parent_path() / "dotnet-peer" / define;
    program_ = folder / (librarySimpleName + ".exe");
    workFolder_ = folder;
    std::error_code ignored;
    if (fs::exists(program_, ignored) &&
        fs::last_write_time(program_, ignored) >= fs::last_write_time(source, ignored)) {
      return;
    }
    // Test processes run in parallel: each compiles in a folder of its own, then renames the
    // finished program into place.
    const fs::path scratch = folder / ("build-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const fs::path built = scratch / program_.filename();
    const std::string command = "mcs -nologo -optimize+ " +
                                (define.empty() ? "" : "-define:" + Quote(define) + " ") +
                                "-out:" + Quote(built.string()) + " " + Quote(source.string()) +
                                " >" + Quote((scratch / "log").string()) + " 2>&1";
    if (std::system(command.c_str()) != 0) {
      error_ = "mcs failed: " + command;
    } else {
      fs::rename(built, program_);
    }
    fs::remove_all(scratch, ignored);
  }

  const std::string& Error() const { return error_; }

  // Runs the peer with `arguments`; returns its exit status and sets `output` to its stdout.
  int Run(const std::vector<std::string>& arguments, std::string& output) const {
    // No debugger backtrace and no crash report file in the working folder if it aborts.
    std::string command = "cd " + Quote(workFolder_.string()) +
                          " && MONO_DEBUG=no-gdb-backtrace MONO_CRASH_NOFILE=1 mono " +
                          Quote(program_.string());
    for (const auto& argument : arguments) command += " " + Quote(argument);
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      output.append(buffer, got);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  std::filesystem::path program_;
  std::filesystem::path workFolder_;
  std::string error_;
};

}  // namespace save_test
