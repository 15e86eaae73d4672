// The ISO 9660 reader and its host copies, on small images genisoimage makes in the test: the
// names a mounted disc shows for each kind of image, file bytes, images that are none or are cut
// short, and copies that stay inside their private directory and inside the image's size.
#include "platform/dos/isofs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "iso_fixture.h"
#include "platform/dos/isocache.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class IsoReader : public ::testing::Test {
 protected:
  TempDir src, work;
  void SetUp() override {
    if (!have_genisoimage()) GTEST_SKIP() << "no genisoimage";
    make_iso_tree(src.path());
  }
  std::unique_ptr<pc::IsoImage> image(const std::string& opts, const std::string& name = "a.iso") {
    EXPECT_TRUE(make_iso(src.path(), work / name, opts));
    std::string why;
    auto img = pc::IsoImage::open(work / name, &why);
    EXPECT_TRUE(img) << why;
    return img;
  }
};

std::set<std::string> names(const std::vector<pc::IsoEntry>* list) {
  std::set<std::string> out;
  if (list)
    for (const auto& e : *list) out.insert(e.name + (e.is_dir ? "/" : ""));
  return out;
}

const pc::IsoEntry* entry(pc::IsoImage& img, const std::string& dir, const std::string& name) {
  const auto* list = img.list(dir);
  if (!list) return nullptr;
  for (const auto& e : *list)
    if (e.name == name) return &e;
  return nullptr;
}

TEST(IsoNames, VersionAndTrailingDotAreTakenOff) {
  struct Case {
    const char* raw;
    const char* plain;
  } cases[] = {{"LEEME.TXT;1", "LEEME.TXT"},
               {"RUN.;1", "RUN"},
               {"RUN.", "RUN"},
               {"A.B", "A.B"},
               {"X;Y", "X;Y"},
               {"NAME;12", "NAME"},
               {".", "."},
               {"Long name.txt", "Long name.txt"}};
  for (const auto& k : cases) EXPECT_EQ(pc::iso_plain_name(k.raw), k.plain) << k.raw;
}

TEST_F(IsoReader, EachKindOfImageShowsTheNamesAMountedDiscShows) {
  struct Case {
    const char* opts;
    std::set<std::string> root, damas;
    const char* damas_dir;
    const char* leeme;
    bool leeme_runs;  // without Rock Ridge every file may run, as a mounted disc has it
  } cases[] = {
      {"",
       {"DATOS/", "JUEGOS/", "LEEME.TXT", "NOMBRE_M.TEX"},
       {"DAMAS", "LEEME", "PARTIDAS/"},
       "JUEGOS/DAMAS",
       "LEEME",
       true},
      {"-J",
       {"DATOS/", "Juegos/", "LeeMe.txt", "nombre muy largo.texto"},
       {"DAMAS", "Leeme", "PARTIDAS/"},
       "Juegos/Damas",
       "Leeme",
       true},
      {"-R",
       {"DATOS/", "Juegos/", "LeeMe.txt", "nombre muy largo.texto"},
       {"DAMAS", "Leeme", "PARTIDAS/"},
       "Juegos/Damas",
       "Leeme",
       false},
      {"-R -J",
       {"DATOS/", "Juegos/", "LeeMe.txt", "nombre muy largo.texto"},
       {"DAMAS", "Leeme", "PARTIDAS/"},
       "Juegos/Damas",
       "Leeme",
       false},
  };
  for (const auto& k : cases) {
    auto img = image(k.opts);
    ASSERT_TRUE(img) << k.opts;
    EXPECT_EQ(names(img->list("")), k.root) << k.opts;
    EXPECT_EQ(names(img->list(k.damas_dir)), k.damas) << k.opts;
    const pc::IsoEntry* prog = entry(*img, k.damas_dir, "DAMAS");
    const pc::IsoEntry* text = entry(*img, k.damas_dir, k.leeme);
    ASSERT_TRUE(prog && text) << k.opts;
    EXPECT_TRUE(prog->executable) << k.opts;
    EXPECT_EQ(text->executable, k.leeme_runs) << k.opts;
    EXPECT_EQ(text->size, 5000u);
    EXPECT_NE(text->dos_date, 0) << "the recording date, as DOS packs it";
  }
}

TEST_F(IsoReader, FilesReadFromAnyOffsetAndDirectoriesNestAndMissOnlyWhereAbsent) {
  auto img = image("-R -J");
  ASSERT_TRUE(img);
  const pc::IsoEntry* u = entry(*img, "Juegos/Damas/PARTIDAS", "ULTIMA.TXT");
  ASSERT_TRUE(u);
  char buf[16] = {};
  EXPECT_EQ(img->read(*u, 0, buf, sizeof buf), 6u);
  EXPECT_EQ(std::string(buf, 6), "e2-e4\n");
  EXPECT_EQ(img->read(*u, 3, buf, 2), 2u);
  EXPECT_EQ(std::string(buf, 2), "e4");
  EXPECT_EQ(img->read(*u, 6, buf, 4), 0u);
  EXPECT_EQ(img->read(*u, 1000, buf, 4), 0u);
  EXPECT_TRUE(img->holds(*u));
  // A missing directory, a file taken for one, a case the image does not spell: nothing.
  EXPECT_EQ(img->list("Juegos/Ajedrez"), nullptr);
  EXPECT_EQ(img->list("LeeMe.txt"), nullptr);
  EXPECT_EQ(img->list("JUEGOS"), nullptr) << "the reader matches exactly; DOS names are dosfs's";
  EXPECT_NE(img->list("Juegos/Damas/PARTIDAS"), nullptr);
}

