// File channels with the period's byte-reading semantics.
#include <sys/stat.h>

#include <cerrno>

#include "platform/costs.h"
#include "platform/input.h"
#include "platform/machine.h"
#include "platform/program_end.h"

namespace iq {
namespace {

constexpr uint8_t kEndMarker = 26;  // Ctrl-Z, the text end-of-file mark

int ErrorNumberOf(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kErrAccessDenied;
    default:
      return kErrDiskRead;
  }
}

bool IsDirectory(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FileChannel::~FileChannel() {
  if (file_) std::fclose(file_);
}

void FileChannel::Open(const std::string& name) {
  Charge(cost::kCallOverhead_us);
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  name_ = name;
  // A directory opens on some systems; the period system refused it.
  if (IsDirectory(name)) RuntimeError(kErrAccessDenied, "open " + name);
  file_ = std::fopen(name.c_str(), "rb");
  if (!file_) RuntimeError(ErrorNumberOf(errno), "open " + name);
}

int FileChannel::Peek() {
  const int c = std::fgetc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) RuntimeError(kErrDiskRead, "read " + name_);
    return -1;
  }
  std::ungetc(c, file_);
  return c;
}

uint8_t FileChannel::ReadByte() {
  Charge(cost::kFileByte_us);
  if (!file_) RuntimeError(kErrFileNotOpen, "read " + name_);
  const int c = std::fgetc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) RuntimeError(kErrDiskRead, "read " + name_);
    return kEndMarker;
  }
  return static_cast<uint8_t>(c);
}

bool FileChannel::Eof() {
  Charge(cost::kFileByte_us);
  if (!file_) RuntimeError(kErrFileNotOpen, "eof " + name_);
  const int c = Peek();
  return c < 0 || c == kEndMarker;
}

void FileChannel::Close() {
  if (!file_) return;
  const bool failed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed) RuntimeError(kErrDiskRead, "close " + name_);
}

FileChannel& QuestionChannel() {
  static FileChannel channel;
  return channel;
}

FileChannel& PictureChannel() {
  static FileChannel channel;
  return channel;
}

}  // namespace iq
