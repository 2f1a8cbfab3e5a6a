// Draws questions, cells and backgrounds with the program's own interpreter
// and backgrounds on the headless machine, for the checks and the previews.
// The functions draw on the headless host they are given, installed by a
// HeadlessSession (a RenderSession holds one), with the driver file IQVGA.DRV
// in the current directory; each starts graphics itself as the program does
// for the adapter of its rendition.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/hosts/headless_host.h"
#include "platform/hosts/headless_session.h"
#include "platform/machine.h"

namespace iq::mkq {

// The pixels of one DrawCell, row by row, 116 x 74, cell-relative.
using CellPixels = std::vector<uint8_t>;

// Runs the question file (written as N.iqc into the current directory) up to
// its answer selection, confirms at once, and returns the screen with the
// question drawn.
Framebuffer DrawQuestion(HeadlessHost& host, const std::vector<uint8_t>& bytes, int number);

// The two renditions of every screen: colour (EGA and VGA) and black and
// white (all other adapters; drawn here as the EGA monochrome mode, 640 x 350).
enum class Rendition { kColor, kMono };

// A screen and the colours the display shows for it.
struct ScreenImage {
  Framebuffer indices;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row-major
};

// The question screen as the program shows it when the answer selection
// starts: RunQuestion over the file (written as NUMBER_TEXT.iqc into the
// current directory), stopped at the selection's first poll of the mouse,
// which comes before it draws the cursor frame and the clock.
ScreenImage DrawQuestionScreen(HeadlessHost& host, const std::vector<uint8_t>& bytes,
                               const std::string& number_text, Rendition rendition);

// `text` in the kernel's 8 x 8 font at `size`, white, from the top-left
// corner of an otherwise black screen.
ScreenImage DrawText(HeadlessHost& host, const std::string& text, int size);

// Only these commands, run by the interpreter on a black screen (no layout
// screen): what they draw in the cells they select.
Framebuffer DrawCommands(HeadlessHost& host, const std::vector<Command>& commands);

// A background design as the hole screen draws it before cutting the hole:
// the picture area's outline and the design, on a black screen.
Framebuffer DrawBackgroundOnly(HeadlessHost& host, int design);

CellPixels CellOf(const Framebuffer& screen, int cell);
// The 116 x 74 window of the screen with its top-left corner at (x0, y0).
CellPixels WindowOf(const Framebuffer& screen, int x0, int y0);

// Pixels in which two cells differ.
int DifferingPixels(const CellPixels& a, const CellPixels& b);

// Sets up a machine of its own in a temporary directory holding the driver
// file from `data_dir`, for the tool; restores everything when it goes.
class RenderSession {
 public:
  explicit RenderSession(const std::filesystem::path& data_dir);
  ~RenderSession();
  RenderSession(const RenderSession&) = delete;
  RenderSession& operator=(const RenderSession&) = delete;

  HeadlessHost& host() { return session_->host(); }

 private:
  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
  std::optional<HeadlessSession> session_;  // made in dir_, gone before it
};

}  // namespace iq::mkq
