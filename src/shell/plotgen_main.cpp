// The interactive program: PLOTGEN on the emulated PC in this terminal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "host/graphics_form.h"
#include "host/snapshot_host.h"
#include "host/terminal_host.h"
#include "host/terminal_signals.h"
#include "pc/emulator_settings.h"
#include "pc/machine.h"
#include "pictures/picture_png.h"
#include "shell/start_up.h"

extern char** environ;

namespace {

constexpr int UsageExitCode = 2;

constexpr const char* Usage =
    "Usage: plotgen [options]\n"
    "PLOTGEN runs in this terminal (at least 80 x 25) on an emulated PC. Options are DOS style:\n"
    "  /H  /H2  /E  /ATT  /MONO  /V<n>  /Q  /DIR=<path>  /SET=<nnnnn>\n"
    "Environment: TABLIX (data directory), PLOTGEN_PC (colour, mono or hercules),\n"
    "PLOTGEN_HEAP (heap of the emulated PC in bytes, k or m allowed),\n"
    "PLOTGEN_GRAPHICS (kitty, iterm, sixel, symbols or halfblocks: how previews are shown),\n"
    "PLOTGEN_SNAPSHOT (a folder: every preview is also saved there as NAME-ADAPTER.png).\n";

constexpr const char* Version = "PLOTGEN 1.00\n";

bool HasArgument(const std::vector<std::string>& arguments, const std::string& wanted) {
  for (const std::string& argument : arguments) {
    if (argument == wanted) return true;
  }
  return false;
}

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    variables.emplace_back(*entry);
  return variables;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "plotgen: %s\n", message.c_str());
  return UsageExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Only the double-dash forms: every DOS option ("/H" ...) belongs to the program.
  if (HasArgument(arguments, "--help")) {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (HasArgument(arguments, "--version")) {
    std::fputs(Version, stdout);
    return 0;
  }
  pc::EmulatorSettings settings;
  std::string message;
  if (!pc::ReadEmulatorSettings(std::getenv("PLOTGEN_PC"), std::getenv("PLOTGEN_HEAP"), settings,
                                message)) {
    return Fail(message);
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    return Fail(
        "needs a terminal: standard input and output must both be a terminal (for scripts, use "
        "wks2pic).");
  }
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  if (error) return Fail("cannot read the current directory: " + error.message());

  host::TerminalHost::Options terminalOptions;
  if (!host::ReadGraphicsSetting(std::getenv("PLOTGEN_GRAPHICS"), terminalOptions.Graphics,
                                 message)) {
    return Fail(message);
  }
  terminalOptions.Environment = host::ReadTerminalEnvironment();
  std::string snapshotDirectory;
  if (const char* snapshots = std::getenv("PLOTGEN_SNAPSHOT");
      snapshots != nullptr && snapshots[0] != '\0') {
    if (!std::filesystem::is_directory(snapshots, error)) {
      return Fail(std::string("PLOTGEN_SNAPSHOT must name a folder, not \"") + snapshots + "\".");
    }
    snapshotDirectory = snapshots;
  }
  host::TerminalHost terminal;
  if (!terminal.Open(terminalOptions, message)) return Fail(message);
  std::unique_ptr<host::SnapshotHost> snapshotter;
  if (!snapshotDirectory.empty()) {
    snapshotter = std::make_unique<host::SnapshotHost>(
        terminal, snapshotDirectory, [](const pc::Display& display, const std::string& path) {
          return WritePicturePng(display, display.Width, display.Height, path);
        });
  }

  pc::Config config;
  config.Kind = settings.Kind;
  config.HeapBytes = settings.HeapBytes;
  config.Arguments = arguments;
  config.Environment = ProcessEnvironment();
  config.CurrentDirectory = directory.string();
  config.Host = snapshotter ? static_cast<pc::Host*>(snapshotter.get()) : &terminal;
  pc::Reset(config);
  const int code = pc::RunProgram(RunPlotgen);
  terminal.Close();
  return terminal.Interrupted() ? host::InterruptedExitCode : code;
}
