// Gallery pictures are real PNG files, picture uploads come back at their address, and the update
// file carries what the update check reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "sandbox/service/gallery_picture.h"
#include "sandbox/service/pad_document.h"
#include "sandbox_fixture.h"

namespace sandbox::testing {
namespace {

// Reads four bytes from `at` as an unsigned big-endian number, the byte order PNG uses for chunk
// lengths, sizes and CRCs. For example, the bytes 00 00 01 2C give 300.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Walks the chunks, checks every CRC and inflates the image data; fails the test on any fault.
void ExpectValidPng(const std::string& png, int width, int height) {
  ASSERT_GE(png.size(), 8u);
  // After the PNG signature, chunks start at offset 8.
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::string idat, order;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so it takes 12 bytes
  // plus its data. Both bounds are asserted before anything is read.
  for (size_t at = 8; at < png.size();) {
    ASSERT_LE(at + 12, png.size());
    const uint32_t length = BigEndian(png, at);
    ASSERT_LE(at + 12 + length, png.size());
    const std::string type = png.substr(at + 4, 4);
    const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + at + 4);
    // The CRC covers the type and the data, hence length + 4 bytes starting at the type.
    EXPECT_EQ(BigEndian(png, at + 8 + length), crc32(0, typeAndData, length + 4)) << type;
    if (type == "IHDR") {
      // IHDR data begins with the width and then the height, four bytes each.
      EXPECT_EQ(BigEndian(png, at + 8), static_cast<uint32_t>(width));
      EXPECT_EQ(BigEndian(png, at + 12), static_cast<uint32_t>(height));
    }
    if (type == "IDAT") idat += png.substr(at + 8, length);
    order += type + " ";
    at += 12 + length;
  }
  // Exactly one IDAT chunk is expected, between IHDR and IEND.
  EXPECT_EQ(order, "IHDR IDAT IEND ");
  // Each row inflates to one filter byte plus three bytes per pixel, so a 4×2 image gives 2 × (1 +
  // 12) = 26 bytes. The buffer has one spare byte so that more data than expected cannot fit
  // exactly and pass.
  uLongf size = static_cast<uLongf>(height * (1 + 3 * width));
  std::string pixels(size + 1, '\0');
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(pixels.data()), &size, reinterpret_cast<const Bytef*>(idat.data()),
                       static_cast<uLong>(idat.size())),
            Z_OK);
  EXPECT_EQ(size, static_cast<uLongf>(height * (1 + 3 * width)));
}

using PicturesTest = SandboxTest;

TEST_F(PicturesTest, GalleryAddressesOfASearchServeDistinctPngPictures) {
  TeBayFinding finding;
  PointAt(finding, service);
  // Five results mean five gallery addresses to fetch.
  NewSearch(finding, 5);
  ASSERT_TRUE(finding.Call()) << finding.Error().EStr;
  std::set<std::string> pictures;
  auto client = Raw();
  for (const TeBayF_SearchItem* item : *finding.findItemsAdvanced().Response()->searchResult()->item()) {
    const std::string url = item->galleryURL()->Value();
    // Gallery addresses are absolute, so the service's base address is cut off for the raw client.
    auto reply = client.Get(url.substr(service.BaseUrl().size()));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png");
    ExpectValidPng(reply->body, kGalleryPictureWidth, kGalleryPictureHeight);
    // Collecting the bodies in a set counts how many distinct pictures came back.
    pictures.insert(reply->body);
  }
  EXPECT_EQ(pictures.size(), 5u) << "every listing has a picture of its own";
}

TEST_F(PicturesTest, SamePictureForTheSameItemEveryTime) {
  // Two calls for one item number must give identical bytes, and so must the file the service
  // serves at that item's address.
  EXPECT_EQ(GalleryPicture("110770252882"), GalleryPicture("110770252882"));
  auto reply = Raw().Get("/pictures/110770252882.png");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, GalleryPicture("110770252882"));
}

TEST_F(PicturesTest, UploadedPictureIsServedAtTheAnsweredAddress) {
  const auto file = std::filesystem::temp_directory_path() / "virelo-sandbox-upload-test.jpg";
  // The bytes start and end with JPEG markers but are otherwise arbitrary. The upload must come
  // back byte for byte whatever it holds.
  const std::string bytes = "\xFF\xD8\xFF\xE0 not really a JPEG, but bytes all the same \xFF\xD9";
  std::ofstream(file, std::ios::binary) << bytes;
  TeBayTrading trading;
  PointAt(trading, service);
  trading.EPS().Request()->Picture()->FileName()->SetValue(file.string());
  ASSERT_TRUE(trading.Call()) << trading.Error().EStr;
  const std::string url = trading.EPS().Response()->Picture()->URL()->Value();
  ASSERT_TRUE(url.starts_with(service.BaseUrl() + "/pictures/uploads/")) << url;
  auto reply = Raw().Get(url.substr(service.BaseUrl().size()));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, bytes);
  std::filesystem::remove(file);
}

struct PadTest : SandboxTest {
  static ServiceOptions WithVersion() {
    ServiceOptions options = SmallOptions();
    options.PadVersion = "4.10";
    return options;
  }
  // Starts the service with the small options plus an update-file version, which the test below
  // looks for in the served file.
  PadTest() : SandboxTest(WithVersion()) {}
};

TEST_F(PadTest, UpdateFileIsServedWithTheGivenVersion) {
  auto reply = Raw().Get(kPadPath);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_NE(reply->body.find("<Program_Name>Virelo</Program_Name>"), std::string::npos);
  EXPECT_NE(reply->body.find("<Program_Version>4.10</Program_Version>"), std::string::npos);
}

TEST(PadDocument, HasTheElementsTheUpdateCheckReadsUnderTheRoot) {
  // An ampersand in the version must come out escaped as &amp;. The release date must be split
  // into year, two-digit month and two-digit day.
  const std::string pad = PadDocument("4.07 & more", MakeUtc(2024, 3, 5, 23, 59, 59));
  const std::string info = pad.substr(pad.find("<XML_DIZ_INFO>"));
  const std::string program = info.substr(info.find("<Program_Info>"), info.find("</Program_Info>"));
  for (const char* element : {"<Program_Name>Virelo</Program_Name>", "<Program_Version>4.07 &amp; more</Program_Version>",
                              "<Program_Release_Year>2024</Program_Release_Year>",
                              "<Program_Release_Month>03</Program_Release_Month>",
                              "<Program_Release_Day>05</Program_Release_Day>"})
    EXPECT_NE(program.find(element), std::string::npos) << element;
}

}  // namespace
}  // namespace sandbox::testing
