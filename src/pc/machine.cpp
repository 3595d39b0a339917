// The machine as a whole: its configuration, power-on reset, and running a program.
#include "pc/machine.h"

#include <memory>

#include "host/null_host.h"
#include "pc/bios.h"
#include "pc/dos.h"
#include "pc/heap.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/speaker.h"

namespace pc {

namespace {

struct MachineState {
  Config Settings;                          // as given to the last Reset
  std::unique_ptr<host::NullHost> OwnHost;  // used when the configuration names no host
  host::Host* ActiveHost = nullptr;         // where screens, keys, tones and stdout go
};

MachineState Machine;

}  // namespace

void Reset(const Config& config) {
  Machine.Settings = config;
  Machine.OwnHost = std::make_unique<host::NullHost>();
  Machine.ActiveHost = config.Host != nullptr ? config.Host : Machine.OwnHost.get();
  Machine.Settings.Host = Machine.ActiveHost;
  ResetMemory();
  ResetPorts();
  ResetHeap(config.HeapBytes);
  ResetSpeaker();
  ResetBios();
  ResetDos();
}

const Config& CurrentConfig() { return Machine.Settings; }

void NameNextPicture(const std::string& name) { CurrentHost().NamePicture(name); }

host::Host& CurrentHost() {
  if (Machine.ActiveHost == nullptr) {
    Machine.OwnHost = std::make_unique<host::NullHost>();
    Machine.ActiveHost = Machine.OwnHost.get();
  }
  return *Machine.ActiveHost;
}

bool ParseMachineKind(const std::string& text, MachineKind& kind) {
  std::string lower;
  for (char ch : text) lower += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  if (lower == "colour" || lower == "color") {
    kind = MachineKind::Colour;
  } else if (lower == "mono") {
    kind = MachineKind::Mono;
  } else if (lower == "hercules") {
    kind = MachineKind::Hercules;
  } else {
    return false;
  }
  return true;
}

int RunProgram(const std::function<void()>& entry) {
  int code = 0;
  try {
    entry();
  } catch (const ProgramEnded& ended) {
    code = ended.ExitCode;
  }
  SpeakerOff();  // a tone still sounding ends with the program
  return code;
}

}  // namespace pc
