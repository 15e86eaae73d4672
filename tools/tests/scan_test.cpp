// zumbel-cd scan over collections made here: what each program's record says, the report's
// counts, the CD it builds, an ISO image of the same tree, and every kind of bad input reported
// and passed over while the rest goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/pcx.h"
#include "tools/png_io.h"
#include "tools/scan_text.h"
#include "tools/tests/scan_fixture.h"

using namespace scantest;

namespace {

// Seven programs, one of each kind the scan tells apart.
void make_collection(const fs::path& src) {
  // Smaller than OTRO.EXE on purpose: a choice by size would take the other file, a choice by the
  // directory's name takes this one.
  put(src / "JUEGOS/NAVES/NAVES.EXE", exe("MZ", 300));
  put(src / "JUEGOS/NAVES/OTRO.EXE", exe("MZ", 5000));  // larger, but not named like its directory
  // Code page 437: a frame, then "Naves Espaciales" with an accent 437 and 850 share.
  put(src / "JUEGOS/NAVES/FILE_ID.DIZ",
      "\xC9\xCD\xCD\xCD\xCD\xBB\r\n\xBA Naves Espaciales v1.2 \xBA\r\n\xC8\xCD\xCD\xCD\xCD\xBC\r\n"
      "Un juego de naves: dispara a los marcianos\r\nantes de que lleguen. Dise\xA4o de "
      "1994.\r\n\x1A");
  // Four bytes a pixel, all set to 255, so the alpha stays opaque when the loop below sets just
  // red, green and blue.
  std::vector<uint8_t> rgba(320 * 200 * 4, 255);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // Red fills the left half and blue the top half, which gives four quadrants: magenta, blue,
      // red and black. Each can be told from the others after scaling.
      uint8_t* p = &rgba[4 * (y * 320 + x)];
      p[0] = x < 160 ? 255 : 0;
      p[1] = 0;
      p[2] = y < 100 ? 255 : 0;
    }
  cdtools::write_png_rgba((src / "JUEGOS/NAVES/PANTALLA.PNG").string(), 320, 200, rgba);

  // The NE header alone makes this a Windows program; the WIN directory is not the evidence the PE
  // case below relies on.
  put(src / "WIN/PINTOR/PINTOR.EXE", exe("NE"));
  // UTF-8 with a long dash, which the report must show as a plain '-' and at which the name is
  // cut.
  put(src / "WIN/PINTOR/DESC.SDI", "Pintor para Windows \xE2\x80\x94 dibujo y pintura\n");

  // The installer is larger than the program (9000 bytes against 256), so size must not decide
  // which file is run.
  put(src / "EDUCA/MATES/SETUP.EXE", exe("MZ", 9000));
  put(src / "EDUCA/MATES/MATES.EXE", exe("MZ"));
  put(src / "EDUCA/MATES/LEEME.TXT",
      "LEEME\n\nMatem\xC3\xA1ticas para ni\xC3\xB1os\n\nAprende a sumar.\n");

  // The description lies beside the archive, not in it, while the program is found only inside the
  // archive.
  put(src / "ZIPS/CALCULA/FILE_ID.DIZ", "Calculadora cientifica\r\n");
  put(src / "stage/calc/CALC.EXE", exe("PE"));
  put(src / "stage/calc/DOCS/AYUDA.TXT", "ayuda");
  // The DOCS subdirectory goes in too, so the archive holds more than one level.
  archive(src / "stage/calc", src / "ZIPS/CALCULA/CALCULA.ZIP");

  put(src / "stage/tres/TRES.EXE", exe("MZ"));
  put(src / "stage/tres/FILE_ID.DIZ", "Tres en raya - el juego de siempre\r\n");
  fs::create_directories(src / "VARIOS");
  // The reverse of CALCULA: the description is inside the archive, and nothing beside it tells
  // what it is.
  archive(src / "stage/tres", src / "VARIOS/TRESRAYA.ARJ");
  // The staging tree has to go before the scan, or its loose programs would be found as well and
  // the count of seven would be wrong.
  fs::remove_all(src / "stage");

  // No description at all, and a directory name with blanks that is too long for 8.3: the record's
  // name and its path on the CD must both come from that directory.
  put(src / "UTIL/Sin Descripcion Larga/UTIL.COM", "\xB4\x4C\xCD\x21");
  put(src / "MUSICA/LARGO/LARGO.EXE", exe("MZ"));
  // 44 characters with no dash to cut at. The name keeps whole words up to 26 characters, and
  // "Sintetizador de musica con" is exactly 26.
  put(src / "MUSICA/LARGO/FILE_ID.DIZ", "Sintetizador de musica con nombre larguisimo\r\n");
}

