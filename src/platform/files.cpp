// File channels with the period's byte-reading semantics.
#include "platform/files.h"

#include <unistd.h>

#include "platform/costs.h"
#include "platform/data_file.h"
#include "platform/machine.h"
#include "platform/machine_state.h"
#include "platform/program_end.h"

namespace iq {
namespace {

constexpr uint8_t kEndMarker = 26;  // Ctrl-Z, the text end-of-file mark

}  // namespace

void FileChannel::Open(const std::string& name) {
  Charge(cost::kCallOverhead_us);
  file_.reset();
  name_ = name;
  const OpenedDataFile opened = OpenDataFile(name);
  if (opened.fd < 0) RuntimeError(opened.error, "open " + name);
  file_.reset(::fdopen(opened.fd, "rb"));
  if (!file_) {  // only for want of memory for its buffer
    ::close(opened.fd);
    RuntimeError(kErrHeapOverflow, "open " + name);
  }
}

int FileChannel::Next() {
  const int c = std::fgetc(file_.get());
  if (c == EOF) {
    if (std::ferror(file_.get())) RuntimeError(kErrDiskRead, "read " + name_);
    return -1;
  }
  return c;
}

int FileChannel::Peek() {
  const int c = Next();
  if (c >= 0) std::ungetc(c, file_.get());
  return c;
}

uint8_t FileChannel::ReadByte() {
  Charge(cost::kFileByte_us);
  if (!file_) RuntimeError(kErrFileNotOpen, "read " + name_);
  const int c = Next();
  return c < 0 ? kEndMarker : static_cast<uint8_t>(c);
}

bool FileChannel::Eof() {
  Charge(cost::kFileByte_us);
  if (!file_) RuntimeError(kErrFileNotOpen, "eof " + name_);
  const int c = Peek();
  return c < 0 || c == kEndMarker;
}

void FileChannel::Close() {
  if (!file_) return;
  const bool failed = std::fclose(file_.release()) != 0;
  if (failed) RuntimeError(kErrDiskRead, "close " + name_);
}

FileChannel& QuestionChannel() { return TheMachine().question_channel; }
FileChannel& PictureChannel() { return TheMachine().picture_channel; }

}  // namespace iq
