// Console, clock, files and mouse: the services besides graphics, by their
// period names. Every call charges virtual time (costs.h) and gives the host
// a chance to run (present, sleep, deliver input).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace iq {

// Keyboard. ReadKey never blocks forever: it waits (letting virtual time run)
// until a byte arrives. Extended keys arrive as 0 and then the scan code.
bool KeyPressed();
uint8_t ReadKey();

// Scan codes of the extended keys.
enum ScanCode : uint8_t {
  kScanF1 = 59,  // F1..F10 are 59..68
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
};
inline constexpr uint8_t kKeyEnter = 13;
inline constexpr uint8_t kKeyEsc = 27;

// Text screen. TextMode(2) is the 80 x 25 black-and-white mode.
void TextMode(int mode);
void ClrScr();

// Time of day, from the host's starting time plus the virtual time elapsed.
void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths);

// A busy loop of `decrements` counter decrements, charged as virtual time.
void BusyWait(int decrements);

// A file channel with the period's text-file semantics for single bytes:
// open by bare name in the current directory, read one byte (every value is
// delivered; a read at the physical end yields 26 and does not fail), end
// test (true at the end and before a byte 26; it does not move the
// position), close. A failure ends the program with the run-time error
// report "Runtime error NNN at <operation> <file>." and exit code NNN.
class FileChannel {
 public:
  FileChannel() = default;
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;
  ~FileChannel();

  void Open(const std::string& name);
  uint8_t ReadByte();
  bool Eof();
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Name() const { return name_; }

 private:
  int Peek();  // next byte or -1 at the physical end

  std::FILE* file_ = nullptr;
  std::string name_;
};

// The two channels of the program: questions and the score table share one,
// the pictures have their own.
FileChannel& QuestionChannel();
FileChannel& PictureChannel();

// The program's five wrappers of the mouse driver (interrupt 33h, functions
// 1, 2 and 3). The driver keeps a visibility count, -1 (hidden) at start:
// show raises it up to 0 (visible at 0), hide lowers it. Each of the last
// three asks the driver anew. Without a mouse: no buttons, position stays.
void MouseShow();
void MouseHide();
uint16_t MouseButtons();
int16_t MouseX();
int16_t MouseY();

}  // namespace iq