// Scans without --build, so the JSON catalogs and the converted pictures are what is examined
// here. The report is read from stderr, the records through entry(), which looks them up by their
// name after any cut.
TEST(Scan, EachProgramGetsItsRecordAndTheReportCountsThem) {
  if (!cdtest::have_program("zip") || !cdtest::have_program("arj")) GTEST_SKIP() << "no zip or arj";
  cdtest::Scratch tmp;
  make_collection(tmp / "src");
  Scan s = scan(tmp, tmp / "src", tmp / "out");
  ASSERT_EQ(s.run.status, 0) << s.run.err;
  const std::string& err = s.run.err;
  // The DOS five are NAVES, MATES, TRESRAYA, UTIL and LARGO; the Windows two are PINTOR, by its NE
  // header, and CALCULA, by the PE header inside its ZIP.
  EXPECT_TRUE(has(err, "entries: 7 (DOS 5, Windows 2)\n")) << err;
  // NAVES and TRESRAYA. The second lies in VARIOS, so its place in the source does not settle its
  // category.
  EXPECT_TRUE(has(err, "  01 Juegos: 2 (DOS 2, Windows 0)\n")) << err;
  EXPECT_TRUE(has(err, "without description: 1\n  UTIL/Sin Descripcion Larga\n")) << err;
  EXPECT_TRUE(
      has(err,
          "names cut: 3\n"
          "  MUSICA/LARGO: \"Sintetizador de musica con nombre larguisimo\" -> "
          "\"Sintetizador de musica con\"\n"
          "  VARIOS/TRESRAYA.ARJ: \"Tres en raya - el juego de siempre\" -> \"Tres en raya\"\n"
          "  WIN/PINTOR: \"Pintor para Windows - dibujo y pintura\" -> \"Pintor para Windows\"\n"))
      << err;
  EXPECT_TRUE(has(err, "archives not read: 0\n")) << err;
  EXPECT_TRUE(has(err, "skipped: 0\n")) << err;

  auto naves = s.entry("Naves Espaciales v1.2");
  ASSERT_FALSE(naves.is_null()) << err;
  // The catalog's name carries the system and the category: D or W for DOS or Windows, then the
  // category in two digits.
  EXPECT_EQ(naves["catalog"], "CD_D01");
  EXPECT_EQ(naves["N_Exe"], "NAVES");
  EXPECT_EQ(naves["Dir_P"], "E:\\JUEGOS\\NAVES");
  EXPECT_EQ(naves["Typo"]["Ejecutable"], true);
  EXPECT_EQ(naves["Typo"]["DOS_WINDOWS"], false);
  EXPECT_EQ(naves["Alt_Install"]["Usar_XCopy"], true);
  EXPECT_EQ(naves["Typo"]["T_Dibujo"], true);
  ASSERT_EQ(naves["N_Img"], "NAVES");
  // The limit is counted in characters, not bytes: an accented letter takes two bytes in UTF-8 and
  // would make a line seem too long.
  for (const auto& l : naves["Comentario"])
    EXPECT_LE(cdtools::utf8_length(l.get<std::string>()), 35u);
  // dump() puts quotes and a comma between array elements, so the phrase is found only if wrapping
  // left it on one line. It also shows that byte A4h was read as code page 437.
  EXPECT_NE(naves["Comentario"].dump().find("Diseño de 1994."), std::string::npos)
      << naves["Comentario"];
  // The screenshot: 320 x 200 doubled and centred in 640 x 480, its four colours kept in 16.
  cdtools::Indexed pic = cdtools::decode_pcx(cdtest::slurp(tmp / "out/imagenes/NAVES.pcx"));
  // These two stop the test on failure because the rgb helper below computes its index from a
  // width of 640.
  ASSERT_EQ(pic.w, 640);
  ASSERT_EQ(pic.h, 480);
  EXPECT_EQ(pic.palette.size(), 16u);
  // Pixels are stored row by row as palette indexes, so a colour takes two lookups. The order in
  // which the palette lists its colours does not matter here.
  auto rgb = [&](int x, int y) { return pic.palette[pic.px[y * 640 + x]]; };
  EXPECT_EQ(rgb(0, 0), (cdtools::Rgb{0, 0, 0})) << "the border";
  // Doubling gives 640 x 400, centred with 40 black rows above and below. So (10, 50) comes from
  // source pixel (5, 5), in the magenta quadrant.
  EXPECT_EQ(rgb(10, 50), (cdtools::Rgb{255, 0, 255}));
  EXPECT_EQ(rgb(630, 420), (cdtools::Rgb{0, 0, 0}));
  EXPECT_EQ(rgb(600, 400), (cdtools::Rgb{0, 0, 0}));
  // Source pixel (300, 10), the top right quadrant. Together with the magenta one it shows that
  // the picture is neither mirrored nor has its red and blue swapped.
  EXPECT_EQ(rgb(600, 60), (cdtools::Rgb{0, 0, 255}));

  auto pintor = s.entry("Pintor para Windows");
  ASSERT_FALSE(pintor.is_null()) << err;
  EXPECT_EQ(pintor["catalog"], "CD_W04");
  EXPECT_EQ(pintor["Typo"]["DOS_WINDOWS"], true);
  // On the CD a Windows program goes under WIN and then its category's directory, so the path
  // differs from the source's WIN/PINTOR.
  EXPECT_EQ(pintor["Dir_P"], "E:\\WIN\\GRAFICOS\\PINTOR");

  auto mates = s.entry("Matemáticas para niños");
  ASSERT_FALSE(mates.is_null()) << err;
  EXPECT_EQ(mates["catalog"], "CD_D02");
  // An installer is recorded apart from the program: SETUP.EXE goes to N_Install, and N_Exe keeps
  // what is run afterwards.
  EXPECT_EQ(mates["Alt_Install"]["Usar_Install_P"], true);
  EXPECT_EQ(mates["N_Install"], "SETUP");
  EXPECT_EQ(mates["N_Exe"], "MATES") << "never the installer, though it is the largest";

  auto calc = s.entry("Calculadora cientifica");
  ASSERT_FALSE(calc.is_null()) << err;
  // An archive is unpacked rather than copied, so its bit replaces the XCopy one that a plain
  // directory such as NAVES gets.
  EXPECT_EQ(calc["Alt_Install"]["Usar_ZIP"], true);
  EXPECT_EQ(calc["Alt_Install"]["Usar_XCopy"], false);
  EXPECT_EQ(calc["Typo"]["Ejecutable"], false) << "its program is inside the archive";
  EXPECT_EQ(calc["N_Exe"], "CALC");
  EXPECT_EQ(calc["Typo"]["DOS_WINDOWS"], true) << "the PE header read from inside the archive";

  auto tres = s.entry("Tres en raya");
  ASSERT_FALSE(tres.is_null()) << err;
  EXPECT_EQ(tres["catalog"], "CD_D01");
  EXPECT_EQ(tres["Alt_Install"]["Usar_ARJ"], true);
  // The last part is the archive's own name, since a lone archive has no directory of its own, and
  // the parent is the category's directory, not VARIOS.
  EXPECT_EQ(tres["Dir_P"], "E:\\JUEGOS\\TRESRAYA");

  auto util = s.entry("Sin Descripcion Larga");
  ASSERT_FALSE(util.is_null()) << err;
  EXPECT_EQ(util["catalog"], "CD_D03");
  EXPECT_EQ(util["N_Exe"], "UTIL");
  // The 8.3 form drops the blanks, turns to upper case, and keeps six characters before "~1": "Sin
  // Descripcion Larga" gives SINDES~1.
  EXPECT_EQ(util["Dir_P"], "E:\\UTILES\\SINDES~1");
  EXPECT_TRUE(util["Comentario"].empty());
}

