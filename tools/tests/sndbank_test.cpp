// The sound bank: header, directory and clips at the offsets the system reads, entry by entry,
// and the WAV files it is made from.
#include "tools/sndbank.h"

#include <gtest/gtest.h>

#include <cstring>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "tools/atomic_file.h"
#include "tools/tests/tool_fixture.h"
#include "tools/wav.h"

using namespace cdtools;

namespace {

// Checks the bank at byte level and through its own decoder, then the WAV reader that feeds it,
// and last the command-line tool that joins the two. Generated clips and names serve the bank
// tests, and a small WAV writer supplies input for the reader. Integers are read here by a
// separate little-endian helper, so the layout test does not depend on decode_bank. The tool test
// works on real files in a scratch directory.
uint32_t le(const std::string& s, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

std::vector<Clip> clips() {
  std::vector<Clip> out;
  for (int n = 0; n < kEfectos; ++n) {
    Clip c;
    // Three different rates, so an entry that took its neighbour's rate would show up.
    c.rate = n == 7 ? 22050 : n == 8 ? 8000 : 11025;
    // Lengths and starting values differ per clip (clip 0 has 100 samples from 0, clip 1 has 137
    // from 13), so a wrong offset or length changes the bytes compared. Values wrap at 256.
    for (int i = 0; i < 100 + 37 * n; ++i) c.samples.push_back(static_cast<uint8_t>(n * 13 + i));
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (int n = 0; n < kEfectos; ++n) out.push_back("EFECTO" + std::to_string(n) + ".WAV");
  return out;
}

TEST(CdSoundBank, LayoutIsWhatThePlayerReads) {
  std::vector<Clip> c = clips();
  std::string bank = encode_bank(names(), c);
  // The clips start after a 147-byte header and 19 entries of 22 bytes, at 565. Clip 0 takes 32 +
  // 100 bytes, so clip 1 is expected at 697.
  uint32_t expect_pos = 147 + 19 * 22;
  for (int n = 0; n < kEfectos; ++n) {
    size_t e = 147 + 22 * n;
    // Reads up to the first zero byte. The longest name, EFECTO18.WAV, has 12 characters and just
    // fits the 13 bytes before the id with its terminator.
    EXPECT_EQ(std::string(bank.data() + e), "EFECTO" + std::to_string(n) + ".WAV") << n;
    EXPECT_EQ(bank[e + 13], n);
    uint32_t pos = le(bank, e + 14, 4), len = le(bank, e + 18, 4);
    EXPECT_EQ(pos, expect_pos) << n;
    // The length in the directory includes the clip's own 32-byte header.
    EXPECT_EQ(len, 32 + c[n].samples.size()) << n;
    EXPECT_EQ(le(bank, pos + 24, 2), c[n].rate) << n;
    EXPECT_EQ(std::string(bank, pos + 32, len - 32),
              std::string(c[n].samples.begin(), c[n].samples.end()))
        << n;
    expect_pos += len;
  }
  EXPECT_EQ(bank.size(), expect_pos);
  // The clip header starts as a WAV header, so a clip cut out of the bank plays elsewhere too.
  EXPECT_EQ(bank.substr(147 + 19 * 22, 4), "RIFF");
}

TEST(CdSoundBank, ReadsBackEntryByEntry) {
  std::vector<Clip> c = clips();
  std::vector<BankEntry> back = decode_bank(encode_bank(names(), c));
  ASSERT_EQ(back.size(), 19u);
  for (int n = 0; n < kEfectos; ++n) {
    EXPECT_EQ(back[n].name, names()[n]);
    EXPECT_EQ(back[n].id, n);
    EXPECT_EQ(back[n].clip.rate, c[n].rate);
    EXPECT_EQ(back[n].clip.samples, c[n].samples);
  }
}

TEST(CdSoundBank, DirectoryIsTheSystemsRecord) {
  std::string bank = encode_bank(names(), clips());
  CD_SND e[kEfectos];
  // Copies the raw directory over the system's own struct, so a field of another size or place
  // there would break the checks below.
  std::memcpy(e, bank.data() + sizeof(Cabecera), sizeof e);
  // Clips lie end to end: one entry's end is the next one's start.
  EXPECT_EQ(uint32_t{e[5].Pos} + e[5].Len, uint32_t{e[6].Pos});
  EXPECT_STREQ(e[18].Wave_Name, "EFECTO18.WAV");
}

TEST(CdSoundBank, RefusesWhatItCannotHold) {
  // Both lists lose an element, so they still agree with each other and the count of 18 is what
  // gets refused.
  std::vector<Clip> c = clips();
  c.pop_back();
  std::vector<std::string> n = names();
  n.pop_back();
  EXPECT_THROW(encode_bank(n, c), Error);
  c = clips();
  // 96000 does not fit the two bytes a clip header has for its rate, whose largest value is 65535.
  c[3].rate = 96000;
  EXPECT_THROW(encode_bank(names(), c), Error);
  // 200 bytes end inside the directory, which runs up to 565.
  EXPECT_THROW(decode_bank(std::string(200, '\0')), Error);
}

// A WAV file of any PCM kind, for the reader.
std::string wav(int channels, int bits, uint32_t rate, const std::vector<int>& frames_values) {
  std::string data;
  for (int v : frames_values) {
    if (bits == 8) {
      data += static_cast<char>(v);
    } else {
      // Low byte first; masking keeps the two's complement pattern, so -32768 is written as 00 80.
      data += static_cast<char>(v & 0xFF);
      data += static_cast<char>((v >> 8) & 0xFF);
    }
  }
  auto le32 = [](uint32_t x) {
    return std::string{char(x), char(x >> 8), char(x >> 16), char(x >> 24)};
  };
  auto le16 = [](uint32_t x) { return std::string{char(x), char(x >> 8)}; };
  std::string fmt = le16(1) + le16(static_cast<uint32_t>(channels)) + le32(rate) +
                    le32(rate * static_cast<uint32_t>(channels * bits / 8)) +
                    le16(static_cast<uint32_t>(channels * bits / 8)) +
                    le16(static_cast<uint32_t>(bits));
  std::string list = "LIST" + le32(4) + "INFO";  // a chunk to be skipped
  std::string body = "WAVE" + list + "fmt " + le32(16) + fmt + "data" +
                     le32(static_cast<uint32_t>(data.size())) + data;
  // The RIFF size counts from "WAVE" on, without the eight bytes before it.
  return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

TEST(CdWav, ReadsEveryPcmKindAsUnsignedMono) {
  Clip a = parse_wav(wav(1, 8, 11025, {0, 128, 255}), "a");
  EXPECT_EQ(a.rate, 11025u);
  EXPECT_EQ(a.samples, (std::vector<uint8_t>{0, 128, 255}));
  Clip b = parse_wav(wav(1, 16, 22050, {-32768, 0, 32767}), "b");
  // 16-bit values are divided by 256 and shifted by 128: -32768 gives 0 and 32767 gives 255.
  EXPECT_EQ(b.samples, (std::vector<uint8_t>{0, 128, 255}));
  // The first frame is -28 and 72 around the middle, whose mean of 22 gives 150.
  Clip c = parse_wav(wav(2, 8, 8000, {100, 200, 255, 255}), "c");  // two frames, averaged
  EXPECT_EQ(c.samples, (std::vector<uint8_t>{150, 255}));
  Clip d = parse_wav(make_wav(a), "d");
  EXPECT_EQ(d.samples, a.samples);
}

TEST(CdWav, RefusesOtherFiles) {
  EXPECT_THROW(parse_wav("not a wav file at all", "x"), Error);
  std::string adpcm = wav(1, 8, 11025, {1, 2});
  // 12 bytes of RIFF header, 12 of LIST chunk and 8 of fmt chunk header lead to the format tag, at
  // 32.
  adpcm[12 + 12 + 8] = 2;  // format tag of the fmt chunk
  EXPECT_THROW(parse_wav(adpcm, "x"), Error);
}

TEST(CdSoundBankTool, BuildsFromNineteenFilesOnly) {
  cdtest::Scratch tmp;
  std::string args;
  for (int n = 0; n < kEfectos; ++n) {
    Clip c;
    c.rate = 11025;
    // Clip n holds 50 + n samples, hence the 54 expected of entry 4 below.
    c.samples.assign(static_cast<size_t>(50 + n), static_cast<uint8_t>(n));
    std::string name = "s" + std::to_string(n) + ".wav";
    cdtest::write(tmp / name, make_wav(c));
    args += " " + (tmp / name);
  }
  std::string tool = ZUMBEL_CD_TOOL;
  ASSERT_EQ(cdtest::run(tool + " sndbank" + args + " -o " + (tmp / "ZUMBEL.SND"), tmp).status, 0);
  auto entries = decode_bank(cdtest::slurp(tmp / "ZUMBEL.SND"));
  EXPECT_EQ(entries[4].name, "S4.WAV");
  EXPECT_EQ(entries[4].clip.samples.size(), 54u);
  auto list = cdtest::run(tool + " sndbank --list " + (tmp / "ZUMBEL.SND"), tmp);
  EXPECT_NE(list.out.find("S18.WAV"), std::string::npos);

  // Cutting at the last blank drops the last file. This relies on the scratch paths having no
  // blanks.
  auto r = cdtest::run(
      tool + " sndbank" + args.substr(0, args.rfind(' ')) + " -o " + (tmp / "short.snd"), tmp);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("19 clips, 18 given"), std::string::npos) << r.err;
  // A refused bank must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(tmp.dir / "short.snd"));
}

}  // namespace
