// Settings fixed at start-up and the run state that several rooms share.
#include "state/settings.h"

std::string CommandLine;
std::string StartDirectory;
std::string DataDirectory;
bool MonoDisplay = false;
bool HerculesCard = false;
uint16_t GraphicsSegment = 0;
uint8_t CgaColour = 6;
std::string TitleBanner;
std::string ClosingMessage;
std::string LetterChars;
std::string DigitChars;
bool QuitRequested = false;
std::string WorksheetName;
std::string WorksheetPath;
std::string PickSubdir;
std::string DefaultExtension = "WKS";
std::string LastErrorText;
std::array<bool, MaxNamedGraphs + 1> GraphMarks{};
pc::HeapPosition HeapMark = 0;
double StartFreeMemory = 1;

void ResetSettings() {
  CommandLine.clear();
  StartDirectory.clear();
  DataDirectory.clear();
  MonoDisplay = false;
  HerculesCard = false;
  GraphicsSegment = 0;
  CgaColour = 6;
  TitleBanner.clear();
  ClosingMessage.clear();
  LetterChars.clear();
  DigitChars.clear();
  QuitRequested = false;
  WorksheetName.clear();
  WorksheetPath.clear();
  PickSubdir.clear();
  DefaultExtension = "WKS";
  LastErrorText.clear();
  GraphMarks.fill(false);
  HeapMark = 0;
  StartFreeMemory = 1;
}
