// Any PIC file as an SVG picture: pic2svg FILE.PIC [OUT.SVG].
#include <iostream>

#include "batch/interruption.h"
#include "batch/pic_command.h"
#include "pictures/pic_to_svg.h"

// Supplies the SVG texts, extension and writer; RunPicCommand does the rest, and its result
// becomes the exit code.
int main(int argc, char** argv) {
  // The values follow the order of PicCommand's fields.
  const PicCommand command = {"pic2svg",
                              "pic2svg 1.00 (PLOTGEN)",
                              "Draws a PIC picture as an SVG file.",
                              "OUT.SVG",
                              ".svg",
                              WritePicAsSvg};
  batch::EndAtOnceOnSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunPicCommand(command, args, std::cout, std::cerr);
}