// Runs the scan with --build and checks the finished tree under out/cd: the files that must be
// there, the shortened names, the compiled catalogs against their JSON, and when an existing cd
// directory may be replaced.
TEST(Scan, BuildMakesACdWithCompiledCatalogsAnd83Names) {
  if (!cdtest::have_program("zip") || !cdtest::have_program("arj")) GTEST_SKIP() << "no zip or arj";
  cdtest::Scratch tmp;
  make_collection(tmp / "src");
  // Both the directory and the file need shortening, so the path must be rewritten at two levels:
  // DATOSD~1 and NIVELN~1.DAT.
  put(tmp / "src/JUEGOS/NAVES/datos del juego/nivel numero uno.dat", "x");
  Scan s = scan(tmp, tmp / "src", tmp / "out",
                "--build --tools " + q(std::string(ZUMBEL_TOOL_DIR) + "/drive-z"));
  ASSERT_EQ(s.run.status, 0) << s.run.err;
  const fs::path cd = tmp / "out/cd";
  // A sample from every part of the CD: catalogs, the viewer's own files, the unpacking tools, a
  // picture, and programs as plain directories and as archives.
  for (const char* f :
       {"DATOS/CD_D01.dat", "DATOS/CD_W04.dat", "ZUMBEL2.IMG", "ZUMBEL.SND", "zumbel00.PCX",
        "zumbel09.PCX", "zumbel/compress/xcopy", "zumbel/compress/ARJ", "zumbel/compress/PKUNZIP",
        "imagenes/NAVES.pcx", "JUEGOS/NAVES/NAVES.EXE", "JUEGOS/NAVES/DATOSD~1/NIVELN~1.DAT",
        "JUEGOS/TRESRAYA/TRESRAYA.ARJ", "UTILES/SINDES~1/UTIL.COM",
        "WIN/HOJAS/CALCULA/CALCULA.ZIP"})
    EXPECT_TRUE(fs::is_regular_file(cd / f)) << f;
  EXPECT_TRUE(
      has(s.run.err, "  JUEGOS/NAVES/datos del juego/nivel numero uno.dat -> NIVELN~1.DAT\n"))
      << s.run.err;
  // The compiled catalog says what its JSON says.
  cdtest::Run dump = cdtest::run(
      std::string(ZUMBEL_CD_TOOL) + " catalog dump " + q((cd / "DATOS/CD_D01.dat").string()), tmp);
  // Stops here on failure, since the output of a failed dump could not be parsed as JSON below.
  ASSERT_EQ(dump.status, 0) << dump.err;
  auto from_dat = nlohmann::json::parse(dump.out)["Programas"];
  auto from_json = s.catalog("CD_D01")["Programas"];
  // The loop below walks both lists with one index, so unequal lengths must end the test first.
  // Records are compared by position, which also checks that compiling keeps their order.
  ASSERT_EQ(from_dat.size(), from_json.size());
  for (size_t i = 0; i < from_dat.size(); ++i)
    for (const char* field : {"Nombre", "Dir_P", "N_Exe", "N_Img", "Typo"})
      EXPECT_EQ(from_dat[i][field], from_json[i][field]) << field;
  // A second scan makes its CD anew; a directory it did not make is never removed.
  Scan again = scan(tmp, tmp / "src", tmp / "out", "--build");
  EXPECT_EQ(again.run.status, 0) << again.run.err;
  put(tmp / "other/cd/MINE.TXT", "mine");
  // What matters is the cd directory inside OUTDIR: it exists already and no scan made it, so the
  // run must fail with status 1 and leave the file in it alone.
  Scan refused = scan(tmp, tmp / "src", tmp / "other", "--build");
  EXPECT_EQ(refused.run.status, 1);
  EXPECT_TRUE(fs::exists(tmp / "other/cd/MINE.TXT"));
}

