// Every test program, and every program a test starts, keeps the user's
// settings (the tools' settings files, the key of the change journals'
// sums) in a folder of its own run, never in the settings folder of the
// person running the tests.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class OwnSettingsFolder {
 public:
  OwnSettingsFolder() {
    // A death test's child started anew is in its parent's run, and keeps
    // its folder, which the parent removes.
    const char* mine = std::getenv("HEXMARCH_OWN_SETTINGS");
    const char* now = std::getenv("XDG_CONFIG_HOME");
    if (mine && now && *mine && std::string(mine) == now) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "hexmarch-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    ::setenv("HEXMARCH_OWN_SETTINGS", path_.c_str(), 1);
  }
  ~OwnSettingsFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  OwnSettingsFolder(const OwnSettingsFolder&) = delete;
  OwnSettingsFolder& operator=(const OwnSettingsFolder&) = delete;

 private:
  std::string path_;
};
