// Worksheet bytes through the program's whole path: loaded in a clean machine, then every
// graph written as a PIC file. The entry of the fuzzer and of the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <vector>

#include "pc/machine.h"
#include "workbook/workbook_writer.h"

// Powers on a clean PC (on host, or a null host) whose current directory is the Linux
// directory given, resets the program (ResetProgram), records HeapMark and StartFreeMemory
// as start-up does, sets DataDirectory to that directory and
// empties the worksheet.
void PowerOnForWorksheet(const std::string& directory, pc::Host* host = nullptr,
                         uint32_t heapBytes = pc::DefaultHeapBytes);

// The name the replayed worksheet gets in its directory.
inline constexpr const char* ReplayFileName = "REPLAY.WKS";

// Powers on, writes the bytes as ReplayFileName into directory (which must exist), reads
// them with ReadWorksheet, then (when drawGraphs) writes the current graph ("MAIN") and each
// named graph with both its ranges defined into PIC files, as the "Pic" command does.
// Returns the number of graphs drawn.
int ReplayWorksheet(const std::string& directory, const uint8_t* data, std::size_t size,
                    uint32_t heapBytes = pc::DefaultHeapBytes, bool drawGraphs = true);

// The same on the machine PowerOnForWorksheet started for directory, resetting only what a
// load and a drawing change (the reader's counter and problem, the device, the I/O flag):
// for the fuzzer, which keeps one powered-on PC for all its inputs.
int ReplayOnRunningMachine(const std::string& directory, const uint8_t* data, std::size_t size,
                           bool drawGraphs = true);

// The same with the bytes read from memory through the emulated DOS (a memory file named as
// ReplayFileName in DataDirectory): no file is written for them. The PIC files still go into
// the directory the machine was powered on for.
int ReplayFromMemory(const uint8_t* data, std::size_t size, bool drawGraphs = true);

// The graph table of the loaded worksheet as the workbook writer takes it: MAIN, then the
// named graphs.
std::vector<WorkbookGraph> LoadedGraphTable();
