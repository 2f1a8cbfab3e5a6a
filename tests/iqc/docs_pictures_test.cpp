// The review pictures under docs/ that tools/make-questions --sheet writes:
// the contact sheet of data/1.iqc ... 60.iqc and the README's item pictures
// docs/item-NN.png come out the same bytes when made again.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/png_io.h"
#include "content/content_support.h"
#include "iqc/contact_sheet.h"
#include "support/harness.h"

namespace iq::iqc_test {
namespace {

using content_test::ReadBytes;
using content_test::TempDir;

std::filesystem::path Data() { return test::SourceDir() / "data"; }
std::filesystem::path Docs() { return test::SourceDir() / "docs"; }

TEST(DocsPicturesTest, ContactSheetRegenerates) {
  std::vector<sheet::SheetEntry> entries;
  for (int n = 1; n <= 60; ++n) {
    const auto file = Data() / (std::to_string(n) + ".iqc");
    if (std::filesystem::exists(file)) entries.push_back({std::to_string(n), ReadBytes(file)});
  }
  ASSERT_FALSE(entries.empty());
  const sheet::Picture picture = [&] {
    mkq::RenderSession session(Data());
    return sheet::MakeSheet(session.host(), entries);
  }();
  TempDir dir;
  ASSERT_TRUE(WritePng(dir / "sheet.png", picture.width_px, picture.height_px, picture.rgb));
  EXPECT_TRUE(ReadBytes(dir / "sheet.png") == ReadBytes(Docs() / "contact-sheet.png"))
      << "docs/contact-sheet.png is out of date: run tools/make-questions --sheet";
}

TEST(DocsPicturesTest, ItemPicturesRegenerate) {
  const std::regex name("item-([0-9]{2})\\.png");
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Docs())) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, match, name)) continue;
    ++pictures;
    const std::string number = std::to_string(std::stoi(match[1].str()));
    const mkq::ScreenImage screen = [&] {
      mkq::RenderSession session(Data());
      return mkq::DrawQuestionScreen(session.host(), ReadBytes(Data() / (number + ".iqc")), number,
                                     mkq::Rendition::kColor);
    }();
    TempDir dir;
    ASSERT_TRUE(WritePng(dir / file, 640, 350, screen.rgb));
    EXPECT_TRUE(ReadBytes(dir / file) == ReadBytes(entry.path()))
        << file << " is out of date: run tools/make-questions --sheet";
  }
  EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace iq::iqc_test
