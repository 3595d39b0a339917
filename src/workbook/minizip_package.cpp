// A workbook package made of the frame libxlsxwriter wrote with some parts written anew.
#include "workbook/minizip_package.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "unzip.h"
#include "util/whole_file.h"
#include "workbook/isal_zip_entry.h"
#include "workbook/piped_sink.h"
#include "zip.h"

namespace {

// The size passed to each read; the count comes back as an int, which 65536 fits.
constexpr std::size_t CopyChunk = 1 << 16;
constexpr std::size_t MaxEntryName = 1024;

struct FrameEntry {
  std::string Name;
  unz_file_info64 Info{};
};

bool CurrentEntry(unzFile frame, FrameEntry& entry) {
  char name[MaxEntryName];
  if (unzGetCurrentFileInfo64(frame, &entry.Info, name, sizeof name, nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return false;
  }
  entry.Name = name;
  return true;
}

// Carries the date and attributes over to the new entry; fields not set here stay zero.
zip_fileinfo ZipInfoOf(const unz_file_info64& info) {
  zip_fileinfo z{};
  z.dosDate = info.dosDate;
  z.internal_fa = info.internal_fa;
  z.external_fa = info.external_fa;
  return z;
}

// A package read from memory: minizip seeks to every entry's header two or three times,
// and each seek in a file is a system call.
struct MemoryFile {
  std::vector<uint8_t> Bytes;
  ZPOS64_T At = 0;
};

// The opaque pointer is the address of the MemoryFile that Source::Open supplies. Returning it
// makes it the stream that the other callbacks cast back.
voidpf OpenMemory(voidpf opaque, const void*, int) { return opaque; }

uLong ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* file = static_cast<MemoryFile*>(stream);
  uLong left = static_cast<uLong>(file->Bytes.size() - file->At);
  // A read past the end is cut short: with 100 bytes and At at 90, a request for 20 gives 10.
  uLong n = size < left ? size : left;
  std::memcpy(buffer, file->Bytes.data() + file->At, n);
  file->At += n;
  return n;
}

// A package opened through unzOpen2_64 is only read, so this just fills the slot in the function
// table.
uLong WriteNothing(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellMemory(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->At; }

long SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* file = static_cast<MemoryFile*>(stream);
  ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? file->At
                  : origin == ZLIB_FILEFUNC_SEEK_END ? file->Bytes.size()
                                                     : 0;
  // Comparing with the room left after base avoids overflow in base + offset. With 100 bytes and
  // At at 40, a relative seek of 60 lands on the end and is accepted, while 61 is refused and
  // leaves At unchanged.
  if (offset > file->Bytes.size() - base) return -1;
  file->At = base + offset;
  return 0;
}

// The bytes belong to Source, so closing the stream frees nothing.
int CloseMemory(voidpf, voidpf) { return 0; }

int NoError(voidpf, voidpf) { return 0; }

// The package being read, whole in memory; its chunk buffer serves every entry, left
// unfilled, so that a small workbook's entries touch little of it.
struct Source {
  MemoryFile File;
  unzFile Package = nullptr;
  std::unique_ptr<char[]> Chunk{new char[CopyChunk]};

