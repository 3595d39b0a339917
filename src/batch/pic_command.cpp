// The command line shared by the PIC converters: pic2svg FILE.PIC [OUT.SVG], pic2dxf ...
#include "batch/pic_command.h"

#include <CLI/CLI.hpp>

#include "batch/command_line.h"
#include "batch/exit_codes.h"
#include "pictures/pic_reader.h"

namespace {

const char* const PicExitCodes =
    "Exit codes: 0 converted, 1 the file is damaged (the picture up to the damage is written), "
    "2 nothing written (not a PIC file, or it cannot be read or written)";

// Converts the PIC file at picPath into outPath, saying on err what went wrong.
int Convert(const PicCommand& command, const std::string& picPath, const std::string& outPath,
            std::ostream& err) {
  const std::string prefix = std::string(command.Name) + ": ";
  std::string error;
  std::vector<uint8_t> pic;
  if (!ReadPicFile(picPath, pic, error)) {
    err << prefix << error << "\n";
    return PicNotConverted;
  }
  std::string notPic = PicHeaderProblem(pic);
  if (!notPic.empty()) {
    err << prefix << picPath << ": " << notPic << "; nothing written\n";
    return PicNotConverted;
  }
  if (IsSameFile(picPath, outPath)) {
    err << prefix << outPath << " is the input file; name another output\n";
    return PicNotConverted;
  }
  PicConversion result = command.Convert(pic, outPath);
  if (!result.Written) {
    err << prefix << "cannot write " << outPath << ": " << result.Error << "\n";
    return PicNotConverted;
  }
  if (!result.Problem.empty()) {
    err << prefix << picPath << ": " << result.Problem << "; the picture up to there is in "
        << outPath << "\n";
    return PicConvertedWithProblem;
  }
  return PicConverted;
}

}  // namespace

int RunPicCommand(const PicCommand& command, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err) {
  CLI::App app{command.Purpose, command.Name};
  std::string picPath;
  std::string outPath;
  app.add_option("FILE.PIC", picPath, "the PIC file to draw")->required();
  app.add_option(
      command.OutName, outPath,
      std::string("the file to write (default: FILE") + command.Extension + " beside the input)");
  batch::CommandVoice voice{command.Version, std::string(PicExitCodes) + batch::InterruptExitCodes};
  int parsed = batch::ParseCommandLine(app, args, voice, out, err);
  if (parsed >= 0) return parsed;
  if (outPath.empty()) outPath = PicPathWithExtension(picPath, command.Extension);
  return Convert(command, picPath, outPath, err);
}
