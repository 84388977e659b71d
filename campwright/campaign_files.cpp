/*
 * Indexes a folder's regular files by lower-case name so that campaign files can be found whatever
 * their letter case. `files_` holds one on-disk name per lower-case key, the one used when no name
 * matches exactly, while `variants_` keeps every spelling. `Find` tries an exact match among the
 * variants first, and `FindAll` lists all spellings with Find's choice in front. `Added` and
 * `Removed` must be called after each rename or delete, since the index is filled only once, in
 * the constructor.
 */
#include "campwright/campaign_files.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "formats/winpath.h"

namespace campwright {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

FolderIndex::FolderIndex(std::string folder) : folder_(WithTrailingSlash(std::move(folder))) {
  std::error_code ec;
  // An empty folder text stays empty through WithTrailingSlash, so the index has no files.
  if (folder_.empty()) return;
  // Any listing error ends the scan quietly, so a missing folder gives an empty index.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    // `emplace` leaves an existing key alone, so the first spelling listed keeps the fallback
    // slot.
    files_.emplace(Lower(name), name);  // of names that differ only in case, the first listed
    variants_.emplace(Lower(name), name);
  }
}

std::vector<std::string> FolderIndex::FindAll(const std::string& name) const {
  std::vector<std::string> found;
  const auto [first, last] = variants_.equal_range(Lower(name));
  for (auto it = first; it != last; ++it) found.push_back(it->second);
  if (found.empty()) return found;
  std::sort(found.begin(), found.end());
  // The one the game reads first.
  const std::string read = Find(name);
  // Find returns a full path, so the folder prefix is cut off before comparing with the bare names
  // in `found`.
  const auto chosen = std::find(found.begin(), found.end(), read.substr(folder_.size()));
  // Moves Find's choice to the front and keeps the rest sorted. For example, {"UCAMP003.DAT",
  // "ucamp003.dat"} with Find choosing the second gives "ucamp003.dat" first.
  if (chosen != found.end()) std::rotate(found.begin(), chosen, chosen + 1);
  for (std::string& file : found) file = folder_ + file;
  return found;
}

std::string FolderIndex::Find(const std::string& name) const {
  // As the game resolves a name: the file named exactly so, or else the
  // first the folder lists.
  const auto [first, last] = variants_.equal_range(Lower(name));
  for (auto it = first; it != last; ++it)
    if (it->second == name) return folder_ + name;
  const auto it = files_.find(Lower(name));
  return it == files_.end() ? std::string() : folder_ + it->second;
}

void FolderIndex::Added(const std::string& name) {
  // Unlike the constructor, this overwrites, so the newly added spelling becomes the fallback.
  files_[Lower(name)] = name;
  variants_.emplace(Lower(name), name);
}

void FolderIndex::Removed(const std::string& name) {
  files_.erase(Lower(name));
  const auto [first, last] = variants_.equal_range(Lower(name));
  for (auto it = first; it != last;) it = it->second == name ? variants_.erase(it) : std::next(it);
  // Each remaining spelling is assigned in turn, so the last one in the multimap's order ends up
  // in `files_`. When none remain, the key stays erased.
  for (auto it = variants_.lower_bound(Lower(name)); it != variants_.end() && it->first == Lower(name); ++it)
    files_[it->first] = it->second;
}

std::string NumberedName(const char* format, int a, int b) {
  char name[64];
  // `snprintf` cuts a longer result to 63 characters.
  std::snprintf(name, sizeof name, format, a, b);
  return name;
}

std::string GameCampaignFolder() {
  std::error_code ec;
  // An error in `absolute` is ignored, and the path is still normalised and given its slash.
  fs::path path = fs::absolute(ResolvePath("campaigns"), ec);
  return WithTrailingSlash(path.lexically_normal().string());
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  // A missing path sets `ec`, so two folders that do not exist are not the same.
  return !ec && same;
}

std::string WithTrailingSlash(std::string folder) {
  if (folder.empty()) return folder;
  // Collapses a run of trailing slashes to one: "a//" becomes "a/", and "//" becomes "/".
  while (folder.size() > 1 && folder.back() == '/' && folder[folder.size() - 2] == '/')
    folder.pop_back();
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace campwright
