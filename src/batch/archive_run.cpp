// Many worksheets in one batch command: each converted in a process of its own, in parallel.
//
// The program and its emulated PC keep their state in globals, as the DOS program did, so
// two worksheets can never be converted by threads of one process: each gets a forked
// process, which powers on its own PC, and sends back what became of the worksheet.
#include "batch/archive_run.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "batch/batch_host.h"
#include "batch/interruption.h"
#include "batch/run_counts.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "tui/file_picker.h"

namespace batch {

namespace {

namespace fs = std::filesystem;

// The mask of the interactive file picker, and the later 1-2-3 files, which are refused
// with their own message rather than passed over without a word.
const std::string WorksheetPattern = "*.W??";
const std::string LaterWorkbookPattern = "*.123";
constexpr uint32_t ListingHeapBytes = 64 * 1024;  // the listing PC loads no worksheet
constexpr int ProgressBarWidth = 30;
const char* const ClearLine = "\r\x1b[K";

// One worksheet of the run, and what its conversion gave.
struct Job {
  std::string Problem;  // said instead of converting, when not empty
  std::string Base;     // its output's path without number and suffix; empty: no output
  bool Done = false;
  WorksheetResult Result;  // Output empty when there is nothing to convert
};

struct Child {
  pid_t Pid = -1;
  int Fd = -1;  // read end of its result pipe
  std::size_t Job = 0;
  std::string Bytes;  // what it sent so far
};

Job JobOf(const std::string& worksheet, const std::string& problem = "") {
  Job job;
  job.Result.Worksheet = worksheet;
  job.Problem = problem;
  return job;
}

bool IsTheFolderName(const std::string& name) {
  return !name.empty() && name.find_first_not_of('.') != std::string::npos;
}

// The path each worksheet's output is named after, beside it or in the output folder.
void AssignBases(std::vector<Job>& jobs, const std::string& outFolder) {
  for (Job& job : jobs) {
    if (!job.Problem.empty()) continue;
    const std::string& worksheet = job.Result.Worksheet;
    fs::path base = outFolder.empty() ? fs::path(worksheet).parent_path() : fs::path(outFolder);
    job.Base = (base / OutputFolderName(worksheet)).string();
  }
}

std::string Normal(const std::string& path) {
  std::error_code ec;
  return fs::absolute(path, ec).lexically_normal().string();
}

// An earlier job of the same output name that has not finished: the numbering of names
// waits for it, as only a worksheet that writes something takes a name.
bool WaitsForAnEarlierJob(const std::vector<Job>& jobs, std::size_t index) {
  if (jobs[index].Base.empty()) return false;
  const std::string base = Normal(jobs[index].Base);
  for (std::size_t j = 0; j < index; ++j) {
    if (!jobs[j].Done && !jobs[j].Base.empty() && Normal(jobs[j].Base) == base) return true;
  }
  return false;
}

// An output that is already there as a link to somewhere else, so that files written into
// or over it would land outside its parent folder; a link to a place not made yet counts.
bool LeavesItsParent(const std::string& output) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(output, ec);
  if (!fs::exists(status)) return false;
  fs::path parent = fs::weakly_canonical(fs::absolute(output).parent_path(), ec);
  fs::path real = fs::weakly_canonical(output, ec);
  if (!ec && fs::is_symlink(status)) {
    fs::path target = fs::read_symlink(output, ec);
    real = fs::weakly_canonical(parent / target, ec);  // an absolute target replaces parent
  }
  return ec || real.parent_path() != parent;
}

// The job's output: its name, or with "-2", "-3" … before the suffix when an earlier
// worksheet of the same name wrote under it (or found it a link that leads elsewhere).
void AssignOutput(std::vector<Job>& jobs, std::size_t index, const std::string& suffix) {
  Job& job = jobs[index];
  if (job.Base.empty()) return;
  std::set<std::string> taken;
  for (std::size_t j = 0; j < index; ++j) {
    const WorksheetResult& earlier = jobs[j].Result;
    if (earlier.Output.empty()) continue;
    if (earlier.Wrote || LeavesItsParent(earlier.Output)) taken.insert(Normal(earlier.Output));
  }
  std::string chosen = job.Base + suffix;
  for (int n = 2; taken.count(Normal(chosen)) != 0; ++n) {
    chosen = job.Base + "-" + std::to_string(n) + suffix;
  }
  job.Result.Output = chosen;
}

std::vector<Job> JobsFor(const ArchiveOptions& options) {
  std::vector<Job> jobs;
  for (const std::string& given : options.Worksheets) {
    std::error_code ec;
    if (!fs::is_directory(given, ec)) {
      jobs.push_back(JobOf(given));
      continue;
    }
    std::vector<std::string> found = WorksheetsInFolder(given);
    if (found.empty()) {
      jobs.push_back(JobOf(given, "cannot open the worksheet: it is a folder without " +
                                      WorksheetPattern + " or " + LaterWorkbookPattern + " files"));
    }
    for (const std::string& worksheet : found) jobs.push_back(JobOf(worksheet));
  }
  AssignBases(jobs, options.OutFolder);
  return jobs;
}

int ConvertJob(Job& job, const BatchCommand& command, std::ostream& out, std::ostream& err) {
  WorksheetResult& result = job.Result;
  if (!job.Problem.empty()) {
    err << command.Name << ": " << result.Worksheet << ": " << job.Problem << '\n';
    result.Unread = job.Problem;
    result.Problems.push_back(job.Problem);
    return command.ExitWorksheetFailed;
  }
  if (LeavesItsParent(result.Output)) {
    std::string problem = result.Output + " leads outside its folder; nothing written";
    err << command.Name << ": " << result.Worksheet << ": " << problem << '\n';
    result.Problems.push_back(problem);
    return command.ExitWorksheetFailed;
  }
  // Copies: the step fills the result these come from.
  std::string worksheet = result.Worksheet;
  std::string output = result.Output;
  return command.Convert(worksheet, output, out, err, job.Result);
}

// Converts the job in this process, keeping what it printed in its result.
void ConvertHere(Job& job, const BatchCommand& command) {
  std::ostringstream out, err;
  job.Result.ExitCode = ConvertJob(job, command, out, err);
  job.Result.Out = out.str();
  job.Result.Err = err.str();
  job.Done = true;
}

bool WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// The child's side: convert, send the result, and leave without running the parent's exit
// handlers (its streams and test harness belong to the parent).
[[noreturn]] void RunChild(Job& job, const BatchCommand& command, int fd,
                           const SignalWatch& watch) {
  watch.LeaveToWorker();
  ConvertHere(job, command);
  std::string bytes = EncodeResult(job.Result);
  ::_exit(WriteAll(fd, bytes.data(), bytes.size()) ? 0 : 1);
}

bool StartChild(std::vector<Job>& jobs, std::size_t index, const BatchCommand& command,
                std::vector<Child>& running, const SignalWatch& watch) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    for (const Child& other : running) ::close(other.Fd);
    RunChild(jobs[index], command, fds[1], watch);
  }
  ::close(fds[1]);
  running.push_back(Child{pid, fds[0], index, {}});
  return true;
}

