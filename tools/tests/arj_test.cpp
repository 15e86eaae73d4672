// Our ARJ reader against Debian's arj: every method it packs with, unpacked byte for byte; its
// self-extractor; and archives cut short or with a byte changed anywhere, which must end in a
// reason, never a read past the bytes there are.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tools/archive.h"
#include "tools/arj_format.h"
#include "tools/atomic_file.h"
#include "tools/tests/arj_fixture.h"
#include "tools/tests/scan_fixture.h"

namespace {

namespace fs = std::filesystem;
using scantest::put;
using scantest::q;

bool sh(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// Files that take each path of the decoders: text (long matches, many blocks, far more than
// the window), a run of zeros, bytes that do not compress, nothing, and a subdirectory.
std::vector<std::pair<std::string, std::string>> contents() {
  std::string text, noise;
  for (int i = 0; i < 40000; ++i)
    text += "linea " + std::to_string(i * 7919 % 10007) + " del texto\r\n";
  std::mt19937 rng(26);
  for (int i = 0; i < 70000; ++i) noise += static_cast<char>(rng() >> 24);
  return {{"TEXTO.TXT", text},
          {"CEROS.DAT", std::string(100000, '\0')},
          {"RUIDO.BIN", noise},
          {"VACIO.TXT", ""},
          {"DATOS/SUB/F.TXT", "hola\n"}};
}

// Everything `arj` unpacks from the members as the reader hands them on.
std::vector<std::pair<std::string, std::string>> read_all(const std::string& bytes) {
  // A copy of exactly its size, so that a read past the end is one past the allocation.
  std::vector<uint8_t> buf(bytes.begin(), bytes.end());
  cdtools::arj::Reader r(buf.data(), buf.size());
  cdtools::arj::Member m;
  std::vector<std::pair<std::string, std::string>> got;
  while (r.next(m)) {
    std::string data;
    r.unpack(m,
             [&](const uint8_t* p, size_t n) { data.append(reinterpret_cast<const char*>(p), n); });
    got.emplace_back(m.name, data);
  }
  return got;
}

TEST(Arj, EveryMethodUnpacksEveryByte) {
  if (!cdtest::have_program("arj"))
    GTEST_SKIP() << "arj is not installed (scripts/install-deps.sh test)";
  cdtest::Scratch tmp;
  for (const auto& [name, data] : contents()) put(tmp.dir / "src" / name, data);
  for (const char* how : {"-m0", "-m1", "-m2", "-m3", "-m4", "-jm"}) {
    const fs::path a = tmp.dir / (std::string("P") + how + ".ARJ");
    ASSERT_TRUE(
        sh("cd " + q(tmp / "src") + " && arj a -r -y " + how + " " + q(a) + " '*' >/dev/null"))
        << how;
    const fs::path out = tmp.dir / (std::string("out") + how);
    fs::create_directories(out);
    try {
      cdtools::unpack_archive(a.string(), out.string(), {});
    } catch (const cdtools::Error& e) {
      ADD_FAILURE() << how << ": " << e.what();
      continue;
    }
    for (const auto& [name, data] : contents())
      EXPECT_TRUE(cdtest::slurp((out / name).string()) == data) << how << ": " << name;
  }
}

TEST(Arj, ItsSelfExtractorIsReadAsTheArchive) {
  if (!cdtest::have_program("arj")) GTEST_SKIP() << "arj is not installed";
  cdtest::Scratch tmp;
  put(tmp.dir / "src/FILE_ID.DIZ", "Juego de prueba\r\n");
  put(tmp.dir / "src/DATOS/F.TXT", "hola\n");
  // arj names it by the archive's name; its stub is the host's extractor.
  ASSERT_TRUE(
      sh("cd " + q(tmp / "src") + " && arj a -je -r -y " + q(tmp / "SFX.ARJ") + " '*' >/dev/null"));
  fs::rename(tmp.dir / "SFX.ARJ", tmp.dir / "SFX.EXE");
  EXPECT_EQ(cdtools::archive_kind_of_file(tmp / "SFX.EXE"), cdtools::ArchiveKind::Arj);
  fs::create_directories(tmp.dir / "out");
  cdtools::unpack_archive(tmp / "SFX.EXE", tmp / "out", {});
  EXPECT_EQ(cdtest::slurp(tmp / "out/FILE_ID.DIZ"), "Juego de prueba\r\n");
  EXPECT_EQ(cdtest::slurp(tmp / "out/DATOS/F.TXT"), "hola\n");
}

// An archive cut at every length, and one with bytes changed at every place: each ends in a
// reason or reads whole (a byte no check covers), and never reads outside the bytes given.
TEST(Arj, CutOrChangedArchivesEndInAReason) {
  if (!cdtest::have_program("arj")) GTEST_SKIP() << "arj is not installed";
  cdtest::Scratch tmp;
  std::string text;
  for (int i = 0; i < 300; ++i) text += std::to_string(i * i) + " ";
  put(tmp.dir / "src/T.TXT", text);
  put(tmp.dir / "src/D/U.TXT", "uno\n");
  for (const char* how : {"-m1", "-m4"}) {
    const fs::path a = tmp.dir / (std::string("A") + how + ".ARJ");
    ASSERT_TRUE(
        sh("cd " + q(tmp / "src") + " && arj a -r -y " + how + " " + q(a) + " '*' >/dev/null"));
    const std::string whole = cdtools::read_file(a.string());
    const auto want = read_all(whole);
    ASSERT_EQ(want.size(), 2u);
    for (size_t n = 0; n < whole.size(); ++n) {
      try {
        read_all(whole.substr(0, n));
        ADD_FAILURE() << how << " cut at " << n << " read whole";
      } catch (const cdtools::Error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("damaged"))
            << how << " at " << n << ": " << e.what();
      }
    }
    int reasons = 0;
    for (size_t at = 0; at < whole.size(); ++at)
      for (int flip : {0x01, 0x80, 0xFF}) {
        std::string b = whole;
        b[at] = static_cast<char>(b[at] ^ flip);
        try {
          read_all(b);
        } catch (const cdtools::Error&) {
          ++reasons;
        }
      }
    // Headers and data are all under a CRC: almost every change is found.
    EXPECT_GT(reasons, static_cast<int>(whole.size()) * 3 * 9 / 10) << how;
  }
}

// The reader alone, on crafted archives: what arj never writes is refused with its reason.
TEST(Arj, CraftedArchivesAreRefusedWithTheirReason) {
  const std::string ok = arjtest::stored({{"F.TXT", "hola\n"}});
  ASSERT_EQ(read_all(ok), (std::vector<std::pair<std::string, std::string>>{{"F.TXT", "hola\n"}}));
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;  // how it starts
  } cases[] = {
      {"no end mark", ok.substr(0, ok.size() - 4),
       "damaged at offset 99: the archive ends without its end mark"},
      {"a stored member whose sizes differ",
       arjtest::edit_first_member(ok, [](std::string& b) { b[16] = 9; }),
       "damaged at offset 94: F.TXT stored in other than its size"},
      {"its size past the archive's end",
       arjtest::edit_first_member(ok, [](std::string& b) { b[12] = b[16] = 100; }),
       "damaged at offset 94: the archive ends inside F.TXT"},
      {"a name without its end",
       arjtest::edit_first_member(ok,
                                  [](std::string& b) {
                                    b.resize(b.size() - 2);
                                    b.back() = 'X';
                                  }),
       "damaged at offset 47: a member's name without its end"},
      {"a first-header size past its header",
       arjtest::edit_first_member(ok, [](std::string& b) { b[0] = 120; }),
       "damaged at offset 47: no member's header"},
      {"method 5", arjtest::edit_first_member(ok, [](std::string& b) { b[5] = 5; }),
       "unsupported compression method 5 (F.TXT)"},
      {"packed by method 1 as nothing at all",
       arjtest::edit_first_member(ok, [](std::string& b) { b[5] = 1; }),
       "damaged at offset 101: an incomplete code table"},
      {"garbled", arjtest::stored({{"F.TXT", "hola\n"}}, 0x01), "encrypted (F.TXT)"},
      {"a member going on in the next volume", arjtest::stored({{"F.TXT", "hola\n"}}, 0x04),
       "one volume of a multi-volume archive (F.TXT goes on in another"},
      {"nothing but the signature", "\x60\xEA", "damaged or not an archive"},
  };
  for (const Case& c : cases) {
    std::string why;
    try {
      read_all(c.bytes);
    } catch (const cdtools::Error& e) {
      why = e.what();
    }
    EXPECT_TRUE(why.starts_with(c.reason)) << c.what << ": \"" << why << "\"";
  }
}

}  // namespace
