// The main menu loop and its commands: Retrieve, Dir, View, Pic, Exit.
#include "shell/main_menu.h"

#include <string>

#include "pc/dos.h"
#include "pc/machine.h"
#include "render/draw_graph.h"
#include "shell/graph_list.h"
#include "state/io_error.h"
#include "state/settings.h"
#include "tui/console.h"
#include "tui/file_picker.h"
#include "tui/key_codes.h"
#include "tui/line_editor.h"
#include "tui/menu_bar.h"
#include "tui/message_box.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"
#include "worksheet/record_reader.h"

int MainMenuChoice = 1;

namespace {

constexpr int ViewMode = 1;
constexpr int CreateMode = 2;
constexpr std::size_t ShortNameLength = 8;
const char* const DiskErrorText = "Disk Error";

enum MainItem { RetrieveItem = 1, DirItem, ViewItem, PicItem, ExitItem };

void SetMainMenu() {
  MenuHelp[RetrieveItem] = "Retrieve worksheet file with graph data";
  MenuHelp[DirItem] = "Change data directory";
  MenuHelp[ViewItem] = "Preview graph(s) on screen";
  MenuHelp[PicItem] = "Create graph (Pic)ture files , place them in data directory";
  MenuHelp[ExitItem] = "Return to DOS";
  MenuTitle = "MainMenu";
  MenuItems = "Retrieve Dir View Pic Exit ";
}

// What the load passed over, said on the error line once the worksheet is in: the program
// goes on with what it read.
void ShowLoadNotes() {
  for (const std::string& note : LoadNotes) ErrorBox(note);
}

// The name a typed name without an extension stands for: the 8.3 name with the default
// extension, unless the disk holds the file under the whole of the longer name.
std::string WithDefaultExtension(const std::string& name) {
  std::string shortName = name.substr(0, ShortNameLength) + "." + Settings.DefaultExtension;
  if (name.size() <= ShortNameLength) return shortName;
  std::string longName = name + "." + Settings.DefaultExtension;
  const int handle = pc::DosOpen(Settings.DataDirectory + Settings.PickSubdir + longName);
  if (handle < 0) {
    pc::TakeIOResult();  // only a test: the load says what goes wrong
    return shortName;
  }
  pc::DosClose(handle);
  return longName;
}

void RunMainCommand(int choice) {
  switch (choice) {
    case RetrieveItem:
      AskWorksheetName();
      ReadWorksheet();
      if (!IOError) ShowLoadNotes();
      break;
    case DirItem: ChangeDirectory(); break;
    case ViewItem: ViewMarkedGraphs(); break;
    case PicItem: CreateMarkedGraphs(); break;
    case ExitItem: ConfirmExit(); break;
    default: break;  // Esc: no command
  }
}

}  // namespace

void RunMainMenu() {
  ResetWorksheet();
  MainMenuChoice = 1;
  do {
    Settings.DataDirectory = WithTrailingBackslash(Settings.DataDirectory);
    ShowMainScreen();
    SetMainMenu();
    MenuBar(MainMenuChoice);
    RunMainCommand(MainMenuChoice);
  } while (!Settings.QuitRequested);
  ClearPromptLines();
  UpdateMemoryFigures();
}

void ShowMainScreen() {
  ShowTitleLine();
  DrawGraphTable();
  ShowFreeMemoryLine();
}

void AskWorksheetName() {
  ClearPromptLines();
  IOError = false;
  ShowPrompt("LOAD:Name of File ? ");
  Settings.LastErrorText = DiskErrorText;
  std::string name = Settings.WorksheetName;
  FilePicker(name, "W??");
  if (LastKey == KeyEsc) return;
  if (name.find('.') == std::string::npos) name = WithDefaultExtension(name);
  Settings.WorksheetName = CutText(name);
  Settings.WorksheetPath = CutText(Settings.DataDirectory + Settings.PickSubdir + name);
  ClearPromptLines();
}

void ChangeDirectory() {
  ClearPromptLines();
  LastKey = 0;
  PromptLine("Directory is >> ", Settings.DataDirectory);
  CleanName(Settings.DataDirectory);
}

void ViewMarkedGraphs() {
  PickGraphs(ViewMode);
  if (LastKey != KeyF10) return;
  GraphDef saved = CurrentGraph;
  for (int i = 0; i <= NamedGraphCount; ++i) {
    SelectGraphEntry(i);
    if (!Settings.GraphMarks[i]) continue;
    // A snapshot of the preview, when the emulator keeps them, is named after the graph.
    pc::NameNextPicture(GraphEntryName(i));
    ViewGraph();
  }
  CurrentGraph = saved;
}

void CreateMarkedGraphs() {
  PickGraphs(CreateMode);
  if (LastKey != KeyF10) return;
  GraphDef saved = CurrentGraph;
  for (int i = 0; i <= NamedGraphCount; ++i) {
    if (!Settings.GraphMarks[i]) continue;
    CreateEntryGraphFile(i);
    // A refusal has had its box; a file that could not be written must not pass unsaid.
    if (IOError && HasGraphRanges()) ErrorBox(DiskErrorText);
  }
  CurrentGraph = saved;
}

void ConfirmExit() {
  MenuItems = "No Yes ";
  MenuHelp[1] = "No, return back to PLOTGEN";
  MenuHelp[2] = "YES take me to DOS!";
  int choice = 1;
  MenuBar(choice);
  Settings.QuitRequested = choice == 2;
}

void ResetMainMenu() { MainMenuChoice = 1; }
