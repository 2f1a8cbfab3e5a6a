// File channels with the period's text-file semantics for single bytes:
// open by bare name in the current directory, read one byte (every value is
// delivered; a read at the physical end yields 26 and does not fail), end
// test (true at the end and before a byte 26; it does not move the
// position), close. A failure ends the program with the run-time error
// report "Runtime error NNN at <operation> <file>." and exit code NNN.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace iq {

class FileChannel {
 public:
  void Open(const std::string& name);
  uint8_t ReadByte();
  bool Eof();
  // Reports a failed close as a run-time error. A channel that is destroyed
  // or assigned over (a reset of the machine) closes without a word.
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Name() const { return name_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
  };

  // The next byte or -1 at the physical end; a read error ends the program.
  int Next();  // moves past it
  int Peek();  // leaves it to be read

  std::unique_ptr<std::FILE, Closer> file_;
  std::string name_;
};

// The two channels of the program: questions and the score table share one,
// the pictures have their own.
FileChannel& QuestionChannel();
FileChannel& PictureChannel();

}  // namespace iq
