// DOS services: file handles, the pending I/O result, current directory, environment,
// directory search, time of day, standard output and exit.
#include "pc/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "pc/dos_path.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "util/unfinished_files.h"

namespace pc {

namespace {

namespace fs = std::filesystem;

constexpr int StdoutHandle = 1;
constexpr int StderrHandle = 2;
constexpr int FirstFileHandle = 5;  // 0-4 are the standard devices
constexpr int HandleCount = 20;
constexpr std::size_t EnvironmentMaxBytes = 32 * 1024;
constexpr mode_t CreatedFileMode = 0644;
// The variables the program looks for come first: it reads only the start of the block.
constexpr const char* FirstVariables[] = {"TABLIX=", "PATH=", "COMSPEC="};

struct OpenFile {
  int Fd = -1;                  // host descriptor, -1 when the handle is free or in memory
  bool Writable = false;        // created for writing (else opened read only)
  bool InMemory = false;        // reads the registered memory file
  uint32_t MemoryPosition = 0;  // where the next read of it starts

  bool InUse() const { return Fd >= 0 || InMemory; }
};

struct MemoryFile {
  std::string Name;               // the DOS path that opens it, exactly
  const uint8_t* Data = nullptr;  // its bytes, owned by whoever registered them; none: no file
  uint32_t Size = 0;
};

struct SearchEntry {
  std::string Name;  // 8.3
  uint8_t Attribute = 0;
  uint32_t Size = 0;
  std::string DiskName;  // as the host spells it
};

struct DosState {
  int IOResult = 0;                         // pending result of the last failing call
  std::array<OpenFile, HandleCount> Files;  // by handle
  std::string HostCurrentDirectory = "/";   // the Linux directory behind DOS's current one
  DiskTransferArea Dta;                     // what find first/next fill in
  std::vector<SearchEntry> SearchResults;   // the entries the last find first matched
  std::size_t SearchNext = 0;               // the next of them for find next
  MemoryFile Memory;                        // DosRegisterMemoryFile's file
  int HostError = 0;                        // errno of the last host call that failed
};

DosState Dos;

void Fail(int code) { Dos.IOResult = code; }

// A failure of the host's own call: its errno is kept for the messages of the batch commands.
void FailOnHost(int code) {
  Dos.HostError = errno;
  Fail(code);
}

OpenFile* FileOf(int handle) {
  if (handle < FirstFileHandle || handle >= HandleCount) return nullptr;
  OpenFile& file = Dos.Files[handle];
  return file.InUse() ? &file : nullptr;
}

// A free handle, emptied for a new file; -1 (too many open files) when none is left.
int TakeHandle() {
  for (int handle = FirstFileHandle; handle < HandleCount; ++handle) {
    if (Dos.Files[handle].InUse()) continue;
    Dos.Files[handle] = OpenFile{};
    return handle;
  }
  Fail(DosTooManyOpenFiles);
  return -1;
}

int OpenMemoryFile() {
  const int handle = TakeHandle();
  if (handle >= 0) Dos.Files[handle].InMemory = true;
  return handle;
}

int32_t ReadMemoryFile(OpenFile& file, uint8_t* out, uint32_t count) {
  const uint32_t left = Dos.Memory.Size - std::min(file.MemoryPosition, Dos.Memory.Size);
  const uint32_t n = std::min(count, left);
  std::copy(Dos.Memory.Data + file.MemoryPosition, Dos.Memory.Data + file.MemoryPosition + n, out);
  file.MemoryPosition += n;
  return static_cast<int32_t>(n);
}

int ErrorForMissing(PathStatus status) {
  return status == PathStatus::Missing ? DosFileNotFound : DosPathNotFound;
}

bool IsRegularFile(const std::string& hostPath) {
  struct stat info {};
  return ::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Takes a host descriptor into the handle table; -1 (too many open files) closes it.
int AdoptDescriptor(int fd, bool writable) {
  const int handle = TakeHandle();
  if (handle < 0) {
    ::close(fd);
    return -1;
  }
  Dos.Files[handle] = OpenFile{fd, writable};
  return handle;
}

std::string CurrentDirectoryFromConfig() {
  std::error_code error;
  fs::path directory = CurrentConfig().CurrentDirectory;
  if (directory.empty()) directory = fs::current_path(error);
  if (error || directory.empty()) return "/";
  directory = fs::absolute(directory, error).lexically_normal();
  std::string text = directory.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? "/" : text;
}

SearchEntry EntryFor(const std::string& name, const std::string& hostPath) {
  SearchEntry entry;
  entry.Name = name;
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) != 0) return entry;
  if (S_ISDIR(info.st_mode)) {
    entry.Attribute = DosAttrDirectory;
  } else {
    entry.Attribute = DosAttrArchive;
    entry.Size = info.st_size > static_cast<off_t>(UINT32_MAX)
                     ? UINT32_MAX
                     : static_cast<uint32_t>(info.st_size);
    if (::access(hostPath.c_str(), W_OK) != 0) entry.Attribute |= DosAttrReadOnly;
  }
  return entry;
}

// Directories and hidden entries are found only when asked for; special host files
// (devices, pipes, sockets, dangling links) are never found.
bool IsWanted(const std::string& hostName, const std::string& hostPath, uint8_t attributes,
              SearchEntry& entry) {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) return false;
  if (S_ISDIR(info.st_mode) && (attributes & DosAttrDirectory) == 0) return false;
  if (hostName[0] == '.') {
    if ((attributes & DosAttrHidden) == 0) return false;
    entry.Attribute |= DosAttrHidden;
  }
  return true;
}