std::string EndedText(int status) {
  if (WIFSIGNALED(status)) return std::string("signal ") + std::to_string(WTERMSIG(status));
  return "exit code " + std::to_string(WEXITSTATUS(status));
}

// Reads the result a child sent; a child that ended without sending it all has failed.
void FinishChild(const Child& child, Job& job, const BatchCommand& command) {
  int status = 0;
  while (::waitpid(child.Pid, &status, 0) < 0 && errno == EINTR) {
  }
  job.Done = true;
  if (!DecodeResult(child.Bytes, job.Result)) {
    std::string problem = "the conversion stopped unexpectedly (" + EndedText(status) + ")";
    job.Result.ExitCode = command.ExitWorksheetFailed;
    job.Result.Problems.push_back(problem);
    job.Result.Err = command.Name + ": " + job.Result.Worksheet + ": " + problem + "\n";
  }
}

// Reads what the running children sent; the finished ones leave running. A signal to the
// run wakes it up.
void ReadChildren(std::vector<Child>& running, std::vector<Job>& jobs, const BatchCommand& command,
                  const SignalWatch& watch) {
  std::vector<pollfd> polls;
  for (const Child& child : running) polls.push_back(pollfd{child.Fd, POLLIN, 0});
  if (watch.WakeFd() >= 0) polls.push_back(pollfd{watch.WakeFd(), POLLIN, 0});
  if (::poll(polls.data(), polls.size(), -1) < 0) return;  // EINTR: the caller polls again
  polls.resize(running.size());
  char buffer[64 * 1024];
  for (std::size_t i = polls.size(); i-- > 0;) {
    if (polls[i].revents == 0) continue;
    ssize_t n = ::read(running[i].Fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      running[i].Bytes.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    ::close(running[i].Fd);
    FinishChild(running[i], jobs[running[i].Job], command);
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void DrawProgressBar(std::ostream& err, std::size_t done, std::size_t total) {
  int filled = static_cast<int>(done * ProgressBarWidth / std::max<std::size_t>(total, 1));
  err << ClearLine << '[' << std::string(filled, '#') << std::string(ProgressBarWidth - filled, '.')
      << "] " << done << '/' << total << " worksheets" << std::flush;
}

// Prints the finished jobs from printed on, in the order given, up to the first unfinished.
void PrintFinished(std::vector<Job>& jobs, std::size_t& printed, const ArchiveOptions& options,
                   std::ostream& out, std::ostream& err) {
  std::size_t before = printed;
  while (printed < jobs.size() && jobs[printed].Done) {
    if (options.ProgressBar) err << ClearLine;
    out << jobs[printed].Result.Out << std::flush;
    err << jobs[printed].Result.Err << std::flush;
    ++printed;
  }
  if (options.ProgressBar && printed != before) DrawProgressBar(err, printed, jobs.size());
}

// The results of the first count jobs.
std::vector<WorksheetResult> ResultsOf(std::vector<Job>& jobs, std::size_t count) {
  std::vector<WorksheetResult> results;
  for (std::size_t i = 0; i < count && i < jobs.size(); ++i) {
    results.push_back(std::move(jobs[i].Result));
  }
  return results;
}

// Ends the running children at once (they take their unfinished files with them) and waits
// for them, so none goes on writing after the run has ended.
void StopChildren(std::vector<Child>& running) {
  for (const Child& child : running) ::kill(child.Pid, SIGTERM);
  for (const Child& child : running) {
    int status = 0;
    while (::waitpid(child.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(child.Fd);
  }
  running.clear();
}

}  // namespace

ArchiveOptions ArchiveOptionsOf(const std::vector<std::string>& worksheets,
                                const std::string& outFolder, int jobs, const std::ostream& err) {
  ArchiveOptions options;
  options.Worksheets = worksheets;
  options.OutFolder = outFolder;
  options.Jobs =
      jobs > 0 ? jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  options.ProgressBar = &err == &std::cerr && ::isatty(STDERR_FILENO) != 0;
  return options;
}

std::string MakeOutputFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::error_code isFolderError;
  if (ec || !fs::is_directory(folder, isFolderError)) {
    return "cannot use " + folder + " as the output folder" +
           (ec ? ": " + ec.message() : ": not a folder");
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "cannot use " + folder + " as the output folder: " + std::strerror(errno);
  }
  return "";
}

std::string OutputFolderProblem(const std::string& folder) {
  // The folder itself, or the nearest folder above it that is there, which it would be made in.
  std::error_code ec;
  fs::path there = fs::absolute(folder, ec).lexically_normal();
  while (!fs::exists(there, ec) && there.has_relative_path()) there = there.parent_path();
  int why = 0;
  if (!fs::is_directory(there, ec)) {
    why = ENOTDIR;
  } else if (::access(there.c_str(), W_OK | X_OK) != 0) {
    why = errno;
  }
  if (why == 0) return "";
  return "cannot use " + folder + " as the output folder: " + std::strerror(why);
}

bool DiskOrderLess(const std::string& a, const std::string& b) {
  auto folded = [](unsigned char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
  };
  auto less = [&](char x, char y) {
    return folded(static_cast<unsigned char>(x)) < folded(static_cast<unsigned char>(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
  return a < b;  // names that differ only in case, in one order every time
}

std::vector<std::string> WorksheetsInFolder(const std::string& folder) {
  BatchHost host;  // the listing waits for no key
  pc::Config config;
  config.HeapBytes = ListingHeapBytes;
  config.CurrentDirectory = folder;
  config.Host = &host;
  pc::Reset(config);
  // The Linux name behind each DOS name.
  std::vector<std::string> names;
  for (const std::string& pattern : {WorksheetPattern, LaterWorkbookPattern}) {
    bool found = pc::DosFindFirst(pattern, PickerSearchAttributes);
    for (; found; found = pc::DosFindNext()) {
      const pc::DiskTransferArea& entry = pc::DosGetDta();
      if ((entry.Attribute & pc::DosAttrDirectory) != 0) continue;
      names.push_back(fs::path(pc::DosPathToHost(entry.Name)).filename().string());
    }
    pc::TakeIOResult();
  }
  std::sort(names.begin(), names.end(), DiskOrderLess);
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back((fs::path(folder) / name).string());
  return paths;
}

std::string OutputFolderName(const std::string& worksheet) {
  std::string name = fs::path(worksheet).filename().string();
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\') c = '_';
  }
  return IsTheFolderName(name) ? name : "_" + std::string(name.size(), '_');
}

int RunArchive(const ArchiveOptions& options, const BatchCommand& command, std::ostream& out,
               std::ostream& err, std::vector<WorksheetResult>* results) {
  if (!options.OutFolder.empty()) {
    // Said once for the run, not once for each worksheet; the folder itself is made by the
    // first worksheet that writes into it.
    std::string problem = OutputFolderProblem(options.OutFolder);
    if (!problem.empty()) {
      err << command.Name << ": " << problem << "; nothing written\n";
      return command.ExitOutputFailed;
    }
  }
  std::vector<Job> jobs = JobsFor(options);
  std::size_t jobCount = std::clamp<std::size_t>(options.Jobs, 1, jobs.size());
  std::vector<Child> running;
  std::size_t next = 0;
  std::size_t printed = 0;
  SignalWatch watch;
  if (options.ProgressBar) DrawProgressBar(err, 0, jobs.size());
  while (printed < jobs.size() && watch.Noted() == 0) {
    while (next < jobs.size() && running.size() < jobCount) {
      if (WaitsForAnEarlierJob(jobs, next)) break;
      AssignOutput(jobs, next, command.OutputSuffix);
      if (!StartChild(jobs, next, command, running, watch)) {
        if (!running.empty()) break;  // no process to spare now: wait for one to end
        // Not even one process: convert here, as a one-worksheet run would.
        ConvertHere(jobs[next], command);
      }
      ++next;
    }
    if (!running.empty()) ReadChildren(running, jobs, command, watch);
    PrintFinished(jobs, printed, options, out, err);
  }
  if (options.ProgressBar) err << ClearLine;
  int worst = command.ExitAllWritten;
  for (std::size_t i = 0; i < printed; ++i) worst = std::max(worst, jobs[i].Result.ExitCode);
  if (watch.Noted() != 0) {
    StopChildren(running);
    err << command.Name << ": interrupted after " << printed << " of "
        << Plural(static_cast<int>(jobs.size()), "worksheet") << '\n';
    worst = ExitCodeOfSignal(watch.Noted());
  }
  std::vector<WorksheetResult> done = ResultsOf(jobs, printed);
  if (watch.Noted() == 0) err << SummaryLine(CountRun(done)) << '\n';
  if (results != nullptr) *results = std::move(done);
  return worst;
}

}  // namespace batch
