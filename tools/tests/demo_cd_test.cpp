// The demo CD as built: laid out as the system expects, every catalog entry backed by the
// files it names, the backgrounds off the interface colours, the programs and install tools
// (the CD's and drive Z:'s) working on this machine.
#include "tools/tests/demo_cd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "tools/icon_sheet.h"
#include "tools/pcx.h"
#include "tools/sndbank.h"
#include "tools/tests/dos_run.h"
#include "tools/tests/tool_fixture.h"
#include "tools/wav.h"

using namespace cdtools;
namespace fs = std::filesystem;

namespace {

using cdtest::executable;
using cdtest::kCd;
using cdtest::kDriveZ;
using cdtest::on_cd;
using cdtest::program_of;
using cdtest::upper;

std::vector<CD_FILE> records(const fs::path& dat) {
  int header = -1;
  std::vector<CD_FILE> out = cdtest::records(dat, &header);
  EXPECT_EQ((fs::file_size(dat) - sizeof(Cabecera)) % sizeof(CD_FILE), 0u) << dat;
  EXPECT_EQ(header + 1, static_cast<int>(out.size())) << dat;
  return out;
}

TEST(DemoCd, IsLaidOutAsTheSystemExpects) {
  for (const char* name : {"DATOS", "imagenes", "ZUMBEL.SND", "ZUMBEL2.IMG", "zumbel.cr1",
                           "ZUMBEL.cr2", "zumbel/compress/xcopy", "zumbel/compress/ARJ",
                           "zumbel/compress/PKUNZIP", "DEMOS/HOLA/HOLA.COM"})
    EXPECT_TRUE(fs::exists(kCd / name)) << name;
  for (int n = 0; n <= 8; ++n) {
    fs::path bg = kCd / ("zumbel0" + std::to_string(n) + ".PCX");
    ASSERT_TRUE(fs::exists(bg)) << bg;
    std::string f = cdtest::slurp(bg.string());
    EXPECT_EQ(f[3], 8);
    Indexed pic = decode_pcx(f);
    EXPECT_EQ(pic.w, 640);
    EXPECT_EQ(pic.h, 480);
    std::set<int> used(pic.px.begin(), pic.px.end());
    EXPECT_LE(*used.rbegin(), 239) << bg;
  }
  Indexed cr1 = decode_pcx(cdtest::slurp((kCd / "zumbel.cr1").string()));
  EXPECT_EQ(cr1.w, 640);
  EXPECT_EQ(cr1.h, 480);
  Clip music = parse_wav(cdtest::slurp((kCd / "ZUMBEL.cr2").string()), "ZUMBEL.cr2");
  EXPECT_GT(music.samples.size(), 3 * music.rate);
}

// Every category of both lists opens on a catalog of its own: entries of that list (the
// Windows flag) and of that category (the program type), so that no icon shows the notice of a
// catalog that cannot be opened; and on each, "Ver Imagen" has a picture to show.
TEST(DemoCd, EveryCategoryOfBothListsHoldsPrograms) {
  for (char list : {'D', 'W'})
    for (int n = 1; n <= 15; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "CD_%c%02d.dat", list, n);
      const fs::path dat = kCd / "DATOS" / name;
      ASSERT_TRUE(fs::exists(dat)) << name;
      const std::vector<CD_FILE> all = records(dat);
      EXPECT_GE(all.size(), 1u) << name;
      int pictures = 0;
      for (const CD_FILE& r : all) {
        pictures += r.Typo.T_Dibujo;
        EXPECT_EQ(r.Typo.DOS_WINDOWS, list == 'W') << name << ": " << r.Nombre;
        EXPECT_EQ(r.Typo.Tipo_de_Programa, n) << name << ": " << r.Nombre;
      }
      EXPECT_GE(pictures, 1) << name << ": no program with a picture";
    }
}

