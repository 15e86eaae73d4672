// Archives of every kind the scan and PKUNZIP read, made here with Debian's archivers (a RAR,
// which Debian cannot make, is written byte by byte), unpacked with the limits, and the reasons an
// archive is left out.
#include "tools/archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <functional>

#include "tools/atomic_file.h"
#include "tools/tests/arj_fixture.h"
#include "tools/tests/scan_fixture.h"

namespace {

namespace fs = std::filesystem;
using scantest::put;
using scantest::q;

// Two tables drive most of the checks: one of archives that must unpack, one of archives that must
// be refused with a given reason. Each row carries a function that builds its archive from a
// source directory, by running an archiver through the shell, by writing the bytes directly or by
// altering a finished archive. The loop under each table gives every row a scratch directory of
// its own, builds, unpacks and compares, so a new case is a new row. A last test covers symbolic
// links, which are reported through a callback while the rest of the archive comes out.
bool sh(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// Little-endian bytes of v (the fields here are all far below 4 GB).
std::string le(uint64_t v, int bytes) {
  // Lowest byte first: le(0x8000, 2) gives 00 80.
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A RAR 4 archive of stored files: marker, main header, a file header and its bytes each, end.
std::string rar_stored(const std::vector<std::pair<std::string, std::string>>& files) {
  // Puts the low 16 bits of the CRC-32 of the header in front of it. A file's data is appended
  // outside the block, because this checksum covers the header alone.
  auto block = [](const std::string& body) {  // body from HEAD_TYPE on
    const uint64_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return le(crc & 0xFFFF, 2) + body;
  };
  // The length is given because the marker ends in a zero byte, where a plain C string would stop.
  std::string r = std::string("Rar!\x1A\x07\x00", 7);
  // The size field counts the whole header, checksum included: 2 + 1 + 2 + 2 + 2 + 4 = 13.
  r += block(std::string("\x73", 1) + le(0, 2) + le(13, 2) + le(0, 2) + le(0, 4));
  for (const auto& [name, data] : files) {
    const uint64_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    // The fixed fields take 32 bytes with the checksum, so FILE_ID.DIZ, 11 characters, gives a
    // header size of 43. Flag 0x8000 says that data follows the header, and the packed and
    // unpacked sizes are equal because the method, 0x30, is plain storing.
    std::string h = std::string("\x74", 1) + le(0x8000, 2) + le(32 + name.size(), 2) +
                    le(data.size(), 4) + le(data.size(), 4) + std::string(1, '\0') + le(crc, 4) +
                    le(0x5A210000, 4) + std::string("\x14\x30", 2) + le(name.size(), 2) +
                    le(0x20, 4) + name;
    r += block(h) + data;
  }
  // The end block is constant, so its checksum is already among these bytes and it does not go
  // through block().
  return r + std::string("\xC4\x3D\x7B\x00\x40\x07\x00", 7);
}

// The program every archive below holds: a description and a file in a directory.
void program(const fs::path& dir) {
  // One file ends its line with CR LF and the other with LF alone; both are compared byte for byte
  // afterwards, so a line-end conversion while unpacking would show.
  put(dir / "FILE_ID.DIZ", "Juego de prueba\r\n");
  put(dir / "DATOS/F.TXT", "hola\n");
}

// One row of the table. make returns false when the archive could not be built, and the extension
// in file matters: a row ending in .EXE is also checked for being recognised by its content.
struct Kind {
  const char* what;
  const char* tool;  // needed on PATH; empty: none
  std::function<bool(const fs::path& src, const fs::path& out)> make;
  const char* file;  // the archive's file name
};

TEST(Archive, EveryKindUnpacksItsFilesAndDirectories) {
  // The rows' functions hold this by reference, so it has to stay declared before the table and
  // outlive it.
  const std::string stub = scantest::exe("MZ", 4096);
  // Packs "." from inside the source, so member names start at FILE_ID.DIZ and DATOS with no path
  // of the scratch directory before them.
  auto seven = [](const std::string& opts) {
    return [opts](const fs::path& s, const fs::path& o) {
      return sh("cd " + q(s) + " && 7zz a " + opts + " " + q(o) + " . >/dev/null");
    };
  };
  const Kind kinds[] = {
      {"ZIP, deflated", "zip",
       [](const fs::path& s, const fs::path& o) { return scantest::archive(s, o); }, "P.ZIP"},
      {"ZIP, stored", "zip",
       [](const fs::path& s, const fs::path& o) { return scantest::archive(s, o, "-0"); }, "P.ZIP"},
      {"ZIP, bzip2", "7zz", seven("-tzip -mm=BZip2"), "P.ZIP"},
      {"ZIP, LZMA", "7zz", seven("-tzip -mm=LZMA"), "P.ZIP"},
      {"ZIP, PPMd", "7zz", seven("-tzip -mm=PPMd"), "P.ZIP"},
      {"ZIP, XZ", "7zz", seven("-tzip -mm=XZ"), "P.ZIP"},
      {"7z", "7zz", seven("-t7z"), "P.7Z"},
      {"LHA", "lha",
       [](const fs::path& s, const fs::path& o) {
         return sh("cd " + q(s) + " && lha aq " + q(o) + " FILE_ID.DIZ DATOS/F.TXT >/dev/null");
       },
       "P.LZH"},
      {"CAB", "gcab",
       [](const fs::path& s, const fs::path& o) {
         return sh("cd " + q(s) + " && gcab -c " + q(o) + " FILE_ID.DIZ DATOS/F.TXT");
       },
       "P.CAB"},
      {"ARJ", "arj", [](const fs::path& s, const fs::path& o) { return scantest::archive(s, o); },
       "P.ARJ"},
      {"RAR", "",
       [](const fs::path&, const fs::path& o) {
         // The source directory is not read here, so these members must repeat what program()
         // writes. The name uses a backslash, and the test expects it to come out as a directory,
         // DATOS/F.TXT.
         put(o, rar_stored({{"FILE_ID.DIZ", "Juego de prueba\r\n"}, {"DATOS\\F.TXT", "hola\n"}}));
         return true;
       },
       "P.RAR"},
      {"ZIP after a DOS stub, offsets adjusted (zip -A)", "zip",
       [&stub](const fs::path& s, const fs::path& o) {
         // The plain archive is built beside src, not in it, so it cannot end up packing itself.
         fs::path z = o.parent_path() / "in.zip";
         if (!scantest::archive(s, z)) return false;
         put(o, stub + cdtools::read_file(z.string()));
         // zip -A rewrites the offsets in the central directory so that they count from the start
         // of the stub.
         return sh("zip -q -A " + q(o));
       },
       "P.EXE"},
      {"ZIP after a DOS stub, offsets not adjusted", "zip",
       [&stub](const fs::path& s, const fs::path& o) {
         fs::path z = o.parent_path() / "in.zip";
         if (!scantest::archive(s, z)) return false;
         // The offsets still count from the ZIP's own first byte, so each is short by the length
         // of the stub and the reader has to make up the difference.
         put(o, stub + cdtools::read_file(z.string()));
         return true;
       },
       "P.EXE"},
      {"ZIP with bytes after its end", "zip",
       [](const fs::path& s, const fs::path& o) {
         fs::path z = o.parent_path() / "in.zip";
         if (!scantest::archive(s, z)) return false;
         // The ZIP's end record is no longer the last thing in the file, so a reader has to search
         // backwards past the 1000 zero bytes to find it.
         put(o, cdtools::read_file(z.string()) + std::string(1000, '\0'));
         return true;
       },
       "P.ZIP"},
      {"LHA after a DOS stub", "lha",
       [&stub](const fs::path& s, const fs::path& o) {
         fs::path z = o.parent_path() / "in.lzh";
         if (!sh("cd " + q(s) + " && lha aq " + q(z) + " FILE_ID.DIZ DATOS/F.TXT >/dev/null"))
           return false;
         // LHA has no central directory to lead back to the first member, so its header has to be
         // found behind the stub.
         put(o, stub + cdtools::read_file(z.string()));
         return true;
       },
       "P.EXE"},
      {"ARJ after a DOS stub", "arj",
       [&stub](const fs::path& s, const fs::path& o) {
         fs::path z = o.parent_path() / "in.arj";
         if (!scantest::archive(s, z)) return false;
         put(o, stub + cdtools::read_file(z.string()));
         return true;
       },
       "P.EXE"},
  };
  for (const Kind& k : kinds) {
    // A missing archiver fails the test instead of skipping it, but the remaining kinds are still
    // tried.
    if (*k.tool && !cdtest::have_program(k.tool)) {
      ADD_FAILURE() << k.what << ": " << k.tool << " is not installed (scripts/install-deps.sh)";
      continue;
    }
    // A new scratch directory for each kind, so files left by the previous one cannot satisfy the
    // checks below.
    cdtest::Scratch tmp;
    program(tmp.dir / "src");
    const fs::path a = tmp.dir / k.file;
    ASSERT_TRUE(k.make(tmp.dir / "src", a)) << k.what;
    fs::create_directories(tmp.dir / "out");
    // An .EXE name says nothing about an archive inside, so here the kind has to be found from the
    // bytes.
    if (fs::path(k.file).extension() == ".EXE") {
      EXPECT_NE(cdtools::archive_kind_of_file(a.string()), cdtools::ArchiveKind::None) << k.what;
    }
    // Caught here so that one kind that cannot be unpacked is recorded and the others still run.
    try {
      cdtools::unpack_archive(a.string(), (tmp.dir / "out").string(), {});
    } catch (const cdtools::Error& e) {
      ADD_FAILURE() << k.what << ": " << e.what();
      continue;
    }
    EXPECT_EQ(cdtest::slurp(tmp / "out/DATOS/F.TXT"), "hola\n") << k.what;
    EXPECT_EQ(cdtest::slurp(tmp / "out/FILE_ID.DIZ"), "Juego de prueba\r\n") << k.what;
    // Flat: the directories dropped.
    fs::create_directories(tmp.dir / "flat");
    // With flat set, DATOS/F.TXT must land as F.TXT directly in the target directory.
    cdtools::UnpackOptions flat;
    flat.flat = true;
    cdtools::unpack_archive(a.string(), (tmp.dir / "flat").string(), {}, flat);
    EXPECT_EQ(cdtest::slurp(tmp / "flat/F.TXT"), "hola\n") << k.what << " (flat)";
  }
  // An executable that carries nothing is no archive.
  cdtest::Scratch tmp;
  // The same stub the self-extracting rows begin with, so their recognition cannot have come from
  // the stub itself.
  put(tmp.dir / "SOLO.EXE", stub);
  EXPECT_EQ(cdtools::archive_kind_of_file(tmp / "SOLO.EXE"), cdtools::ArchiveKind::None);
}

// An archive left out names its reason.
TEST(Archive, AnArchiveLeftOutSaysWhy) {
  // Unlike the test above, this one is skipped whole when an archiver it uses is missing.
  for (const char* p : {"zip", "7zz", "python3", "arj"})
    if (!cdtest::have_program(p)) GTEST_SKIP() << p << " is not installed";
  // An ARJ of the source's files, made with arj's options, changed by `edit`.
  auto arj = [](const std::string& options, std::function<void(std::string&)> edit = nullptr) {
    // options and edit are captured by value, because arj's parameters are gone by the time the
    // returned function runs.
    return [options, edit](const fs::path& s, const fs::path& o) {
      // The quotes keep the shell from expanding the star; arj matches it itself, and -r takes it
      // into subdirectories.
      sh("cd " + q(s) + " && arj a -r -y " + options + " " + q(o) + " '*' >/dev/null");
      if (!edit) return;
      std::string a = cdtools::read_file(o.string());
      edit(a);
      put(o, a);
    };
  };
  std::string text;
  // Yields 0, 7919, 5831, 3743 and so on, about 98 KB in all: the same on every run, and large
  // enough to need several 40k volumes and to have packed data well past byte 600.
  for (int i = 0; i < 20000; ++i) text += std::to_string(i * 7919 % 10007) + " ";
  // The first two limits are the bytes and the files allowed, as the expected reasons show. reason
  // is compared as a prefix, so a row can leave out a tail that depends on the archiver, such as
  // an exact offset.
  struct Case {
    const char* what;
    std::function<void(const fs::path& src, const fs::path& out)> make;
    cdtools::UnpackLimits limits;
    const char* reason;  // how the reason starts
    const char* file = "A.ZIP";
  } cases[] = {
      {"encrypted ZIP",
       [](const fs::path& s, const fs::path& o) {
         put(s / "SECRETO.EXE", "MZ");
         scantest::archive(s, o, "-P clave");
       },
       {},
       "encrypted (SECRETO.EXE)"},
      {"encrypted 7z",
       [](const fs::path& s, const fs::path& o) {
         put(s / "SECRETO.EXE", "MZ");
         // -p alone encrypts the contents and leaves the 7z header readable, which is why the
         // reason can name the member.
         sh("cd " + q(s) + " && 7zz a -t7z -pclave " + q(o) + " . >/dev/null");
       },
       {},
       "encrypted (SECRETO.EXE)"},
      {"a ZIP method libarchive does not read (Deflate64)",
       [](const fs::path& s, const fs::path& o) {
         // Five thousand equal bytes shrink well, so 7zz has cause to use Deflate64, method 9 in a
         // ZIP, instead of storing the file.
         put(s / "F.TXT", std::string(5000, 'a'));
         sh("cd " + q(s) + " && 7zz a -tzip -mm=Deflate64 " + q(o) + " . >/dev/null");
       },
       {},
       "unsupported compression method 9 (F.TXT)"},
      {"more bytes than --max-unpack, by its header",
       [](const fs::path& s, const fs::path& o) {
         // 3 << 20 is 3145728 bytes against a limit of 1048576. The zeros pack down to very
         // little, so the size of the archive itself gives no hint.
         put(s / "CEROS.DAT", std::string(3 << 20, '\0'));
         scantest::archive(s, o);
       },
       {1 << 20, 20000, 120},
       "unpacks to more than 1048576 bytes, the limit (--max-unpack)"},
      {"more bytes than --max-unpack, its header lying",
       [](const fs::path& s, const fs::path& o) {
         put(s / "CEROS.DAT", std::string(3 << 20, '\0'));
         scantest::archive(s, o, "-0");
         // The stored sizes in both headers said small: the bytes written are what count.
         std::string z = cdtools::read_file(o.string());
         // The loop's step ends it at once, so just the first local header is changed. Its
         // unpacked size is at offset 22; the packed size at 18 keeps the true 3 MB.
         for (size_t at = z.find("PK\x03\x04"); at != std::string::npos; at = std::string::npos)
           z.replace(at + 22, 4, le(10, 4));
         // The central directory's copy of the unpacked size is at offset 24, and must tell the
         // same lie as the local header.
         for (size_t at = z.find("PK\x01\x02"); at != std::string::npos; at = std::string::npos)
           z.replace(at + 24, 4, le(10, 4));
         put(o, z);
       },
       {1 << 20, 20000, 120},
       "unpacks to more than 1048576 bytes, the limit (--max-unpack)"},
      {"more files than --max-files",
       [](const fs::path& s, const fs::path& o) {
         // Five files against a limit of 3, with a byte limit of 512 MB that these one-byte files
         // cannot reach.
         for (int i = 0; i < 5; ++i) put(s / ("F" + std::to_string(i) + ".TXT"), "x");
         scantest::archive(s, o);
       },
       {512 << 20, 3, 120},
       "holds more than 3 files, the limit (--max-files)"},
      {"a name that leaves its directory",
       [](const fs::path&, const fs::path& o) {
         // Python's writestr stores the name as given. From the out directory, ../../ would climb
         // above the scratch directory.
         sh("python3 -c 'import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],\"w\"); "
            "z.writestr(\"../../evil.txt\",\"evil\"); z.close()' " +
            q(o));
       },
       {},
       "a member's name leaves its directory: ../../evil.txt"},
      {"an absolute name",
       [](const fs::path&, const fs::path& o) {
         sh("python3 -c 'import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],\"w\"); "
            "z.writestr(\"/tmp/evil.txt\",\"evil\"); z.close()' " +
            q(o));
       },
       {},
       "a member's name leaves its directory: /tmp/evil.txt"},
      {"damaged data",
       [](const fs::path& s, const fs::path& o) {
         std::string words;
         for (int i = 0; i < 20000; ++i) words += std::to_string(i * 7919 % 10007) + " ";
         put(s / "F.TXT", words);
         scantest::archive(s, o);
         std::string z = cdtools::read_file(o.string());
         // Byte 200 is past the short local header and name, so the headers stay readable and it
         // is the packed data that fails. Where the decoder notices varies, hence a reason that
         // stops before the number.
         for (size_t i = 200; i < 600; ++i) z[i] = static_cast<char>(i * 31);
         put(o, z);
       },
       {},
       "damaged at offset "},
      {"not an archive",
       [](const fs::path&, const fs::path& o) { put(o, "PK\x03\x04 not really"); },
       {},
       "damaged"},
      {"nothing known at all",
       [](const fs::path&, const fs::path& o) { put(o, "hola\n"); },
       {},
       "damaged or not an archive"},
      {"encrypted ARJ",
       [&](const fs::path& s, const fs::path& o) {
         put(s / "SECRETO.EXE", "MZ");
         arj("-gclave")(s, o);
       },
       {},
       "encrypted (SECRETO.EXE)",
       "A.ARJ"},
      {"one volume of a multi-volume ARJ",
       [&](const fs::path& s, const fs::path& o) {
         put(s / "F.TXT", text);
         // -m0 stores without packing, so the 98 KB cannot fit one 40k volume. The unpacker is
         // handed A.ARJ alone, without the volumes that follow.
         arj("-m0 -v40k")(s, o);
       },
       {},
       "one volume of a multi-volume archive",
       "A.ARJ"},
      {"an ARJ method we do not know",
       [&](const fs::path& s, const fs::path& o) {
         put(s / "F.TXT", "hola\n");
         arj("-m0", [](std::string& a) {
           // Byte 5 of an ARJ member's header is its method; the 7 written here is the one the
           // reason quotes.
           a = arjtest::edit_first_member(a, [](std::string& b) { b[5] = 7; });
         })(s, o);
       },
       {},
       "unsupported compression method 7 (F.TXT)",
       "A.ARJ"},
      {"an ARJ of more bytes than --max-unpack",
       [&](const fs::path& s, const fs::path& o) {
         put(s / "CEROS.DAT", std::string(3 << 20, '\0'));
         arj("-m1")(s, o);
       },
       {1 << 20, 20000, 120},
       "unpacks to more than 1048576 bytes, the limit (--max-unpack)",
       "A.ARJ"},
      {"an ARJ of more files than --max-files",
       [&](const fs::path& s, const fs::path& o) {
         for (int i = 0; i < 5; ++i) put(s / ("F" + std::to_string(i) + ".TXT"), "x");
         arj("")(s, o);
       },
       {512 << 20, 3, 120},
       "holds more than 3 files, the limit (--max-files)",
       "A.ARJ"},
      {"an ARJ member named ..\\..\\evil.txt",
       [](const fs::path&, const fs::path& o) {
         // The backslashes are separators in ARJ names: the reason shows them turned into slashes,
         // so the check for leaving the directory sees the climb.
         put(o, arjtest::stored({{"..\\..\\evil.txt", "evil"}}));
       },
       {},
       "a member's name leaves its directory: ../../evil.txt",
       "A.ARJ"},
      {"an ARJ member whose CRC is wrong",
       [](const fs::path&, const fs::path& o) {
         std::string a = arjtest::stored({{"F.TXT", "hola\n"}});
         // Offset 94 is the first data byte, so "hola" becomes "Hola" with its length unchanged
         // and the CRC-32 alone can tell. If the fixture's headers change length, this index and
         // the offset in the reason move together.
         a[94] = 'H';
         put(o, a);
       },
       {},
       "damaged at offset 94: F.TXT's CRC-32 does not match its bytes",
       "A.ARJ"},
      {"an ARJ whose packed bytes are changed",
       [&](const fs::path& s, const fs::path& o) {
         put(s / "F.TXT", text);
         arj("-m1", [](std::string& a) {
           for (size_t i = 200; i < 600; ++i) a[i] = static_cast<char>(i * 31);
         })(s, o);
       },
       {},
       "damaged at offset ",
       "A.ARJ"},
      {"an ARJ cut short",
       [&](const fs::path& s, const fs::path& o) {
         put(s / "F.TXT", text);
         // Half the file is gone: the headers at the front survive, and the member's packed data
         // ends too early.
         arj("-m4", [](std::string& a) { a.resize(a.size() / 2); })(s, o);
       },
       {},
       "damaged at offset ",
       "A.ARJ"},
      {"an ARJ with no header",
       [](const fs::path&, const fs::path& o) { put(o, "\x60\xEA hola"); },
       {},
       "damaged or not an archive (no ARJ header found)",
       "A.ARJ"},
  };
  for (const Case& c : cases) {
    cdtest::Scratch tmp;
    fs::create_directories(tmp.dir / "src");
    fs::create_directories(tmp.dir / "out");
    c.make(tmp.dir / "src", tmp.dir / c.file);
    // Stays empty when unpacking raises no Error, and then no expected reason matches, so an
    // archive wrongly accepted fails its row.
    std::string why;
    try {
      cdtools::unpack_archive(tmp / c.file, tmp / "out", c.limits);
    } catch (const cdtools::Error& e) {
      why = e.what();
    }
    EXPECT_TRUE(why.starts_with(c.reason)) << c.what << ": \"" << why << "\"";
    // The target of the absolute name, looked for after every row; a file already there from
    // elsewhere would fail them all.
    EXPECT_FALSE(fs::exists("/tmp/evil.txt")) << c.what;
  }
}

TEST(Archive, LinksAreNeverMade) {
  if (!cdtest::have_program("zip")) GTEST_SKIP() << "no zip";
  cdtest::Scratch tmp;
  put(tmp.dir / "src/F.TXT", "f\n");
  fs::create_symlink("/etc/passwd", tmp.dir / "src/LNK");
  // -y stores the link itself; without it zip would follow LNK and pack the contents of its target
  // as an ordinary file.
  ASSERT_TRUE(sh("cd " + q(tmp / "src") + " && zip -q -y " + q(tmp / "L.ZIP") + " F.TXT LNK"));
  fs::create_directories(tmp.dir / "out");
  std::vector<std::string> left;
  cdtools::UnpackOptions o;
  o.left_out = [&](const std::string& n, const std::string& w) { left.push_back(n + " " + w); };
  cdtools::unpack_archive(tmp / "L.ZIP", tmp / "out", {}, o);
  // Exactly one report is expected, so F.TXT being reported as left out would fail too.
  EXPECT_EQ(left, std::vector<std::string>{"LNK link"});
  // symlink_status looks at the link and not its target, so a link that was made is noticed even
  // if it points to nothing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp.dir / "out/LNK")));
  // Leaving out the link must not stop the ordinary file from being unpacked.
  EXPECT_EQ(cdtest::slurp(tmp / "out/F.TXT"), "f\n");
}

}  // namespace
