#include "formats/ini_profile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "formats/replace_file.h"
#include "formats/winpath.h"

namespace {

std::string_view Trim(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size() && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  size_t end = s.size();
  while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r')) --end;
  return s.substr(begin, end - begin);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The file as lines without their line ends; remembers which line end it
// used so that a rewrite keeps it.
struct IniText {
  std::vector<std::string> lines;
  bool crlf = true;  // a new file gets the Windows line end
  bool existed = false;
};

IniText ReadIni(const std::string& resolved) {
  IniText text;
  std::FILE* f = OpenFileNoWait(resolved, "rb");
  if (!f) return text;
  text.existed = true;
  std::string all;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
  std::fclose(f);
  if (all.size() >= 3 && static_cast<unsigned char>(all[0]) == 0xEF &&
      static_cast<unsigned char>(all[1]) == 0xBB && static_cast<unsigned char>(all[2]) == 0xBF)
    all.erase(0, 3);
  const size_t firstEnd = all.find('\n');
  text.crlf = firstEnd == std::string::npos ? true : (firstEnd > 0 && all[firstEnd - 1] == '\r');
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text.lines.push_back(std::move(line));
    start = end + 1;
  }
  return text;
}

// "[name]" gives true and the trimmed name.
bool SectionHeader(std::string_view line, std::string_view* name) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return false;
  const size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  *name = Trim(t.substr(1, close - 1));
  return true;
}

// "key = value" gives true, the trimmed key and the trimmed value.
bool KeyLine(std::string_view line, std::string_view* key, std::string_view* value) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return true;
}

// Line index of the section header, -1 when absent.
int FindSection(const IniText& text, std::string_view section) {
  for (size_t i = 0; i < text.lines.size(); ++i) {
    std::string_view name;
    if (SectionHeader(text.lines[i], &name) && SameName(name, section)) return static_cast<int>(i);
  }
  return -1;
}

// Line index of the key inside the section starting at header, -1 when
// absent; *sectionEnd is one past the section's last line that is not blank.
int FindKey(const IniText& text, int header, std::string_view key, size_t* sectionEnd) {
  int found = -1;
  size_t end = static_cast<size_t>(header) + 1;
  for (size_t i = end; i < text.lines.size(); ++i) {
    std::string_view name;
    if (SectionHeader(text.lines[i], &name)) break;
    if (!Trim(text.lines[i]).empty()) end = i + 1;
    std::string_view k, v;
    if (found < 0 && KeyLine(text.lines[i], &k, &v) && SameName(k, key)) found = static_cast<int>(i);
  }
  if (sectionEnd) *sectionEnd = end;
  return found;
}

bool LookUp(const char* section, const char* key, const char* path, std::string* value) {
  if (!section || !key || !path) return false;
  const IniText text = ReadIni(ResolvePath(path));
  const int header = FindSection(text, Trim(section));
  if (header < 0) return false;
  const int line = FindKey(text, header, Trim(key), nullptr);
  if (line < 0) return false;
  std::string_view k, v;
  KeyLine(text.lines[line], &k, &v);
  // One pair of matching quotes round the value is not part of it.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  value->assign(v);
  return true;
}

bool WriteWhole(const std::string& resolved, const IniText& text) {
  const char* eol = text.crlf ? "\r\n" : "\n";
  std::string all;
  for (const std::string& line : text.lines) {
    all += line;
    all += eol;
  }
  return ReplaceFileContents(resolved, all.data(), all.size(), nullptr);
}

}  // namespace

int IniGetInt(const char* section, const char* key, int defaultValue, const char* path) {
  std::string value;
  if (!LookUp(section, key, path, &value) || value.empty()) return defaultValue;
  size_t i = 0;
  bool negative = false;
  if (value[i] == '-' || value[i] == '+') negative = value[i++] == '-';
  uint32_t number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    number = number * 10u + static_cast<uint32_t>(value[i] - '0');
  if (negative) number = 0u - number;
  return static_cast<int>(number);
}

std::string IniGetString(const char* section, const char* key, const char* defaultValue,
                         const char* path) {
  std::string value;
  if (LookUp(section, key, path, &value)) return value;
  return defaultValue ? std::string(defaultValue) : std::string();
}

int IniGetString(const char* section, const char* key, const char* defaultValue, char* out,
                 int size, const char* path) {
  if (!out || size <= 0) return 0;
  const std::string value = IniGetString(section, key, defaultValue, path);
  const size_t length = std::min(value.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, value.data(), length);
  out[length] = '\0';
  return static_cast<int>(length);
}

bool IniWriteString(const char* section, const char* key, const char* value, const char* path) {
  if (!section || !key || !path) return false;
  const std::string resolved = ResolvePath(path);
  if (resolved.empty()) return false;
  IniText text = ReadIni(resolved);
  const std::string_view sectionName = Trim(section);
  const std::string_view keyName = Trim(key);
  int header = FindSection(text, sectionName);
  if (header < 0) {
    if (!value) return true;
    if (!text.lines.empty() && !Trim(text.lines.back()).empty()) text.lines.emplace_back();
    text.lines.push_back("[" + std::string(sectionName) + "]");
    text.lines.push_back(std::string(keyName) + "=" + value);
    return WriteWhole(resolved, text);
  }
  size_t sectionEnd = 0;
  const int line = FindKey(text, header, keyName, &sectionEnd);
  if (line < 0) {
    if (!value) return true;
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd),
                      std::string(keyName) + "=" + value);
    return WriteWhole(resolved, text);
  }
  if (!value) {
    text.lines.erase(text.lines.begin() + line);
    return WriteWhole(resolved, text);
  }
  // The key keeps the spelling the file gives it.
  std::string_view oldKey, oldValue;
  KeyLine(text.lines[line], &oldKey, &oldValue);
  if (oldValue == value) return true;
  text.lines[line] = std::string(oldKey) + "=" + value;
  return WriteWhole(resolved, text);
}