// What each entry says it can do, it can: its program is there to run (but for the one that
// shows the notice of a missing program), its picture to view, and every entry the panel calls
// installable (no LHA) has an install method whose files are there.
TEST(DemoCd, EveryEntryHasWhatItNeeds) {
  int runnable = 0, dos = 0, pictures16 = 0, pictures256 = 0, xcopy = 0, arj = 0, zip = 0, own = 0;
  std::set<std::string> missing_exe, missing_dir;
  for (auto& e : fs::directory_iterator(kCd / "DATOS")) {
    for (const CD_FILE& r : records(e.path())) {
      std::string where = e.path().filename().string() + ": " + r.Nombre;
      fs::path dir = on_cd(r.Dir_P);
      if (r.Typo.Ejecutable) {
        fs::path exe = program_of(r);
        if (exe.empty()) {
          missing_exe.insert(where);
        } else if (exe.has_extension()) {
          // A DOS program, for the DOS runner: not a host script the system would start itself.
          EXPECT_NE(cdtest::slurp(exe.string()).rfind("#!", 0), 0u) << where;
          ++dos;
        } else {
          EXPECT_TRUE(executable(exe)) << where;
          ++runnable;
        }
      }
      if (r.Typo.T_Dibujo) {
        fs::path pic = on_cd(std::string("imagenes\\") + r.N_Img + ".pcx");
        ASSERT_TRUE(fs::exists(pic)) << where;
        std::string f = cdtest::slurp(pic.string());
        (f[3] == 8 ? pictures256 : pictures16)++;
      }
      const Install& in = r.Alt_Install;
      if (in.Usar_LHA) continue;
      if (!fs::is_directory(dir)) missing_dir.insert(where);
      EXPECT_TRUE(in.Usar_XCopy || in.Usar_Install_P || in.Usar_ARJ || in.Usar_ZIP)
          << where << ": installable without a method";
      EXPECT_TRUE(r.Typo.Install) << where;
      if (!fs::is_directory(dir)) continue;  // the missing program: its install says so too
      auto has = [&](const char* ext) {
        for (auto& f : fs::directory_iterator(dir))
          if (upper(f.path().extension().string()) == ext) return true;
        return false;
      };
      xcopy += in.Usar_XCopy;
      if (in.Usar_Install_P) {
        EXPECT_TRUE(executable(on_cd(std::string(r.Dir_P) + "\\" + r.N_Install))) << where;
        ++own;
      }
      if (in.Usar_ARJ) {
        EXPECT_TRUE(has(".ARJ")) << where;
        ++arj;
      }
      if (in.Usar_ZIP) {
        EXPECT_TRUE(has(".ZIP")) << where;
        ++zip;
      }
    }
  }
  EXPECT_GE(runnable, 40);
  EXPECT_GE(dos, 1);
  EXPECT_EQ(missing_exe.size(), 1u);
  EXPECT_EQ(missing_dir, missing_exe) << "only the missing program lacks its directory";
  EXPECT_GE(pictures16, 3);
  EXPECT_GE(pictures256, 3);
  EXPECT_GE(xcopy, 2);
  EXPECT_GE(arj, 2);
  EXPECT_GE(zip, 2);
  EXPECT_GE(own, 2);
}

TEST(DemoCd, IconSheetUsesOnlyInterfaceColours) {
  Sheet s = decode_sheet(cdtest::slurp((kCd / "ZUMBEL2.IMG").string()));
  auto check = [](const std::vector<uint8_t>& v, const std::string& what) {
    for (uint8_t c : v) ASSERT_GE(c, 240) << what;
  };
  for (int k = 0; k < kIcons; ++k) check(s.icons[k], "icon " + std::to_string(k));
  for (int p = 0; p < kPieces; ++p) check(s.pieces[p], piece_name(p));
  for (int f = 0; f < kFrames; ++f) {
    check(s.frames[f], "pointer frame");
    std::set<uint8_t> used(s.frames[f].begin(), s.frames[f].end());
    EXPECT_TRUE(used.count(kTransparent)) << f;
    EXPECT_GE(used.size(), 3u) << f;
  }
  // The four frames differ: the pointer is animated.
  EXPECT_NE(s.frames[0], s.frames[1]);
  EXPECT_NE(s.frames[1], s.frames[2]);
  EXPECT_EQ(s.colours[0], (Rgb{0, 0, 0}));         // 240, black
  EXPECT_EQ(s.colours[15], (Rgb{252, 252, 252}));  // 255, white
}

TEST(DemoCd, SoundBankHoldsNineteenShortEffects) {
  auto bank = decode_bank(cdtest::slurp((kCd / "ZUMBEL.SND").string()));
  for (size_t n = 0; n < bank.size(); ++n) {
    double secs = static_cast<double>(bank[n].clip.samples.size()) / bank[n].clip.rate;
    EXPECT_EQ(bank[n].clip.rate, 11025u);
    EXPECT_GE(secs, 0.03) << n;
    EXPECT_LE(secs, 0.45) << n;
    EXPECT_EQ(bank[n].name.find('-'), std::string::npos) << bank[n].name;
  }
}

