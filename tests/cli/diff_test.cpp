// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli diff: the settings and the bytes outside the block that
// differ between two images, and cmp's exit codes.
#include <cerrno>

#include "cli/verb_fixture.h"
#include "platform/systemerror.h"

namespace {

class DiffVerb : public CliVerb {};

TEST_P(DiffVerb, ShowsWhatDiffers) {
  const Bytes base = ImageWithBlock(kDefaultBlock);
  Bytes speed80 = base;  // speed_kmh=80 and a throttle table of 2
  speed80[10] = 0x02;
  speed80[15] = 0xAE;
  speed80[16] = 0x08;
  Bytes around = base;  // the bytes next to the block and a run of three
  around[9] = 0x00;
  around[23] = 0x00;
  around[24] = 0x00;
  for (std::size_t i = 28; i <= 30; ++i) around[i] = 0x00;
  Bytes base0 = base;  // a measurement base of 0, which shows as 1 as 1 does
  base0[20] = 0x00;
  Bytes base1 = base;
  base1[20] = 0x01;
  Bytes badBcd = base;
  badBcd[21] = 0xFF;
  Bytes longer = base;
  longer.push_back(0xFF);
  longer.push_back(0x12);

  const std::string block = kDefaultBlockText;
  const std::string block80 = "02 32 00 4B 00 AE 08 00 00 FF 10 06 00";
  const struct {
    Bytes a, b;
    std::string out, json;
  } cases[] = {
      {speed80, speed80, "",
       R"({"same":true,"total":{"a":32,"b":32},"settings":[],"block":null,)"
       R"("bytes":{"count":0,"ranges":[]}})"},
      {base, speed80, "table: 1 -> 2\nspeed_kmh: 60 -> 80\nblock: " + block + " -> " + block80 + "\n",
       R"({"same":false,"total":{"a":32,"b":32},"settings":[{"key":"table","a":1,"b":2},)"
       R"({"key":"speed_kmh","a":60,"b":80}],"block":{"a":")" +
           block + R"(","b":")" + block80 + R"("},"bytes":{"count":0,"ranges":[]}})"},
      // A run of bytes is cut where the block lies between them.
      {base, around,
       "000009..000009: 1 byte\n000017..000018: 2 bytes\n00001C..00001E: 3 bytes\n"
       "outside the block: 6 bytes in 3 ranges\n",
       R"({"same":false,"total":{"a":32,"b":32},"settings":[],"block":null,"bytes":{"count":6,"ranges":[)"
       R"({"first":9,"last":9,"count":1},{"first":23,"last":24,"count":2},{"first":28,"last":30,"count":3}]}})"},
      // Bytes of the block that show as the same settings still differ.
      {base0, base1, "block: 01 32 00 4B 00 82 06 00 00 FF 00 06 00 -> 01 32 00 4B 00 82 06 00 00 FF 01 06 00\n",
       R"({"same":false,"total":{"a":32,"b":32},"settings":[],"block":{"a":"01 32 00 4B 00 82 06 00 00 FF 00 06 00",)"
       R"("b":"01 32 00 4B 00 82 06 00 00 FF 01 06 00"},"bytes":{"count":0,"ranges":[]}})"},
      // A byte only the longer image has differs, even 0xFF.
      {longer, base, "total: 34 -> 32\n000020..000021: 2 bytes\noutside the block: 2 bytes in 1 range\n",
       R"({"same":false,"total":{"a":34,"b":32},"settings":[],"block":null,"bytes":{"count":2,"ranges":[)"
       R"({"first":32,"last":33,"count":2}]}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const std::string a = HexFile("a.hex", c.a), b = HexFile("b.hex", c.b);
    const ProcessResult text = Run({"diff", a, b});
    EXPECT_EQ(text.exitCode, c.out.empty() ? 0 : 1);
    EXPECT_EQ(text.out, c.out);
    EXPECT_EQ(text.err, "");
    const ProcessResult json = Run({"diff", a, b, "--json"});
    EXPECT_EQ(json.exitCode, text.exitCode);
    EXPECT_EQ(json.out, c.json + "\n");
  }

  // A block that cannot be read as settings is compared as bytes.
  const std::string a = HexFile("a.hex", base), bad = HexFile("bad.hex", badBcd);
  const ProcessResult r = Run({"diff", a, bad});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "block: " + block + " -> 01 32 00 4B 00 82 06 00 00 FF 10 FF 00\n");
  EXPECT_EQ(r.err, bad + ": its settings cannot be shown: 'FF' is not a valid integer value\n");
  const ProcessResult json = Run({"diff", a, bad, "--json"});
  EXPECT_NE(json.out.find(R"("settings":null,)"), std::string::npos) << json.out;
}

// The same image is the same however its file lays out its records.
TEST_P(DiffVerb, ComparesImagesNotTheirFiles) {
  const std::string sixteen = File("sixteen.hex",
                                   ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                                   ":00000001FF\r\n");
  const std::string pieces = File("pieces.hex",
                                  ":0800080008090A0B0C0D0E0F94\n"
                                  ":080000000001020304050607DC\n"
                                  ":00000001FF\n");
  const ProcessResult r = Run({"diff", sixteen, pieces});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
}

TEST_P(DiffVerb, TroubleExitsWithTwo) {
  const std::string good = HexFile("good.hex", ImageWithBlock(kDefaultBlock));
  const std::string bad = File("bad.hex", ":03000000010203F8\r\n");
  const std::string missing = dir_ / "missing.hex";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"diff", good, missing}, missing + ": " + SystemErrorText(ENOENT) + "\n"},
      {{"diff", missing, good}, missing + ": " + SystemErrorText(ENOENT) + "\n"},
      {{"diff", bad, good}, bad + ": line 1: checksum mismatch\n"},
      {{"diff", good}, ""},
      {{"diff", good, good, good}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err);
    } else {
      EXPECT_NE(r.err, "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, DiffVerb, kLocales);

}  // namespace