// The same collection is scanned from an image, and the count of programs must match the one from
// the directory tree.
TEST(Scan, AnIsoImageScansAsItsTree) {
  if (!cdtest::have_program("genisoimage") || !cdtest::have_program("zip") ||
      !cdtest::have_program("arj"))
    GTEST_SKIP() << "no genisoimage, zip or arj";
  cdtest::Scratch tmp;
  make_collection(tmp / "src");
  // Rock Ridge (-r) and Joliet (-J) keep long names with blanks, such as "Sin Descripcion Larga",
  // which plain ISO 9660 names cannot hold.
  ASSERT_EQ(std::system(
                ("genisoimage -quiet -r -J -o " + q(tmp / "c.iso") + " " + q(tmp / "src")).c_str()),
            0);
  Scan s = scan(tmp, tmp / "c.iso", tmp / "out", "--build");
  ASSERT_EQ(s.run.status, 0) << s.run.err;
  EXPECT_TRUE(has(s.run.err, "entries: 7 (DOS 5, Windows 2)\n")) << s.run.err;
  EXPECT_FALSE(s.entry("Naves Espaciales v1.2").is_null());
  EXPECT_TRUE(fs::is_regular_file(tmp / "out/cd/JUEGOS/NAVES/NAVES.EXE"));
  // With too small a limit the image's files past it are named and left out.
  Scan small = scan(tmp, tmp / "c.iso", tmp / "out2", "--max-files 3");
  // Going over the limit is a matter for the report, not a failure: the status stays 0 and the
  // files within the limit are still scanned.
  ASSERT_EQ(small.run.status, 0) << small.run.err;
  EXPECT_TRUE(has(small.run.err, "c.iso:")) << small.run.err;
  EXPECT_TRUE(has(small.run.err, "over the limit of 3 files")) << small.run.err;
  // A file that is neither is refused as a whole.
  Scan bad = scan(tmp, tmp / "src/JUEGOS/NAVES/OTRO.EXE", tmp / "out3");
  EXPECT_EQ(bad.run.status, 1);
  EXPECT_TRUE(has(bad.run.err, "neither a directory nor an ISO 9660 image")) << bad.run.err;
}

