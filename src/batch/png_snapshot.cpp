// wks2pic --png: graphs drawn on an emulated screen adapter, as View shows them, as PNG files.
#include "batch/png_snapshot.h"

#include <cctype>

#include "batch/batch_host.h"
#include "batch/batch_run.h"
#include "gfx/device.h"
#include "pc/bios.h"
#include "pc/display.h"
#include "pc/ports.h"
#include "pictures/picture_png.h"
#include "state/settings.h"

namespace batch {

namespace {

constexpr uint16_t ColourSegment = 0xB800;
constexpr uint16_t EgaSegment = 0xA000;
// Hercules configuration switch 3BFh: 3 allows graphics and page 1, where start-up puts
// the pictures unless told "/H2".
constexpr uint16_t HerculesConfigPort = 0x3BF;
constexpr uint8_t HerculesPage1Config = 3;
// Code 3 sets no video mode of its own and expects a planar one: the EGA mode shows it.
constexpr int16_t CodeWithoutMode = 3;
constexpr uint8_t EgaVideoMode = 0x10;

const PngAdapter Adapters[] = {
    {"cga", 1, pc::MachineKind::Colour, ColourSegment},
    {"hercules", 2, pc::MachineKind::Hercules, ColourSegment},
    {"planar", 3, pc::MachineKind::Colour, ColourSegment},
    {"att", 4, pc::MachineKind::Colour, ColourSegment},
    {"ega", 5, pc::MachineKind::Colour, EgaSegment},
    {"640x480", 6, pc::MachineKind::Colour, ColourSegment},
    {"752x400", 7, pc::MachineKind::Colour, ColourSegment},
};

std::string Lower(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The settings start-up gives the adapter's option (none for CGA, "/H", "/V3", "/ATT", "/E",
// "/V6", "/V7") on its machine.
void SelectAdapter(const PngAdapter& adapter) {
  Device.DrawDevice = adapter.Code;
  Settings.GraphicsSegment = adapter.GraphicsSegment;
  if (adapter.Kind == pc::MachineKind::Hercules) {
    Settings.HerculesCard = true;
    pc::PortOut(HerculesConfigPort, HerculesPage1Config);
  }
}

void DrawPicture(BatchHost& host, PngPicture& picture) {
  // A fresh mode for each graph, as the other codes get from their own mode entry.
  if (Device.DrawDevice == CodeWithoutMode) pc::BiosSetVideoMode(EgaVideoMode);
  StepOutcome outcome = ViewGraphEntry(host, picture.Entry);
  if (!outcome.ErrorMessages.empty() || outcome.ExitCode != 0) {
    picture.Problem = "the graph could not be shown on the screen";
    return;
  }
  // Code 3 does not wait for a key and leaves its picture on the screen; the others show it
  // while they wait, and return to text afterwards.
  const pc::Display now = pc::CaptureDisplay();
  const bool stillShown = now.Mode != pc::VideoMode::Text80x25;
  const pc::Display shown = stillShown || !host.LastPicture() ? now : *host.LastPicture();
  picture.Problem = WritePicturePng(shown, Device.PageWidth, Device.PageHeight, picture.HostPath);
}

}  // namespace

bool FindPngAdapter(const std::string& text, PngAdapter& adapter) {
  const std::string wanted = Lower(text);
  for (const PngAdapter& candidate : Adapters) {
    if (wanted == candidate.Name || wanted == std::to_string(candidate.Code)) {
      adapter = candidate;
      return true;
    }
  }
  return false;
}

std::string PngAdapterChoices() {
  std::string choices;
  for (const PngAdapter& adapter : Adapters) {
    if (!choices.empty()) choices += ", ";
    choices += adapter.Name + " (" + std::to_string(adapter.Code) + ")";
  }
  return choices;
}

void DrawPngPictures(const PngAdapter& adapter, const PngWorksheet& worksheet,
                     std::vector<PngPicture>& pictures) {
  if (pictures.empty()) return;
  BatchHost host;
  StartBatchRun(host, worksheet.DataFolder, worksheet.HeapBytes, adapter.Kind);
  StepOutcome loaded = LoadWorksheet(host, worksheet.DosPath, worksheet.FileName);
  const bool usable = loaded.ErrorMessages.empty() && loaded.ExitCode == 0;
  SelectAdapter(adapter);
  for (PngPicture& picture : pictures) {
    if (!usable) {
      picture.Problem = "the worksheet could not be read again for the picture";
      continue;
    }
    DrawPicture(host, picture);
  }
}

}  // namespace batch
