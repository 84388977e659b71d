// The files of a campaign in a folder the user chose. File names are
// matched without regard to case, as the campaigns come from a system
// where "UCAMP003.DAT" and "ucamp003.dat" are one file.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace campwright {

class FolderIndex {
 public:
  // `folder` may end in '/'; a folder that does not exist (or an empty
  // folder text) has no files.
  explicit FolderIndex(std::string folder);

  // The path of the file as it is on disk, empty when there is none; of
  // names that differ only in case, the one the game reads.
  std::string Find(const std::string& name) const;
  bool Has(const std::string& name) const { return !Find(name).empty(); }
  // Every file whose name differs from `name` at most in letter case, as
  // paths, sorted; the one the game reads first.
  std::vector<std::string> FindAll(const std::string& name) const;
  // The folder followed by '/'.
  const std::string& folder() const { return folder_; }
  // Keeps the index in step with a rename or a removal done by the caller.
  void Added(const std::string& name);
  void Removed(const std::string& name);

 private:
  std::string folder_;
  std::map<std::string, std::string> files_;  // lower-case name -> name on disk
  std::multimap<std::string, std::string> variants_;  // lower-case name -> each name on disk
};

// printf-style names of the campaign files: "ucamp%3.3d.dat" and the like.
std::string NumberedName(const char* format, int a, int b = 0);

// The game's campaign folder ("campaigns" under the current folder) as an
// absolute path ending in '/'.
std::string GameCampaignFolder();
// True when both name one folder that exists.
bool SameFolder(const std::string& a, const std::string& b);
// A folder text ending in exactly one '/' (empty stays empty).
std::string WithTrailingSlash(std::string folder);

}  // namespace campwright
