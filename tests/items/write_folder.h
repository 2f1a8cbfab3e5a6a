// For the tests that run `mkquestions write` as a program: a fresh folder
// with content/ and data/, data/ holding the driver file the pixel checks
// draw with.
#pragma once

#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "support/harness.h"
#include "support/tool_paths.h"
#include "support/tool_run.h"

namespace iq::test {

class WriteFolder {
 public:
  WriteFolder() {
    std::filesystem::create_directories(dir_ / "content");
    std::filesystem::create_directories(dir_ / "data");
    std::filesystem::copy_file(SourceDir() / "data" / kDriverFileName,
                               dir_ / "data" / kDriverFileName);
  }

  // Describes the items of `description` in content/items.txt and runs
  // `mkquestions write content data` on them.
  ToolRun Write(const std::string& description) const {
    dir_.Write("content/items.txt", description);
    return RunCommand(
        {ToolPath("mkquestions"), "write", (dir_ / "content").string(), (dir_ / "data").string()},
        dir_);
  }

  // Whether data/ holds the question file of item `number`.
  bool Wrote(int number) const {
    return std::filesystem::exists(dir_ / "data" / (std::to_string(number) + ".iqc"));
  }

 private:
  TempDir dir_;
};

}  // namespace iq::test