void SplitPattern(const std::string& pattern, std::string& directory, std::string& name) {
  std::size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  if (cut == std::string::npos) {
    directory = "";
    name = pattern;
    return;
  }
  directory = pattern.substr(0, cut + 1);
  name = pattern.substr(cut + 1);
}

bool FillDtaFromSearch() {
  if (Dos.SearchNext >= Dos.SearchResults.size()) {
    Fail(DosNoMoreFiles);
    return false;
  }
  const SearchEntry& entry = Dos.SearchResults[Dos.SearchNext++];
  Dos.Dta.Attribute = entry.Attribute;
  Dos.Dta.Size = entry.Size;
  Dos.Dta.Name = entry.Name;
  Dos.Dta.DiskName = entry.DiskName.empty() ? entry.Name : entry.DiskName;
  return true;
}

}  // namespace

void ResetDos() {
  for (OpenFile& file : Dos.Files) {
    if (file.Fd >= 0) ::close(file.Fd);
  }
  Dos = DosState{};
  Dos.HostCurrentDirectory = CurrentDirectoryFromConfig();
}

int TakeIOResult() {
  const int result = Dos.IOResult;
  Dos.IOResult = 0;
  return result;
}

int DosOpen(const std::string& path) {
  if (Dos.Memory.Data != nullptr && path == Dos.Memory.Name) return OpenMemoryFile();
  const ResolvedPath resolved = ResolveDosPath(path, Dos.HostCurrentDirectory);
  if (resolved.Status != PathStatus::Found) {
    Fail(ErrorForMissing(resolved.Status));
    return -1;
  }
  // Not blocking on open, and only plain files: a pipe or a device behind a name must
  // never hang or feed the program forever.
  const int fd = ::open(resolved.HostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Fail(errno == ENOENT ? DosFileNotFound : DosAccessDenied);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Fail(DosAccessDenied);
    return -1;
  }
  ::fcntl(fd, F_SETFL, 0);
  return AdoptDescriptor(fd, false);
}

int DosCreate(const std::string& path) {
  const ResolvedPath resolved = ResolveDosPath(path, Dos.HostCurrentDirectory);
  if (resolved.Status == PathStatus::Invalid || resolved.Status == PathStatus::NoParent) {
    Fail(DosPathNotFound);
    return -1;
  }
  if (resolved.LastName.empty() || IsDosDeviceName(resolved.LastName) ||
      (resolved.Status == PathStatus::Found && !IsRegularFile(resolved.HostPath))) {
    Fail(DosAccessDenied);
    return -1;
  }
  const int fd = ::open(resolved.HostPath.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, CreatedFileMode);
  if (fd < 0) {
    FailOnHost(DosAccessDenied);
    return -1;
  }
  ::fcntl(fd, F_SETFL, 0);
  return AdoptDescriptor(fd, true);
}