// Python's zipfile writes the names a hostile archive would hold.
bool zip_with_name(const fs::path& out, const std::string& member) {
  fs::create_directories(out.parent_path());
  // The path and the member's name travel as arguments, so neither has to be quoted inside the
  // Python text. Python's double quotes pass through because the shell sees the program in single
  // quotes.
  std::string cmd =
      "python3 -c 'import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],\"w\"); "
      "z.writestr(sys.argv[2],\"evil\"); z.writestr(\"FILE_ID.DIZ\",\"x\"); z.close()' " +
      q(out) + " " + q(member);
  return std::system(cmd.c_str()) == 0;
}

// Each case adds one bad item beside a good program, then expects status 0, its own line in the
// report and the good program's record. A new kind of bad input needs just a new row.
TEST(Scan, BadInputIsReportedAndPassedOverAndTheScanGoesOn) {
  if (!cdtest::have_program("zip") || !cdtest::have_program("arj")) GTEST_SKIP() << "no zip or arj";
  struct Case {
    const char* what;
    // Called after the good program is in place; it adds the bad item to the same source
    // directory.
    std::function<void(const fs::path& src)> make;
    const char* extra;     // options
    // Looked for as a part of the report, so a row may start in the middle of a section or stop
    // before wording it does not want to fix.
    const char* expected;  // in the report
  } cases[] = {
      {"damaged zip", [](const fs::path& s) { put(s / "MALO/MALO.ZIP", "PK\x03\x04 not really"); },
       "", "archives not read: 1\n  MALO/MALO.ZIP: damaged"},
      {"damaged arj",
       [](const fs::path& s) { put(s / "MALO/MALO.ARJ", std::string("\x60\xEA garbage", 10)); }, "",
       "archives not read: 1\n  MALO/MALO.ARJ: damaged or not an archive"},
      {"encrypted zip",
       [](const fs::path& s) {
         put(s / "st/SECRETO.EXE", exe("MZ"));
         archive(s / "st", s / "CLAVE/CLAVE.ZIP", "-P clave");
         // The unencrypted original is removed so that the archive is the one place SECRETO.EXE
         // can be found.
         fs::remove_all(s / "st");
       },
       "", "  CLAVE/CLAVE.ZIP: encrypted (SECRETO.EXE)\n"},
      {"encrypted arj",
       [](const fs::path& s) {
         put(s / "st/SECRETO.EXE", exe("MZ"));
         archive(s / "st", s / "CLAVE/CLAVE.ARJ", "-gclave");
         fs::remove_all(s / "st");
       },
       "", "  CLAVE/CLAVE.ARJ: encrypted (SECRETO.EXE)\n"},
      {"zip bomb by its listing",
       [](const fs::path& s) {
         // 3 << 20 is 3145728 zero bytes, three times the 1M limit given below, though the ZIP
         // itself is tiny. The size of the archive file therefore gives no warning; the unpacked
         // size does.
         put(s / "st/CEROS.DAT", std::string(3 << 20, '\0'));
         archive(s / "st", s / "BOMBA/BOMBA.ZIP");
         fs::remove_all(s / "st");
       },
       "--max-unpack 1M",
       "  BOMBA/BOMBA.ZIP: unpacks to more than 1048576 bytes, the limit (--max-unpack)\n"},
      {"too many files",
       [](const fs::path& s) {
         // Five files against a limit of three.
         for (int i = 0; i < 5; ++i) put(s / ("st/F" + std::to_string(i) + ".TXT"), "x");
         archive(s / "st", s / "MUCHOS/MUCHOS.ZIP");
         fs::remove_all(s / "st");
       },
       "--max-files 3", "  MUCHOS/MUCHOS.ZIP: holds more than 3 files, the limit (--max-files)\n"},
      {"a member leaving its directory",
       [](const fs::path& s) { zip_with_name(s / "FUERA/FUERA.ZIP", "../../evil.txt"); }, "",
       "  FUERA/FUERA.ZIP: a member's name leaves its directory: ../../evil.txt\n"},
      {"an absolute member name",
       [](const fs::path& s) { zip_with_name(s / "FUERA/FUERA.ZIP", "/tmp/evil.txt"); }, "",
       "  FUERA/FUERA.ZIP: a member's name leaves its directory: /tmp/evil.txt\n"},
      {"a link out of the source",
       [](const fs::path& s) {
         // A real program stands beside the link, so the directory is still one the scan has
         // reason to read.
         put(s / "LINK/LINK.EXE", exe("MZ"));
         fs::create_symlink("/etc/passwd", s / "LINK/PASSWD.TXT");
       },
       "", "skipped: 1\n  LINK/PASSWD.TXT: symbolic link leaving the source (not followed)\n"},
      {"a link to a directory",
       [](const fs::path& s) {
         put(s / "LINK/LINK.EXE", exe("MZ"));
         // ".." is taken from LINK, so the link points at the source's root. A walk that followed
         // it would come back to LINK again and again.
         fs::create_directory_symlink("..", s / "LINK/ARRIBA");
       },
       "", "  LINK/ARRIBA: symbolic link to a directory (not followed)\n"},
      {"a description in no known encoding",
       [](const fs::path& s) {
         put(s / "RARO/RARO.EXE", exe("MZ"));
         // The length is given because the text has a zero byte after each letter: 2 bytes of mark
         // and 6 letters of 2 bytes make 14. Without it the string would end at the first zero.
         put(s / "RARO/FILE_ID.DIZ", std::string("\xFF\xFEN\0o\0m\0b\0r\0e\0", 14));
       },
       "",
       "descriptions in an unknown encoding: 1\n  RARO/FILE_ID.DIZ: its printable ASCII kept\n"},
      {"a picture that is not one",
       [](const fs::path& s) {
         put(s / "FOTO/FOTO.EXE", exe("MZ"));
         // Starts like a PCX but stops after a few bytes. The expected text ends at the colon,
         // leaving the decoder's reason open.
         put(s / "FOTO/FOTO.PCX", "\x0A\x05\x01\x08 broken");
       },
       "", "pictures not converted: 1\n  FOTO/FOTO.PCX: "},
      {"a name that is not 8.3",
       [](const fs::path& s) {
         put(s / "LARGO/LARGO.EXE", exe("MZ"));
         // Blanks dropped, upper case, six characters and "~1" give UNNOMB~1.TXT. The row passes
         // --build because the renaming is for files copied to the CD.
         put(s / "LARGO/un nombre largo.txt", "x");
       },
       "--build", "  LARGO/un nombre largo.txt -> UNNOMB~1.TXT\n"},
  };
  for (const Case& c : cases) {
    // A fresh scratch for each row keeps the counts, such as "archives not read: 1", free of what
    // earlier rows left.
    cdtest::Scratch tmp;
    const fs::path src = tmp / "src";
    put(src / "BUENO/BUENO.EXE", exe("MZ"));
    put(src / "BUENO/FILE_ID.DIZ", "Programa bueno\r\n");
    c.make(src);
    Scan s = scan(tmp, src, tmp / "out", c.extra);
    EXPECT_EQ(s.run.status, 0) << c.what << "\n" << s.run.err;
    EXPECT_TRUE(has(s.run.err, c.expected)) << c.what << "\n" << s.run.err;
    EXPECT_FALSE(s.entry("Programa bueno").is_null()) << c.what << ": the rest goes on";
    // Nothing outside OUTDIR: the scratch holds the source, the output and the captured output.
    for (const auto& f : fs::directory_iterator(tmp.dir)) {
      std::string n = f.path().filename().string();
      EXPECT_TRUE(n == "src" || n == "out" || n == "stdout.txt" || n == "stderr.txt")
          << c.what << ": " << n;
    }
    // This is where the member with an absolute name would have landed, outside the scratch that
    // the loop above looks through.
    EXPECT_FALSE(fs::exists("/tmp/evil.txt")) << c.what;
  }
}