  bool Open(const std::string& path) {
    if (!ReadWholeFile(path, File.Bytes)) return false;
    // The last field hands minizip the address of File, so File must stay in place while Package
    // is open. The path given to unzOpen2_64 is ignored by OpenMemory.
    zlib_filefunc64_def functions{OpenMemory, ReadMemory,  WriteNothing, TellMemory,
                                  SeekMemory, CloseMemory, NoError,      &File};
    Package = unzOpen2_64(path.c_str(), &functions);
    return Package != nullptr;
  }
  ~Source() {
    // Runs before the members are destroyed, so File still exists while minizip closes.
    if (Package != nullptr) unzClose(Package);
  }
};

// Hands over the open entry's bytes, chunk by chunk, until its end or a refusal.
bool Drain(Source& source, const std::function<bool(const char*, int)>& take) {
  int got = 0;
  while ((got = unzReadCurrentFile(source.Package, source.Chunk.get(), CopyChunk)) > 0) {
    if (!take(source.Chunk.get(), got)) return false;
  }
  // Zero is the end of the entry; a negative count is a read error.
  return got == 0;
}

// The entry as it is stored: its deflated bytes, size and checksum go over unchanged.
bool CopyRaw(Source& frame, zipFile out, const FrameEntry& entry) {
  int method = 0, level = 0;
  // The final 1 asks for raw reading, which also yields the method and level that the new entry's
  // header needs.
  if (unzOpenCurrentFile2(frame.Package, &method, &level, 1) != UNZ_OK) return false;
  zip_fileinfo info = ZipInfoOf(entry.Info);
  bool opened = zipOpenNewFileInZip2_64(out, entry.Name.c_str(), &info, nullptr, 0, nullptr, 0,
                                        nullptr, method, level, 1, 0) == ZIP_OK;
  auto take = [out](const char* data, int size) {
    return zipWriteInFileInZip(out, data, static_cast<unsigned>(size)) == ZIP_OK;
  };
  bool copied = opened && Drain(frame, take);
  unzCloseCurrentFile(frame.Package);
  // In raw mode minizip sees only deflated bytes, so the inflated size and checksum must come from
  // the frame's entry.
  bool closed =
      opened && zipCloseFileInZipRaw64(out, entry.Info.uncompressed_size, entry.Info.crc) == ZIP_OK;
  return copied && closed;
}

// Appends to content, so callers pass an empty string.
bool ReadCurrent(Source& package, std::string& content) {
  auto keep = [&content](const char* data, int size) {
    content.append(data, static_cast<std::size_t>(size));
    return true;
  };
  if (unzOpenCurrentFile(package.Package) != UNZ_OK) return false;
  bool read = Drain(package, keep);
  // Closing an inflated entry checks its checksum.
  return unzCloseCurrentFile(package.Package) == UNZ_OK && read;
}

bool Stream(Source& frame, zipFile out, const FrameEntry& entry, const StreamedPart& part) {
  std::string framePart;
  // The frame's part is read whole and closed before the output entry is opened.
  if (!ReadCurrent(frame, framePart)) return false;
  IsalZipEntry sink(out);
  if (!sink.Open(entry.Name, ZipInfoOf(entry.Info))) return false;
  bool written = false;
  {
    PipedSink pipe(sink);
    written = part.Write(framePart, pipe);
    // Finish stands first so that it runs even when Write has failed. The inner scope then ends
    // the pipe before its sink is closed.
    written = pipe.Finish() && written;
  }
  return sink.Close() && written;
}

const StreamedPart* PartNamed(const std::vector<StreamedPart>& parts, const std::string& name) {
  for (const StreamedPart& part : parts) {
    if (part.Name == name) return &part;
  }
  return nullptr;
}

std::string CopyEntries(Source& frame, zipFile out, const std::vector<StreamedPart>& parts) {
  std::size_t streamed = 0;
  for (int status = unzGoToFirstFile(frame.Package); status != UNZ_END_OF_LIST_OF_FILE;
       status = unzGoToNextFile(frame.Package)) {
    FrameEntry entry;
    if (status != UNZ_OK || !CurrentEntry(frame.Package, entry)) {
      return "its parts cannot be read back";
    }
    const StreamedPart* part = PartNamed(parts, entry.Name);
    bool ok = part != nullptr ? Stream(frame, out, entry, *part) : CopyRaw(frame, out, entry);
    if (!ok) return "its part " + entry.Name + " cannot be written";
    if (part != nullptr) ++streamed;
  }
  // Catches a requested part that matched no entry: two parts with one match give 1 against 2.
  if (streamed != parts.size()) return "a sheet part is missing from its frame";
  return "";
}

}  // namespace

std::string JoinPackage(const std::string& framePath, const std::string& outPath,
                        const std::vector<StreamedPart>& parts) {
  Source frame;
  if (!frame.Open(framePath)) return "its frame cannot be read back";
  zipFile out = zipOpen64(outPath.c_str(), APPEND_STATUS_CREATE);
  if (out == nullptr) return "its package cannot be started";
  std::string problem = CopyEntries(frame, out, parts);
  // zipClose runs even after a failure, to release the archive, but the earlier problem is the one
  // reported.
  if (zipClose(out, nullptr) != ZIP_OK && problem.empty()) problem = "its package cannot be closed";
  return problem;
}

bool ReadPackagePart(const std::string& path, const std::string& name, std::string& content) {
  content.clear();
  Source package;
  if (!package.Open(path)) return false;
  // The 1 makes the name comparison case-sensitive. If reading fails midway, content may hold the
  // start of the part.
  return unzLocateFile(package.Package, name.c_str(), 1) == UNZ_OK && ReadCurrent(package, content);
}
