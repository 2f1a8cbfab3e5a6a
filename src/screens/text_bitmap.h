// A picture stored as characters, one character per pixel position, read on
// the picture channel. There is no line structure: the characters are taken
// in file order, a fixed number to a row, rows from top to bottom; only one
// character sets a pixel, every other one (carriage returns and line feeds
// included) leaves its position unchanged.
#pragma once

namespace iq {

class TextBitmap {
 public:
  constexpr TextBitmap(const char* file_name, int row_width, char pixel_char)
      : file_name_(file_name), row_width_(row_width), pixel_char_(pixel_char) {}

  const char* FileName() const { return file_name_; }
  int RowWidth() const { return row_width_; }

  // Opens the file on the picture channel; a failure ends the program.
  void Open() const;
  // Asked where a row would begin: the picture has ended when the file is
  // at its end or its next byte is 26. Inside a row neither ends it: a 26
  // is an ordinary character, and a row cut short by the end of the file
  // reads to its full width, the missing characters setting no pixel.
  bool Ended() const;
  // Reads the next character; true when it sets a pixel.
  bool ReadPixel() const;
  void Close() const;

 private:
  const char* file_name_;
  int row_width_;
  char pixel_char_;
};

// The title picture and the intro picture.
inline constexpr TextBitmap kTitlePicture{"OBR1.OBR", 256, '0'};
inline constexpr TextBitmap kIntroPicture{"OBR2.OBR", 282, '1'};

}  // namespace iq
