#include "formats/file_transaction.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool Occupied(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// A name beside `path` that nothing uses yet, so that no file of the user's
// is taken for a temporary one.
std::string FreeName(const std::string& path, const char* suffix) {
  std::string name = path + suffix;
  for (int n = 1; Occupied(name); ++n) name = path + suffix + std::to_string(n);
  return name;
}

void Fail(std::string* why, const std::string& path, const std::string& reason) {
  if (why) *why = path + ": " + reason;
}

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

FileTransaction::~FileTransaction() {
  if (!claimed_.empty()) RollBack();
}

void FileTransaction::Copy(const std::string& from, const std::string& to) {
  steps_.push_back({from, to, true});
}

void FileTransaction::Move(const std::string& from, const std::string& to) {
  steps_.push_back({from, to, false});
}

void FileTransaction::Remove(const std::string& path) { steps_.push_back({path, std::string(), false}); }

bool FileTransaction::IsClaimed(const std::string& path) const {
  for (const Claimed& c : claimed_)
    if (c.path == path) return true;
  return false;
}

bool FileTransaction::Claim(const std::string& path, std::string* why) {
  if (IsClaimed(path)) return true;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) {
    claimed_.push_back({path, std::string()});
    return true;
  }
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) {
    Fail(why, path, fs::is_directory(status) ? std::strerror(EISDIR) : "not a file");
    return false;
  }
  const fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (fs::is_regular_file(status) && (status.permissions() & anyWrite) == fs::perms::none) {
    Fail(why, path, std::strerror(EACCES));
    return false;
  }
  const std::string aside = FreeName(path, ".old");
  fs::rename(path, aside, ec);
  if (ec) {
    Fail(why, path, ec.message());
    return false;
  }
  claimed_.push_back({path, aside});
  return true;
}

bool FileTransaction::Commit(std::string* why) {
  if (why) why->clear();
  // First every new file under a temporary name: nothing the user has is
  // touched while a copy can still fail.
  std::vector<std::string> staged(steps_.size());
  auto abandon = [&] {
    for (const std::string& temp : staged)
      if (!temp.empty()) RemoveQuietly(temp);
    RollBack();
    return false;
  };
  for (size_t i = 0; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    if (s.to.empty()) continue;
    const std::string temp = FreeName(s.to, ".tmp");
    std::error_code ec;
    if (!fs::copy_file(s.from, temp, fs::copy_options::none, ec) || ec) {
      RemoveQuietly(temp);
      Fail(why, s.from, ec ? ec.message() : std::string("cannot be copied"));
      return abandon();
    }
    staged[i] = temp;
  }
  // Then the files that are replaced or go, set aside.
  for (const Step& s : steps_) {
    if (!s.to.empty() && !Claim(s.to, why)) return abandon();
    if (!s.keepSource && !Claim(s.from, why)) return abandon();
  }
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (staged[i].empty()) continue;
    std::error_code ec;
    fs::rename(staged[i], steps_[i].to, ec);
    if (ec) {
      Fail(why, steps_[i].to, ec.message());
      return abandon();
    }
    staged[i].clear();
  }
  // Everything stands: what was set aside is no longer wanted.
  for (const Claimed& c : claimed_)
    if (!c.setAside.empty()) RemoveQuietly(c.setAside);
  claimed_.clear();
  steps_.clear();
  return true;
}

void FileTransaction::RollBack() {
  for (auto it = claimed_.rbegin(); it != claimed_.rend(); ++it) {
    std::error_code ec;
    // Whatever was written under the claimed name since; a folder there is
    // none of ours.
    if (!fs::is_directory(fs::symlink_status(it->path, ec))) RemoveQuietly(it->path);
    if (!it->setAside.empty()) fs::rename(it->setAside, it->path, ec);
  }
  claimed_.clear();
  steps_.clear();
}
