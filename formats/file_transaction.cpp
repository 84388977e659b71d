#include "formats/file_transaction.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

void (*gFileTransactionStepDone)() = nullptr;

namespace {

namespace fs = std::filesystem;

constexpr char kAsideSuffix[] = ".old";

void StepDone() {
  if (gFileTransactionStepDone) gFileTransactionStepDone();
}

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

// False, with the reason, for a path that may not be replaced or removed: a
// folder, or a file its owner made read-only.
bool MayReplace(const std::string& path, const fs::file_status& status, std::string* why) {
  if (!fs::exists(status)) return true;
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) {
    Fail(why, path, fs::is_directory(status) ? std::strerror(EISDIR) : "not a file");
    return false;
  }
  const fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (fs::is_regular_file(status) && (status.permissions() & anyWrite) == fs::perms::none) {
    Fail(why, path, std::strerror(EACCES));
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

bool SameContents(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

// Brings the file kept aside back under its name, replacing what stands
// there in one step. Two names of one file are left as the one.
bool PutBack(const std::string& aside, const std::string& path, std::string* why) {
  std::error_code ec;
  if (SameFile(aside, path)) {
    fs::remove(aside, ec);
  } else {
    fs::rename(aside, path, ec);
  }
  if (ec) Fail(why, path, ec.message());
  return !ec;
}

// The name a set-aside file stands for: "x.dat" for "x.dat.old" or
// "x.dat.old2"; empty for any other name. *number gets 0 for ".old", n for
// ".old<n>".
std::string SetAsideOriginal(const std::string& name, long* number = nullptr) {
  const size_t at = name.rfind(kAsideSuffix);
  if (at == std::string::npos || at == 0) return std::string();
  const size_t digits = at + std::strlen(kAsideSuffix);
  for (size_t i = digits; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::string();
  if (number) *number = digits < name.size() ? std::strtol(name.c_str() + digits, nullptr, 10) : 0;
  return name.substr(0, at);
}

// An aside name for `path` numbered above every one already beside it (a
// file an earlier stopped change left there), so that the file set aside
// last is always the highest numbered.
std::string FreeAsideName(const std::string& path) {
  const fs::path p(path);
  const std::string own = p.filename().string();
  long next = -1;
  std::error_code ec;
  for (fs::directory_iterator it(p.has_parent_path() ? p.parent_path() : fs::path("."), ec), end; !ec && it != end;
       it.increment(ec)) {
    long number = 0;
    if (SetAsideOriginal(it->path().filename().string(), &number) == own) next = std::max(next, number);
  }
  std::string name = path + kAsideSuffix;
  if (next >= 0) name += std::to_string(next + 1);
  for (long n = next + 2; Occupied(name); ++n) name = path + kAsideSuffix + std::to_string(n);
  return name;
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

bool FileTransaction::Keep(const std::string& path, bool mayLink, std::string* why) {
  if (IsClaimed(path)) return true;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!MayReplace(path, status, why)) return false;
  if (!fs::exists(status)) {
    claimed_.push_back({path, std::string(), Held::Fresh});
    return true;
  }
  const std::string aside = FreeAsideName(path);
  // A link itself is set aside whole: a saver writes through a link, into
  // the file it points to, which no copy of the link would keep.
  if (fs::is_symlink(status) && !mayLink) {
    fs::rename(path, aside, ec);
    if (ec) {
      Fail(why, path, ec.message());
      return false;
    }
    claimed_.push_back({path, aside, Held::Gone});
    StepDone();
    return true;
  }
  // A second name costs nothing and stands at once; but a caller's saver
  // might write into the file in place, so what a caller claims is copied
  // (as is any file where a second name cannot be made).
  if (mayLink) fs::create_hard_link(path, aside, ec);
  if (!mayLink || ec) {
    ec.clear();
    if (!fs::copy_file(path, aside, fs::copy_options::none, ec) || ec) {
      RemoveQuietly(aside);
      Fail(why, path, ec ? ec.message() : std::string("cannot be copied"));
      return false;
    }
  }
  claimed_.push_back({path, aside, Held::Replaced});
  StepDone();
  return true;
}

bool FileTransaction::Claim(const std::string& path, std::string* why) { return Keep(path, false, why); }

bool FileTransaction::Commit(std::string* why) {
  if (why) why->clear();
  notRestored_.clear();
  // First every new file under a temporary name: nothing the user has is
  // touched while a copy can still fail.
  std::vector<std::string> staged(steps_.size());
  auto abandon = [&] {
    for (const std::string& temp : staged)
      if (!temp.empty()) RemoveQuietly(temp);
    notRestored_ = RollBack();
    return false;
  };
  std::vector<std::string> destinations;
  for (size_t i = 0; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    if (s.to.empty()) continue;
    destinations.push_back(s.to);
    const std::string temp = FreeName(s.to, ".tmp");
    std::error_code ec;
    if (!fs::copy_file(s.from, temp, fs::copy_options::none, ec) || ec) {
      RemoveQuietly(temp);
      Fail(why, s.from, ec ? ec.message() : std::string("cannot be copied"));
      return abandon();
    }
    staged[i] = temp;
    StepDone();
  }
  // A file that goes but is also a destination takes its new contents.
  std::vector<std::string> going;
  for (const Step& s : steps_)
    if (!s.keepSource && std::find(destinations.begin(), destinations.end(), s.from) == destinations.end() &&
        std::find(going.begin(), going.end(), s.from) == going.end())
      going.push_back(s.from);
  // Nothing changes before it is known that every file may be replaced or
  // removed.
  for (const std::vector<std::string>* paths : {&destinations, &going})
    for (const std::string& path : *paths) {
      std::error_code ec;
      if (!IsClaimed(path) && !MayReplace(path, fs::symlink_status(path, ec), why)) return abandon();
    }
  for (const std::string& to : destinations)
    if (!Keep(to, true, why)) return abandon();
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (staged[i].empty()) continue;
    std::error_code ec;
    fs::rename(staged[i], steps_[i].to, ec);
    if (ec) {
      Fail(why, steps_[i].to, ec.message());
      return abandon();
    }
    staged[i].clear();
    StepDone();
  }
  // Only what goes is ever away from its name, and only until the end.
  for (const std::string& path : going) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) continue;
    const std::string aside = FreeAsideName(path);
    fs::rename(path, aside, ec);
    if (ec) {
      Fail(why, path, ec.message());
      return abandon();
    }
    claimed_.push_back({path, aside, Held::Gone});
    StepDone();
  }
  // Everything stands: what was kept aside is no longer wanted.
  for (const Claimed& c : claimed_)
    if (!c.aside.empty()) {
      RemoveQuietly(c.aside);
      StepDone();
    }
  claimed_.clear();
  steps_.clear();
  return true;
}

std::vector<std::string> FileTransaction::RollBack() {
  std::vector<std::string> notRestored;
  for (auto it = claimed_.rbegin(); it != claimed_.rend(); ++it) {
    std::string why;
    if (it->held != Held::Fresh) {
      if (!PutBack(it->aside, it->path, &why)) notRestored.push_back(why + " (kept as " + it->aside + ")");
      continue;
    }
    // Whatever was written under the claimed name since; a folder there is
    // none of ours.
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(it->path, ec);
    if (!fs::exists(status) || fs::is_directory(status)) continue;
    fs::remove(it->path, ec);
    if (ec) notRestored.push_back(it->path + ": " + ec.message());
  }
  claimed_.clear();
  steps_.clear();
  return notRestored;
}

LeftBehind RecoverInterruptedChange(const std::string& folder) {
  LeftBehind found;
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  // Of the files set aside for one name, the last one (the highest
  // numbered) is put back first: it holds what stood there before the
  // latest change; the others are older.
  auto key = [](const std::string& name) {
    long number = -1;
    const std::string original = SetAsideOriginal(name, &number);
    return std::make_pair(original, -number);
  };
  std::sort(names.begin(), names.end(),
            [&key](const std::string& a, const std::string& b) { return key(a) < key(b); });
  for (const std::string& name : names) {
    const std::string original = SetAsideOriginal(name);
    if (original.empty()) continue;
    const std::string aside = (fs::path(folder) / name).string();
    const std::string path = (fs::path(folder) / original).string();
    const fs::file_status status = fs::symlink_status(aside, ec);
    if (!fs::is_regular_file(status) && !fs::is_symlink(status)) continue;
    std::string why;
    if (!Occupied(path)) {
      if (PutBack(aside, path, &why)) {
        found.restored.push_back(path);
      } else {
        found.failed.push_back(why + " (kept as " + aside + ")");
      }
    } else if (SameFile(aside, path) || (fs::is_regular_file(status) && SameContents(aside, path))) {
      RemoveQuietly(aside);
    } else {
      found.kept.push_back(aside);
    }
  }
  return found;
}

std::string DescribeLeftBehind(const LeftBehind& found) {
  std::string text = "An earlier change of campaign or scenario files was stopped before it finished.";
  auto list = [&text](const char* heading, const std::vector<std::string>& files) {
    if (files.empty()) return;
    text += std::string("\n") + heading;
    for (const std::string& file : files) text += "\n  " + file;
  };
  list("Put back under their own names:", found.restored);
  list("Kept beside a different file of the same name (remove them when they are not wanted):", found.kept);
  list("Could not be put back:", found.failed);
  return text;
}