int DosCreateUnique(const std::string& folder, std::string& path) {
  // Names from the process and a counter, so programs writing into one folder at the same
  // time never meet; a name already taken is passed over.
  static uint32_t counter = 0;
  constexpr int Attempts = 64;
  const uint32_t seed = static_cast<uint32_t>(::getpid()) * 2654435761u;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    char name[9];
    std::snprintf(name, sizeof name, "%08X", seed + ++counter);
    const ResolvedPath resolved = ResolveDosPath(folder + name, Dos.HostCurrentDirectory);
    if (resolved.Status == PathStatus::Invalid || resolved.Status == PathStatus::NoParent) {
      Fail(DosPathNotFound);
      return -1;
    }
    if (resolved.Status == PathStatus::Found) continue;
    const int fd = ::open(resolved.HostPath.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, CreatedFileMode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      Dos.HostError = errno;
      break;
    }
    path = folder + name;
    KeepUnfinishedFile(resolved.HostPath);  // a file under a passing name until renamed
    return AdoptDescriptor(fd, true);
  }
  Fail(DosAccessDenied);
  return -1;
}

int32_t DosRead(int handle, void* buffer, uint32_t count) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) {
    Fail(DosInvalidHandle);
    return -1;
  }
  if (file->Writable) {
    Fail(DosAccessDenied);
    return -1;
  }
  if (count > INT32_MAX) count = INT32_MAX;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  if (file->InMemory) return ReadMemoryFile(*file, out, count);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(file->Fd, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(DosReadFault);
      return -1;
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return static_cast<int32_t>(done);
}

int32_t DosWrite(int handle, const void* buffer, uint32_t count) {
  if (count > INT32_MAX) count = INT32_MAX;
  if (handle == StdoutHandle || handle == StderrHandle) {
    if (count == 0) return 0;
    DosWriteStdout(std::string(static_cast<const char*>(buffer), count));
    return static_cast<int32_t>(count);
  }
  OpenFile* file = FileOf(handle);
  if (file == nullptr) {
    Fail(DosInvalidHandle);
    return -1;
  }
  if (!file->Writable) {
    Fail(DosAccessDenied);
    return -1;
  }
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(file->Fd, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      FailOnHost(DosWriteFault);  // disk full or a write error: never reported as written
      break;
    }
    done += static_cast<uint32_t>(n);
  }
  return static_cast<int32_t>(done);
}

void DosClose(int handle) {
  if (handle >= 0 && handle < FirstFileHandle) return;  // the standard devices stay open
  OpenFile* file = FileOf(handle);
  if (file == nullptr) {
    Fail(DosInvalidHandle);
    return;
  }
  if (!file->InMemory && ::close(file->Fd) != 0 && file->Writable) Fail(DosWriteFault);
  *file = OpenFile{};
}

int32_t DosFileSize(int handle) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) {
    Fail(DosInvalidHandle);
    return -1;
  }
  if (file->InMemory) return static_cast<int32_t>(std::min<uint32_t>(Dos.Memory.Size, INT32_MAX));
  struct stat info {};
  if (::fstat(file->Fd, &info) != 0) {
    Fail(DosReadFault);
    return -1;
  }
  return info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
}

bool DosRename(const std::string& from, const std::string& to) {
  const ResolvedPath source = ResolveDosPath(from, Dos.HostCurrentDirectory);
  if (source.Status != PathStatus::Found) {
    Fail(ErrorForMissing(source.Status));
    return false;
  }
  const ResolvedPath target = ResolveDosPath(to, Dos.HostCurrentDirectory);
  if (target.Status == PathStatus::Invalid || target.Status == PathStatus::NoParent) {
    Fail(DosPathNotFound);
    return false;
  }
  if (target.LastName.empty() || IsDosDeviceName(target.LastName) ||
      !IsRegularFile(source.HostPath) ||
      (target.Status == PathStatus::Found && !IsRegularFile(target.HostPath))) {
    Fail(DosAccessDenied);
    return false;
  }
  if (std::rename(source.HostPath.c_str(), target.HostPath.c_str()) != 0) {
    FailOnHost(DosAccessDenied);
    return false;
  }
  ForgetUnfinishedFile(source.HostPath);
  return true;
}

bool DosDelete(const std::string& path) {
  const ResolvedPath resolved = ResolveDosPath(path, Dos.HostCurrentDirectory);
  if (resolved.Status != PathStatus::Found) {
    Fail(ErrorForMissing(resolved.Status));
    return false;
  }
  if (!IsRegularFile(resolved.HostPath) || ::unlink(resolved.HostPath.c_str()) != 0) {
    Fail(DosAccessDenied);
    return false;
  }
  ForgetUnfinishedFile(resolved.HostPath);
  return true;
}

