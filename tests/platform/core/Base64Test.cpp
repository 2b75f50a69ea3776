#include "platform/core/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Base64;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(std::string(plain));
    EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
    std::vector<uint8_t> decoded{0xAA};  // stale content must go
    ASSERT_TRUE(Base64::Decode(encoded, decoded));
    EXPECT_EQ(decoded, Bytes(plain));
  }
}

TEST(Base64Test, EveryByteValueAndBothExtraSymbolsRoundTrip) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
  bytes.push_back(0xFB);  // "+" and "/" only appear for high six-bit groups
  bytes.push_back(0xFF);
  const std::string text = Base64::Encode(bytes);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  std::vector<uint8_t> decoded;
  ASSERT_TRUE(Base64::Decode(text, decoded));
  EXPECT_EQ(decoded, bytes);
}

TEST(Base64Test, RejectsMalformedText) {
  const std::string_view cases[] = {
      "Zg=",       // length not a multiple of 4
      "Zm9vY",     // length not a multiple of 4
      "Zg=a",      // padding before a symbol
      "=Zm9",      // padding first
      "Zg==Zm9v",  // padding inside
      "Z===",      // three padding symbols
      "====",      // padding only
      "Zm-v",      // URL-safe alphabet
      "Zm_v",      // URL-safe alphabet
      "Zm9v\n",    // whitespace
      "Zm 9",      // whitespace
      "Zh==",      // unused bits set
      "Zm9=",      // unused bits set
      std::string_view("Zm\09", 4),
  };
  for (std::string_view text : cases) {
    SCOPED_TRACE(std::string(text));
    std::vector<uint8_t> decoded{1, 2, 3};
    EXPECT_FALSE(Base64::Decode(text, decoded));
    EXPECT_TRUE(decoded.empty());
  }
}

}  // namespace