// The directory is readable and one file in it is not, so the scan must name that file and still
// end with status 0.
TEST(Scan, AnUnreadableFileIsReported) {
  // Permission bits do not stop root, so the file would be read and there would be nothing to
  // report.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  cdtest::Scratch tmp;
  put(tmp / "src/P/P.EXE", exe("MZ"));
  put(tmp / "src/P/CERRADO.TXT", "x");
  fs::permissions(tmp / "src/P/CERRADO.TXT", fs::perms::none);
  Scan s = scan(tmp, tmp / "src", tmp / "out");
  EXPECT_EQ(s.run.status, 0);
  EXPECT_TRUE(has(s.run.err, "  P/CERRADO.TXT: cannot be read\n")) << s.run.err;
}

TEST(Scan, TheKeywordTableCanBeReplaced) {
  cdtest::Scratch tmp;
  put(tmp / "src/COSAS/RARO/RARO.EXE", exe("MZ"));
  // '#' starts a comment; the other line gives category 14 to the word "raro". It is in lower case
  // while the directory is RARO, so the match must ignore case.
  put(tmp / "tabla.txt", "# mine\n14 raro\n");
  Scan s = scan(tmp, tmp / "src", tmp / "out", "--keywords " + q(tmp / "tabla.txt"));
  ASSERT_EQ(s.run.status, 0) << s.run.err;
  EXPECT_EQ(s.entry("RARO")["catalog"], "CD_D14");
  // No number in front of the words. A bad table ends the run with status 1, unlike bad input in
  // the source, and the message gives the file and the line, here 1.
  put(tmp / "mala.txt", "juegos game\n");
  Scan bad = scan(tmp, tmp / "src", tmp / "out", "--keywords " + q(tmp / "mala.txt"));
  EXPECT_EQ(bad.run.status, 1);
  EXPECT_TRUE(has(bad.run.err, "mala.txt:1: a line starts with a category number 1..15"))
      << bad.run.err;
}

}  // namespace

