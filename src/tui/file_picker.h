// The sorted name table of a directory scan, the boxed list picker and the file picker.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int MaxPickerNames = 250;
// The attributes the directory scan searches with: read-only, hidden, directory.
constexpr uint8_t PickerSearchAttributes = 0x13;

// Entries 1..250 (0 unused): 8.3 names, directories with a trailing "\", in byte order.
extern std::array<std::string, MaxPickerNames + 1> NameTable;
// The same entries as the disk holds their names (UTF-8), entry for entry.
extern std::array<std::string, MaxPickerNames + 1> DiskNameTable;

void ScanDirectory(const std::string& pattern, int& count, bool directoriesOnly);
int FindNamePosition(const std::string& name, int low, int high);
void InsertSortedName(const std::string& name, int position, int& count);

// The chosen entry 1..n (Enter), -2 (Esc) or -1 (another key, left in LastKey). With
// diskNames, the menu line names the selected entry as the disk holds it, when that says more.
int ListPicker(const std::array<std::string, MaxPickerNames + 1>& names, int n,
               const std::string& title,
               const std::array<std::string, MaxPickerNames + 1>* diskNames = nullptr);

// name: the current name on entry; on return the chosen or typed name, or empty after Esc.
void FilePicker(std::string& name, const std::string& mask);