TEST_F(IsoReader, AFileThatIsNoImageIsRefusedWithAReason) {
  write_file(work / "texto.iso", std::string(100000, 'x'));
  write_file(work / "vacio.iso", "");
  fs::create_directories(work / "dir.iso");
  for (const char* f : {"texto.iso", "vacio.iso", "dir.iso", "nohay.iso"}) {
    std::string why;
    EXPECT_EQ(pc::IsoImage::open(work / f, &why), nullptr) << f;
    EXPECT_FALSE(why.empty()) << f;
    EXPECT_EQ(why.find('\n'), std::string::npos) << f;
  }
}

TEST_F(IsoReader, AnImageCutShortKeepsWhatItHoldsAndRefusesTheRest) {
  ASSERT_TRUE(make_iso(src.path(), work / "a.iso", "-R -J"));
  std::string why;
  auto whole = pc::IsoImage::open(work / "a.iso", &why);
  ASSERT_TRUE(whole) << why;
  const pc::IsoEntry leeme = *entry(*whole, "Juegos/Damas", "Leeme");
  // Cut in the middle of the 5000 bytes of Leeme: the directories are still there.
  const uint64_t cut = uint64_t{leeme.lsn} * 2048 + 1000;
  fs::copy_file(work / "a.iso", work / "cut.iso");
  fs::resize_file(work / "cut.iso", cut);
  auto img = pc::IsoImage::open(work / "cut.iso", &why);
  ASSERT_TRUE(img) << why;
  const pc::IsoEntry* e = entry(*img, "Juegos/Damas", "Leeme");
  ASSERT_TRUE(e);
  EXPECT_FALSE(img->holds(*e));
  std::string buf(5000, '\0');
  EXPECT_EQ(img->read(*e, 0, buf.data(), buf.size()), 1000u);
  // Cut before the volume descriptors: no image at all.
  fs::resize_file(work / "cut.iso", 20000);
  EXPECT_EQ(pc::IsoImage::open(work / "cut.iso", &why), nullptr);
}

// Directory records are the image's word for how many bytes a directory's records take; one
// forged to 4 GB is refused, the root's as a whole image, another's as that directory alone,
// and the rest of the image is still read. (That libiso9660 is not even asked to set aside the
// 4 GB is shown by the fuzz corpus's forged-*.iso, which its replay's allocation limit catches.)
TEST_F(IsoReader, ADirectoryRecordSizedPastTheImageIsRefused) {
  ASSERT_TRUE(make_iso(src.path(), work / "a.iso", ""));
  std::string bytes = read_file(work / "a.iso");
  auto put32 = [](std::string& image, size_t at) {  // both-endian 0xFFFF0000
    const char v[8] = {0, 0, '\xFF', '\xFF', '\xFF', '\xFF', 0, 0};
    image.replace(at, 8, v, 8);
  };
  constexpr size_t kRootRecord = 16 * 2048 + 156;
  const auto le32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  // The record of JUEGOS among the root's.
  const size_t root = size_t{le32(kRootRecord + 2)} * 2048;
  size_t juegos = 0;
  for (size_t at = root; at < root + 2048 && bytes[at] != 0; at += static_cast<uint8_t>(bytes[at]))
    if (bytes.compare(at + 33, 6, "JUEGOS") == 0) juegos = at;
  ASSERT_NE(juegos, 0u);

  std::string forged = bytes;
  put32(forged, juegos + 10);
  write_file(work / "dir.iso", forged);
  std::string why;
  auto img = pc::IsoImage::open(work / "dir.iso", &why);
  ASSERT_TRUE(img) << why;
  EXPECT_EQ(img->list("JUEGOS"), nullptr);
  EXPECT_TRUE(names(img->list("")).count("JUEGOS/"));

  put32(bytes, kRootRecord + 10);
  write_file(work / "root.iso", bytes);
  EXPECT_EQ(pc::IsoImage::open(work / "root.iso", &why), nullptr);
  EXPECT_EQ(why, "its root directory cannot be read");
}

class IsoCopies : public IsoReader {
 protected:
  TempDir runtime;
  std::string old_runtime;
  void SetUp() override {
    IsoReader::SetUp();
    if (const char* r = std::getenv("XDG_RUNTIME_DIR")) old_runtime = r;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  }
  void TearDown() override {
    if (old_runtime.empty())
      ::unsetenv("XDG_RUNTIME_DIR");
    else
      ::setenv("XDG_RUNTIME_DIR", old_runtime.c_str(), 1);
  }
};

