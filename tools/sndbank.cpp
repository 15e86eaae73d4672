// The sound bank encoded from named clips (header, directory of 19 entries, each clip's header
// and samples), and decoded back into its entries.
#include "tools/sndbank.h"

#include <cstring>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "platform/dos/cp850.h"
#include "tools/atomic_file.h"

namespace cdtools {

// Encoding builds the directory and the clip bodies in one pass over a running offset, so each
// entry's Pos and Len match where its clip lands once header, directory and body are joined.
// Decoding reads the same layout back, checking each entry against the file's size before touching
// its clip. Both copy the structs byte for byte, so their layout in memory is the file format.
std::string encode_bank(const std::vector<std::string>& names, const std::vector<Clip>& clips) {
  if (clips.size() != kEfectos || names.size() != kEfectos)
    throw Error("a sound bank holds " + std::to_string(kEfectos) + " clips, " +
                std::to_string(clips.size()) + " given");
  Cabecera h{};
  std::snprintf(h.Nombre_del_Programa, sizeof h.Nombre_del_Programa, "%s",
                "ZUMBEL - Banco de sonidos");
  std::snprintf(h.Comentario_Inicial, sizeof h.Comentario_Inicial, "%s",
                "19 efectos, 8 bits sin signo, mono");
  h.VerHi = 1;
  h.Records = kEfectos - 1;

  std::vector<CD_SND> dir(kEfectos);
  std::string body;
  // File offset of the next clip, starting just past the directory. A clip of 100 samples takes 32
  // + 100 = 132 bytes, so the following entry's Pos is 132 higher.
  uint32_t pos = sizeof(Cabecera) + kEfectos * sizeof(CD_SND);
  for (int n = 0; n < kEfectos; ++n) {
    const Clip& c = clips[n];
    // The rate must fit the 16 bits that decode_bank reads back.
    if (c.rate < 2000 || c.rate > 65535)
      throw Error(names[n] + ": rate " + std::to_string(c.rate) +
                  " Hz, the bank takes 2000..65535");
    // The clip header is the start of a WAV header; only its rate (at 24) is read.
    std::string clip = make_wav(c).substr(0, kClipHeader);
    clip.append(c.samples.begin(), c.samples.end());
    CD_SND& e = dir[n];
    std::string bytes;
    // Converted before the cut, so the 12 counts CP850 bytes, one per character.
    cp850::from_utf8(names[n], bytes);
    std::snprintf(e.Wave_Name, sizeof e.Wave_Name, "%.12s", bytes.c_str());
    e.ID_code = static_cast<char>(n);
    e.Pos = pos;
    e.Len = static_cast<uint32_t>(clip.size());
    pos += e.Len;
    body += clip;
  }
  std::string out(reinterpret_cast<const char*>(&h), sizeof h);
  out.append(reinterpret_cast<const char*>(dir.data()), dir.size() * sizeof(CD_SND));
  return out + body;
}

std::vector<BankEntry> decode_bank(const std::string& f) {
  size_t dir_end = sizeof(Cabecera) + kEfectos * sizeof(CD_SND);
  if (f.size() < dir_end) throw Error("shorter than the header and its 19 entries");
  std::vector<BankEntry> out;
  for (int n = 0; n < kEfectos; ++n) {
    CD_SND e;
    std::memcpy(&e, f.data() + sizeof(Cabecera) + n * sizeof(CD_SND), sizeof e);
    BankEntry b;
    // strnlen stops at the field's end when no terminator is there.
    b.name =
        cp850::to_utf8(std::string_view(e.Wave_Name, strnlen(e.Wave_Name, sizeof e.Wave_Name)));
    b.id = static_cast<unsigned char>(e.ID_code);
    b.pos = e.Pos;
    b.len = e.Len;
    // Pos is compared first, so the subtraction cannot wrap; the minimum length keeps bytes 24 and
    // 25 inside the clip.
    if (e.Len < kClipHeader || e.Pos > f.size() || e.Len > f.size() - e.Pos)
      throw Error("entry " + std::to_string(n) + " (" + b.name + ") lies outside the file");
    // Low byte first: 0x11 then 0x2B gives 0x2B11, 11025 Hz.
    b.clip.rate = static_cast<uint8_t>(f[e.Pos + 24]) | (static_cast<uint8_t>(f[e.Pos + 25]) << 8);
    b.clip.samples.assign(f.begin() + e.Pos + kClipHeader, f.begin() + e.Pos + e.Len);
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace cdtools
