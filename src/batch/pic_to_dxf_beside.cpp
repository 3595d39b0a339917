// wks2pic --dxf: the DXF drawing of a PIC file just written, beside it.
#include "batch/pic_to_dxf_beside.h"

#include <system_error>
#include <vector>

#include "batch/pic_files.h"
#include "batch/pic_to_dxf.h"
#include "util/cp437.h"

namespace fs = std::filesystem;

namespace {

const char* const DxfExtension = ".dxf";

}  // namespace

DxfBesidePic WriteDxfBesidePic(const std::vector<uint8_t>* pic, const std::string& readError,
                               const fs::path& picHost, const std::string& picFileName,
                               const std::string& displayFolder, const std::string& worksheet) {
  fs::path dxfHost = fs::path(picHost).replace_extension(DxfExtension);
  std::string shown =
      (fs::path(displayFolder) /
       Cp437ToUtf8(fs::path(picFileName).replace_extension(DxfExtension).string()))
          .string();
  DxfBesidePic result;
  std::error_code ec;
  if (fs::equivalent(dxfHost, worksheet, ec)) {
    result.Problem = "its drawing " + shown + " would replace the worksheet; not written";
    return result;
  }
  if (pic == nullptr) {
    result.Problem = "cannot read back the PIC file for its DXF drawing (" + readError + ")";
    return result;
  }
  PicConversion dxf = WritePicAsDxf(*pic, dxfHost.string());
  if (!dxf.Written) {
    result.Problem = "the DXF drawing " + shown + " could not be written";
    return result;
  }
  result.Shown = shown;
  if (!dxf.Problem.empty()) {
    result.Problem = "the PIC file cannot be read back whole: " + dxf.Problem;
  }
  return result;
}