unsigned mode_of(const std::string& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

TEST_F(IsoCopies, ATreeIsCopiedReadOnlyIntoAPrivateDirectoryThatGoesWithTheCache) {
  auto img = image("-R -J");
  ASSERT_TRUE(img);
  std::string root;
  {
    pc::IsoCache cache(*img);
    root = cache.root();
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(fs::path(root).parent_path(), fs::path(runtime.path()));
    EXPECT_EQ(mode_of(root), 0700u);
    std::string why;
    const std::string damas = cache.copy("Juegos/Damas", pc::IsoCache::Depth::Tree, &why);
    ASSERT_EQ(damas, root + "/Juegos/Damas") << why;
    EXPECT_EQ(read_file(damas + "/PARTIDAS/ULTIMA.TXT"), "e2-e4\n");
    EXPECT_EQ(read_file(damas + "/Leeme"), std::string(5000, 'd'));
    EXPECT_EQ(mode_of(damas + "/DAMAS"), 0555u);
    EXPECT_EQ(mode_of(damas + "/Leeme"), 0444u);
    // Only what was asked for: the rest of the disc stays in the image.
    EXPECT_FALSE(fs::exists(root + "/LeeMe.txt"));
    EXPECT_FALSE(fs::exists(root + "/DATOS"));
    // The root's files only; asked again, nothing is copied twice.
    const uint64_t before = cache.bytes_copied();
    EXPECT_EQ(cache.copy("", pc::IsoCache::Depth::Files, &why), root) << why;
    EXPECT_EQ(read_file(root + "/LeeMe.txt"), "hola\n");
    EXPECT_FALSE(fs::exists(root + "/DATOS/CD_D01.dat"));
    EXPECT_EQ(cache.copy("Juegos/Damas", pc::IsoCache::Depth::Tree, &why), damas);
    EXPECT_EQ(cache.bytes_copied(), before + 5 + 4);
    // A single file, with the directories on its way.
    EXPECT_EQ(cache.copy("DATOS/CD_D01.dat", pc::IsoCache::Depth::Node, &why),
              root + "/DATOS/CD_D01.dat");
    // A program made a directory unwritable: the cache goes all the same.
    ::chmod(damas.c_str(), 0500);
  }
  EXPECT_FALSE(fs::exists(root));
}

TEST_F(IsoCopies, NamesNotInTheImageAndFilesPastItsEndAreNotCopied) {
  ASSERT_TRUE(make_iso(src.path(), work / "a.iso", "-R -J"));
  std::string why;
  auto whole = pc::IsoImage::open(work / "a.iso", &why);
  ASSERT_TRUE(whole);
  const uint32_t lsn = entry(*whole, "Juegos/Damas", "Leeme")->lsn;
  fs::resize_file(work / "a.iso", uint64_t{lsn} * 2048 + 1000);
  auto img = pc::IsoImage::open(work / "a.iso", &why);
  ASSERT_TRUE(img) << why;
  pc::IsoCache cache(*img);
  for (const char* missing : {"nohay", "Juegos/nohay/x", "LeeMe.txt/x", "../etc", "Juegos/../.."}) {
    why.clear();
    EXPECT_EQ(cache.copy(missing, pc::IsoCache::Depth::Tree, &why), "") << missing;
    EXPECT_FALSE(why.empty()) << missing;
  }
  EXPECT_EQ(cache.copy("Juegos/Damas/Leeme", pc::IsoCache::Depth::Node, &why), "");
  EXPECT_NE(why.find("past the end"), std::string::npos) << why;
  EXPECT_FALSE(fs::exists(cache.root() + "/Juegos/Damas/Leeme")) << "no half copy is left";
}

TEST_F(IsoCopies, FilesSharingTheirBytesCannotMakeTheCopiesOutgrowTheImage) {
  // Hard links become records that share one extent: 30 files of 100 000 bytes in an image of
  // less than half a megabyte.
  TempDir links;
  write_file(links / "BIG", std::string(100000, 'b'));
  for (int i = 0; i < 30; ++i)
    fs::create_hard_link(links / "BIG", links / ("B" + std::to_string(i)));
  ASSERT_TRUE(make_iso(links.path(), work / "links.iso", "-R"));
  std::string why;
  auto img = pc::IsoImage::open(work / "links.iso", &why);
  ASSERT_TRUE(img) << why;
  ASSERT_LT(img->size(), 30u * 100000u);
  pc::IsoCache cache(*img);
  EXPECT_EQ(cache.copy("", pc::IsoCache::Depth::Tree, &why), "");
  EXPECT_NE(why.find("outgrow"), std::string::npos) << why;
  EXPECT_LE(cache.bytes_copied(), img->size());
}

}  // namespace
