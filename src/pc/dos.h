// DOS services: files, current directory, environment, directory search, time, exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// Run-time I/O result of the last failing DOS call (0: none); reading it resets it.
int TakeIOResult();

// DOS error codes the services report.
constexpr int DosFileNotFound = 2;
constexpr int DosPathNotFound = 3;
constexpr int DosTooManyOpenFiles = 4;
constexpr int DosAccessDenied = 5;
constexpr int DosInvalidHandle = 6;
constexpr int DosNoMoreFiles = 18;
constexpr int DosWriteFault = 29;
constexpr int DosReadFault = 30;

// Paths are DOS paths: drive letter optional, "\" or "/" as separators, names matched
// without regard to case. A handle is >= 0; -1 means the call failed (the result is set).
int DosOpen(const std::string& path);    // read only
int DosCreate(const std::string& path);  // write, truncated (replaces an existing file)
// Creates a new file of a name no other file in folder (a DOS path ending with "\") has, and
// sets path to folder + that name. Never opens an existing file, nor follows a link.
int DosCreateUnique(const std::string& folder, std::string& path);
int32_t DosRead(int handle, void* buffer, uint32_t count);
int32_t DosWrite(int handle, const void* buffer, uint32_t count);
void DosClose(int handle);
int32_t DosFileSize(int handle);
bool DosRename(const std::string& from, const std::string& to);  // replaces "to"
bool DosDelete(const std::string& path);

// "C:\DIR\SUB" (a trailing "\" only for the root), upper case.
std::string DosCurrentDirectory();

// The environment block: "NAME=value" strings each ending with a zero byte, then a zero byte.
std::vector<uint8_t> DosEnvironmentBlock();

// Directory search into the disk transfer area.
constexpr uint8_t DosAttrReadOnly = 0x01;
constexpr uint8_t DosAttrHidden = 0x02;
constexpr uint8_t DosAttrSystem = 0x04;
constexpr uint8_t DosAttrDirectory = 0x10;
constexpr uint8_t DosAttrArchive = 0x20;

struct DiskTransferArea {
  uint8_t Attribute = 0;
  uint32_t Size = 0;
  std::string Name;      // 8.3, upper case
  std::string DiskName;  // the name as the disk holds it, UTF-8 ("." and ".." as they are)
};

DiskTransferArea& DosGetDta();
// Finds the first entry matching pattern (wildcards * and ? in the last component). With
// DosAttrDirectory in attributes, directories are found as well as files. Returns false
// (result DosNoMoreFiles or DosPathNotFound) when there is none.
bool DosFindFirst(const std::string& pattern, uint8_t attributes);
bool DosFindNext();

struct DosTime {
  uint8_t Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};
DosTime DosGetTime();  // int 21h AH=2Ch

// Standard output (handle 1): the program's last words after it left its screen.
void DosWriteStdout(const std::string& text);

[[noreturn]] void DosExit(int code);

// Why the last host call behind a failed DOS service failed ("Permission denied"), or empty;
// reading it clears it. DOS itself only knows its error codes; the batch commands say more.
std::string TakeHostErrorText();

// The name of the entry a DOS path names as the disk holds it (UTF-8), or empty when the path
// names none.
std::string DosDiskName(const std::string& path);

// The Linux path that a DOS path names (for the batch command and tests).
std::string DosPathToHost(const std::string& path);

// From now on DosOpen of exactly name (spelt as the program will spell it) reads these bytes,
// which must stay valid until the next registration or power-on. Only a caller without a disk
// for its input registers one (the fuzz target); with none registered, which is how the
// program and the batch command always run, DOS answers no path from memory.
void DosRegisterMemoryFile(const std::string& name, const uint8_t* data, uint32_t size);

// Power-on: every file closed, no memory file, no pending result, the current directory from the
// configuration (the Linux working directory when it names none).
void ResetDos();

}  // namespace pc