namespace {

// One picture is converted to each format and scanned alone, and all of them must give the same
// pixels in the same 640 x 480 PCX.
TEST(Scan, ScreenshotsOfEachFormatBecomeTheViewersPicture) {
  for (const char* p : {"ppmtogif", "ppmtobmp", "pnmtopng"})
    if (!cdtest::have_program(p)) GTEST_SKIP() << "no " << p << " (netpbm)";
  // 160 x 100, 40 colours: a 256-colour picture, enlarged four times to 640 x 400.
  std::string ppm = "P6\n160 100\n255\n";
  // Red rises by 6 every 4 columns, from 0 to 39 * 6 = 234, and green is 200 in the upper half and
  // 20 in the lower. That makes 80 different colours, more than a 16-colour palette can hold.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 160; ++x) {
      ppm += static_cast<char>((x / 4) * 6);
      ppm += static_cast<char>(y < 50 ? 200 : 20);
      ppm += static_cast<char>(90);
    }
  struct Case {
    const char* ext;
    const char* convert;  // from shot.ppm
  } cases[] = {
      {"GIF", "ppmtogif"}, {"BMP", "ppmtobmp"}, {"PNG", "pnmtopng"}, {"PCX", "ppmtopcx -8bit"}};
  for (const Case& c : cases) {
    cdtest::Scratch tmp;
    put(tmp / "src/P/P.EXE", exe("MZ"));
    put(tmp / "shot.ppm", ppm);
    // The converters write to standard output, so the shell redirects it into the source
    // directory; their messages are dropped.
    ASSERT_EQ(std::system((std::string(c.convert) + " " + q(tmp / "shot.ppm") + " > " +
                           q(tmp / ("src/P/SHOT." + std::string(c.ext))) + " 2>/dev/null")
                              .c_str()),
              0)
        << c.ext;
    Scan s = scan(tmp, tmp / "src", tmp / "out");
    ASSERT_EQ(s.run.status, 0) << c.ext << s.run.err;
    EXPECT_TRUE(has(s.run.err, "pictures not converted: 0\n")) << c.ext << s.run.err;
    EXPECT_EQ(s.entry("P")["Typo"]["T_Dibujo"], true) << c.ext;
    cdtools::Indexed pic = cdtools::decode_pcx(cdtest::slurp(tmp / "out/imagenes/P.pcx"));
    ASSERT_EQ(pic.w, 640) << c.ext;
    ASSERT_EQ(pic.h, 480) << c.ext;
    // The NAVES picture, with four colours, comes out with 16 palette entries; this one needs the
    // larger palette.
    EXPECT_EQ(pic.palette.size(), 256u) << c.ext;
    auto rgb = [&](int x, int y) { return pic.palette[pic.px[y * 640 + x]]; };
    // Scaled by 4 to 640 x 400, the picture starts at row 40. So (5, 100) is source pixel (1, 15):
    // red 0, green 200.
    EXPECT_EQ(rgb(5, 100), (cdtools::Rgb{0, 200, 90})) << c.ext;
    // Source pixel (159, 90), in the last column and the lower half: red 234, green 20.
    EXPECT_EQ(rgb(639, 400), (cdtools::Rgb{234, 20, 90})) << c.ext;
    EXPECT_EQ(rgb(320, 20), (cdtools::Rgb{0, 0, 0})) << c.ext << ": the band above";
  }
}

}  // namespace

