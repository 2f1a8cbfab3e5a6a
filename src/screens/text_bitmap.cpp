#include "screens/text_bitmap.h"

#include "platform/files.h"

namespace iq {

void TextBitmap::Open() const { PictureChannel().Open(file_name_); }

bool TextBitmap::Ended() const { return PictureChannel().Eof(); }

bool TextBitmap::ReadPixel() const {
  return PictureChannel().ReadByte() == static_cast<unsigned char>(pixel_char_);
}

void TextBitmap::Close() const { PictureChannel().Close(); }

}  // namespace iq
