// Any PIC file as an SVG picture: pic2svg FILE.PIC [OUT.SVG].
#include "batch/pic_command.h"
#include "pictures/pic_to_svg.h"

int main(int argc, char** argv) {
  const PicCommand command = {"pic2svg", "Draws a PIC picture as an SVG file.", "OUT.SVG", ".svg",
                              WritePicAsSvg};
  return RunPicCommand(command, argc, argv);
}