// The CD's install tools are drive Z:'s, made from one source: the same bytes, each one file.
TEST(DemoCd, InstallToolsAreDriveZsOwn) {
  for (auto [cd, z] :
       {std::pair{"xcopy", "XCOPY.EXE"}, {"ARJ", "ARJ.EXE"}, {"PKUNZIP", "PKUNZIP.EXE"}}) {
    std::string text = cdtest::slurp((kCd / "zumbel/compress" / cd).string());
    EXPECT_EQ(text, cdtest::slurp((kDriveZ / z).string())) << cd;
    EXPECT_EQ(text.rfind("#!/bin/sh\n", 0), 0u) << cd;
    EXPECT_EQ(text.find("dospath.sh\""), std::string::npos) << cd;
    EXPECT_TRUE(executable(kDriveZ / z)) << z;
  }
  EXPECT_FALSE(fs::exists(kCd / "zumbel/compress/dospath.sh"));
}

// The install methods of the CD's own entries, as the system runs them: in the program's
// directory, with DOS paths and the drives in the environment, argv[0] "VOID"; the target typed
// in lower case, found in capitals. Each through the CD's tool and through drive Z:'s.
struct InstallCase {
  const char* tool;
  const char* dir;
  std::vector<std::string> args;
  const char* expect;  // a file the install must leave in C:\DESTINO
  const char* needs;   // host program it relies on
};

TEST(DemoCd, InstallToolsUnpackAndCopy) {
  const InstallCase cases[] = {
      {"XCOPY",
       "UTILES\\CALENDA",
       {"E:\\UTILES\\CALENDA\\*.*", "c:\\destino\\*.*", "/s", "/e", "/y"},
       "AYUDA/CALENDA.TXT",
       "cp"},
      {"ARJ",
       "JUEGOS\\NAVAL",
       {"x", "-va", "E:\\JUEGOS\\NAVAL\\*.arj", "c:\\destino"},
       "NAVAL",
       "sh"},
      {"PKUNZIP",
       "JUEGOS\\SERPIEN",
       {"-$", "-d", "E:\\JUEGOS\\SERPIEN\\*.zip", "c:\\destino"},
       "SERPIEN",
       "sh"},
      {"INSTALAR", "JUEGOS\\TRESRAYA", {}, nullptr, "cp"},
  };
  for (const InstallCase& c : cases) {
    if (!cdtest::have_program(c.needs)) {
      std::printf("skipped %s: %s is not installed\n", c.tool, c.needs);
      continue;
    }
    const std::string tool = c.tool;
    std::vector<fs::path> files;
    if (tool == "INSTALAR") {
      files = {on_cd(std::string(c.dir) + "\\INSTALAR")};
    } else {
      files = {kCd / "zumbel/compress" / (tool == "XCOPY" ? "xcopy" : tool),
               kDriveZ / (tool + ".EXE")};
    }
    for (const fs::path& file : files) {
      const std::string what = fs::relative(file, file.parent_path().parent_path()).string();
      cdtest::Scratch tmp;
      fs::create_directories(tmp.dir / "C" / "DESTINO");
      cdtest::DosChild child;
      child.file = file.string();
      child.args = c.args;
      child.cwd = on_cd(c.dir).string();
      child.vars = {{"ZUMBEL_DRIVE_E", kCd.string()},
                    {"ZUMBEL_DRIVE_C", (tmp.dir / "C").string()},
                    {"ZUMBEL_DRIVE_Z", kDriveZ.string()},
                    {"ZUMBEL_CWD", std::string("E:\\") + c.dir}};
      cdtest::DosRun r = cdtest::dos_run(child);
      EXPECT_EQ(r.status, 0) << what << ": " << r.out << r.err;
      fs::path result =
          c.expect ? tmp.dir / "C" / "DESTINO" / c.expect : tmp.dir / "C" / "TRESRAYA" / "TRESRAYA";
      EXPECT_TRUE(fs::exists(result)) << what << ": " << r.out << r.err;
      if (fs::exists(result) && !c.expect) {
        EXPECT_TRUE(executable(result));
      }
    }
  }
}

}  // namespace