std::string DosCurrentDirectory() { return DosFormOfHostPath(Dos.HostCurrentDirectory); }

std::vector<uint8_t> DosEnvironmentBlock() {
  const std::vector<std::string>& variables = CurrentConfig().Environment;
  std::vector<std::string> ordered;
  for (const char* first : FirstVariables) {
    for (const std::string& variable : variables) {
      if (variable.rfind(first, 0) == 0) {
        ordered.push_back(variable);
        break;
      }
    }
  }
  for (const std::string& variable : variables) {
    bool already = false;
    for (const std::string& taken : ordered) already = already || taken == variable;
    if (!already) ordered.push_back(variable);
  }
  std::vector<uint8_t> block;
  for (const std::string& variable : ordered) {
    if (variable.find('=') == std::string::npos || variable.find('\0') != std::string::npos) {
      continue;
    }
    if (block.size() + variable.size() + 2 > EnvironmentMaxBytes) break;
    block.insert(block.end(), variable.begin(), variable.end());
    block.push_back(0);
  }
  block.push_back(0);
  return block;
}

DiskTransferArea& DosGetDta() { return Dos.Dta; }

void DosRegisterMemoryFile(const std::string& name, const uint8_t* data, uint32_t size) {
  Dos.Memory = MemoryFile{name, data, data == nullptr ? 0 : size};
}

bool DosFindFirst(const std::string& pattern, uint8_t attributes) {
  Dos.SearchResults.clear();
  Dos.SearchNext = 0;
  std::string directoryPart;
  std::string namePattern;
  SplitPattern(pattern, directoryPart, namePattern);
  const ResolvedPath directory = ResolveDosPath(directoryPart, Dos.HostCurrentDirectory);
  std::error_code error;
  if (directory.Status != PathStatus::Found || !fs::is_directory(directory.HostPath, error)) {
    Fail(DosPathNotFound);
    return false;
  }
  if (directory.HostPath != "/" && (attributes & DosAttrDirectory)) {
    for (const char* dots : {".", ".."}) {
      if (MatchesDosPattern(dots, namePattern)) {
        Dos.SearchResults.push_back(SearchEntry{dots, DosAttrDirectory, 0, dots});
      }
    }
  }
  for (const ShortName& entry : ShortNames(directory.HostPath)) {
    if (!MatchesDosPattern(entry.Name, namePattern)) continue;
    const std::string hostPath =
        (directory.HostPath == "/" ? "" : directory.HostPath) + "/" + entry.HostName;
    SearchEntry found = EntryFor(entry.Name, hostPath);
    found.DiskName = entry.HostName;
    if (IsWanted(entry.HostName, hostPath, attributes, found)) Dos.SearchResults.push_back(found);
  }
  return FillDtaFromSearch();
}

bool DosFindNext() { return FillDtaFromSearch(); }

DosTime DosGetTime() {
  const pc::LocalTime now = CurrentHost().TimeOfDay();
  auto clamp = [](int value, int high) {
    return static_cast<uint8_t>(value < 0 ? 0 : (value > high ? high : value));
  };
  DosTime time;
  time.Hour = clamp(now.Hour, 23);
  time.Minute = clamp(now.Minute, 59);
  time.Second = clamp(now.Second, 59);
  time.Hundredths = clamp(now.Hundredths, 99);
  return time;
}

void DosWriteStdout(const std::string& text) { CurrentHost().WriteStdout(text); }

void DosExit(int code) { throw ProgramEnded{code}; }

std::string TakeHostErrorText() {
  const int error = Dos.HostError;
  Dos.HostError = 0;
  return error == 0 ? "" : std::strerror(error);
}

std::string DosDiskName(const std::string& path) {
  const ResolvedPath resolved = ResolveDosPath(path, Dos.HostCurrentDirectory);
  if (resolved.Status != PathStatus::Found) return "";
  return fs::path(resolved.HostPath).filename().string();
}

std::string DosPathToHost(const std::string& path) {
  return ResolveDosPath(path, Dos.HostCurrentDirectory).HostPath;
}

}  // namespace pc