// Ctrl-C or SIGTERM in the middle of a scan (here while an archive is being listed): the
// archiver is ended, the scratch directory removed, and the status says which signal it was.
TEST(Scan, ASignalStopsTheScanAndLeavesNoScratchBehind) {
  cdtest::Scratch tmp;
  const fs::path src = tmp.dir / "src", bin = tmp.dir / "bin", scratch = tmp.dir / "t";
  if (!cdtest::have_program("zip")) GTEST_SKIP() << "no zip";
  // The picture is in an archive, so that the scan's scratch directory holds it while the
  // picture is read.
  put(tmp.dir / "in/JUEGO.GIF", "not read by the stand-in");
  // The GIF is the archive's whole content, so it has to be unpacked into the scratch directory
  // before the helper can read it.
  ASSERT_TRUE(archive(tmp.dir / "in", src / "JUEGO" / "JUEGO.ZIP"));
  fs::create_directories(scratch);
  // A stand-in giftopnm (the one helper a scan still runs as a program) that says it has
  // started and then takes its time.
  put(bin / "giftopnm", "#!/bin/sh\necho $$ > " + q(tmp / "pid") + "\nexec sleep 30\n");
  ::chmod((bin / "giftopnm").c_str(), 0755);
  const std::string cmd = "PATH=" + q(bin.string()) + ":\"$PATH\" TMPDIR=" + q(scratch.string()) +
                          " " + ZUMBEL_CD_TOOL + " scan --build " + q(src.string()) + " -o " +
                          q(tmp / "out") + " & p=$!; while [ ! -s " + q(tmp / "pid") +
                          " ]; do sleep 0.05; done; kill -TERM $p; wait $p; echo status=$?";
  cdtest::Run r = cdtest::run(cmd, tmp);
  // A shell shows an end by signal as 128 plus its number, and SIGTERM is 15: 143.
  EXPECT_NE(r.out.find("status=143"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.err.find("zumbel-cd: interrupted"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(scratch)) << "the scratch directory is left";
  std::string pid = cdtest::slurp(tmp / "pid");
  // echo ended the number with a newline, which has to go before it can be part of a path.
  pid.erase(pid.find_last_not_of("\n") + 1);
  // The script used exec, so sleep took over the pid it had written: this looks for the sleep
  // itself, not for a shell that started it.
  EXPECT_FALSE(fs::exists("/proc/" + pid)) << "the helper still runs";
}

// However many threads work it out, a scan writes the same bytes.
TEST(Scan, AnyNumberOfThreadsWritesTheSameCatalogsAndReport) {
  if (!cdtest::have_program("zip") || !cdtest::have_program("arj")) GTEST_SKIP() << "no zip or arj";
  cdtest::Scratch tmp;
  make_collection(tmp / "src");
  // Many programs in few directories, with problems to report, so that workers overtake each
  // other.
  for (int i = 0; i < 120; ++i) {
    const std::string n = "P" + std::to_string(i);
    // Every third program is a Windows one, which spreads the records over the catalogs of both
    // systems.
    put(tmp.dir / "src/VARIOS" / n / (n + ".EXE"), exe(i % 3 ? "MZ" : "PE"));
    // i % 40 gives each name three times, as with 0, 40 and 80. Records with equal names would
    // show an order that depends on which worker finished first.
    put(tmp.dir / "src/VARIOS" / n / "FILE_ID.DIZ", "Programa " + std::to_string(i % 40) + "\r\n");
    // Damaged archives for 18 values of i, so that the problem lists have an order to keep as
    // well.
    if (i % 7 == 0) put(tmp.dir / "src/VARIOS" / (n + ".ZIP"), "PK\x03\x04 damaged");
  }
  auto strip = [](std::string report) {  // the line with the time and the paths
    // Drops the first line, then everything from the last "catalogs:" on, because the time and the
    // output paths differ between the two runs.
    report.erase(0, report.find('\n') + 1);
    return report.substr(0, report.rfind("catalogs:"));
  };
  // One worker sets the reference; eight, writing to a directory of their own, must match it.
  Scan one = scan(tmp, tmp / "src", tmp / "one", "--build --jobs 1");
  Scan many = scan(tmp, tmp / "src", tmp / "many", "--build --jobs 8");
  ASSERT_EQ(one.run.status, 0) << one.run.err;
  ASSERT_EQ(many.run.status, 0) << many.run.err;
  EXPECT_EQ(strip(one.run.err), strip(many.run.err));
  // The captured stderr is a file, not a terminal, and progress lines there would also upset the
  // comparison of the reports.
  EXPECT_FALSE(has(many.run.err, "scanning:")) << "a progress line on a file";
  size_t files = 0;
  // Goes through the first run's files and compares each with the file at the same relative path
  // in the second: catalogs, pictures and the built CD alike.
  for (const auto& f : fs::recursive_directory_iterator(tmp.dir / "one")) {
    if (!f.is_regular_file()) continue;
    ++files;
    const fs::path rel = f.path().lexically_relative(tmp.dir / "one");
    EXPECT_EQ(cdtest::slurp(f.path().string()), cdtest::slurp((tmp.dir / "many" / rel).string()))
        << rel;
  }
  // Guards against a comparison of next to nothing: 120 made programs with a file or more each
  // must give more than 120 files.
  EXPECT_GT(files, 120u);
}
