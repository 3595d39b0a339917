// Any PIC file as a DXF drawing: pic2dxf FILE.PIC [OUT.DXF].
#include <iostream>

#include "batch/interruption.h"
#include "batch/pic_command.h"
#include "pictures/pic_to_dxf.h"

// Describes the DXF converter in a PicCommand and hands RunPicCommand the arguments without the
// program name.
int main(int argc, char** argv) {
  const PicCommand command = {"pic2dxf",
                              "pic2dxf 1.00 (PLOTGEN)",
                              "Writes a PIC picture as a DXF drawing (R2000, millimetres, on "
                              "layers TEXT and COLOUR_n).",
                              "OUT.DXF",
                              ".dxf",
                              WritePicAsDxf};
  // Installed before the conversion starts, so a signal that arrives during it also has unfinished
  // files removed.
  batch::EndAtOnceOnSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunPicCommand(command, args, std::cout, std::cerr);
}
