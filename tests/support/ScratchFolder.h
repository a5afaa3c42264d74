#pragma once
// An empty folder of the test's own under the system's temporary folder, removed with it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  // Named after `purpose`, the process and the running test, so tests run side by side never
  // share one.
  explicit ScratchFolder(const std::string& purpose)
      : path_(std::filesystem::temp_directory_path() /
              (purpose + "-" + std::to_string(::getpid()) + "-" + TestName())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  static std::string TestName() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? test->name() : "outside-a-test";
  }
  std::filesystem::path path_;
};
