// The demo CD's one real DOS program, HOLA.COM, assembled here byte by byte: it greets, waits
// for a key as the other demo programs do, and ends with errorlevel 33, so that running it shows
// a DOS program started, typed to, waited for and its errorlevel read back.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "platform/dos/cp850.h"

namespace demo {
namespace {

// A .COM program is loaded at offset 100h of its segment, with CS = DS = SS.
constexpr uint16_t kOrigin = 0x100;

// Just enough of an assembler for straight code: bytes, labels, and the short jumps and
// addresses that name them resolved once everything is laid down.
struct Com {
  std::vector<uint8_t> code;
  struct Fix {
    size_t at;  // the jump's displacement byte, or the address word's first byte
    int label;
    bool word;
  };
  std::vector<Fix> fixes;
  std::vector<long> labels;

  void op(std::initializer_list<uint8_t> bytes) { code.insert(code.end(), bytes); }
  int new_label() {
    labels.push_back(-1);
    return static_cast<int>(labels.size()) - 1;
  }
  void here(int label) { labels[label] = static_cast<long>(code.size()); }
  // A two-byte jump (EB, or a 7x condition) to a label, near enough for a signed byte.
  void jump(uint8_t opcode, int label) {
    op({opcode, 0});
    fixes.push_back({code.size() - 1, label, false});
  }
  // An instruction whose operand is a label's address (mov dx, label).
  void with_address(uint8_t opcode, int label) {
    op({opcode, 0, 0});
    fixes.push_back({code.size() - 2, label, true});
  }
  std::vector<uint8_t> finish() {
    for (const Fix& f : fixes) {
      if (labels[f.label] < 0) throw std::runtime_error("HOLA.COM: a label never placed");
      if (f.word) {
        long at = kOrigin + labels[f.label];
        code[f.at] = static_cast<uint8_t>(at & 0xFF);
        code[f.at + 1] = static_cast<uint8_t>(at >> 8);
        continue;
      }
      long d = labels[f.label] - static_cast<long>(f.at + 1);
      if (d < -128 || d > 127) throw std::runtime_error("HOLA.COM: a jump too far");
      code[f.at] = static_cast<uint8_t>(static_cast<int8_t>(d));
    }
    return code;
  }
};

std::vector<uint8_t> hola_com() {
  // DOS writes up to the '$'; CR LF ends a line.
  const std::string message =
      "¡Hola desde DOS!\r\n"
      "\r\n"
      "Soy HOLA.COM, un programa de DOS de verdad.\r\n"
      "\r\n"
      "Pulse una tecla para volver a ZUMBEL...$"_cp;

  Com c;
  int msg = c.new_label(), again = c.new_label();

  c.op({0xB4, 0x09});         // mov ah, 09h    DOS: write the text at DS:DX up to '$'
  c.with_address(0xBA, msg);  // mov dx, msg
  c.op({0xCD, 0x21});         // int 21h
  c.op({0xFB});               // sti            let the timer's tick end HLT
  c.here(again);              // again:
  c.op({0xF4});               // hlt            idle until the next interrupt, not spinning
  c.op({0xB4, 0x01});         // mov ah, 01h    BIOS: a key waiting? (ZF clear if so)
  c.op({0xCD, 0x16});         // int 16h
  c.jump(0x74, again);        // jz again
  c.op({0xB4, 0x00});         // mov ah, 00h    BIOS: take the key, so that none is left over
  c.op({0xCD, 0x16});         // int 16h
  c.op({0xB4, 0x02});         // mov ah, 02h    DOS: write DL, the line's end
  c.op({0xB2, 0x0D});         // mov dl, 0Dh
  c.op({0xCD, 0x21});         // int 21h
  c.op({0xB2, 0x0A});         // mov dl, 0Ah
  c.op({0xCD, 0x21});         // int 21h
  c.op({0xB8, 0x21, 0x4C});   // mov ax, 4C21h  DOS: end with errorlevel 33
  c.op({0xCD, 0x21});         // int 21h
  c.here(msg);                // msg:
  for (char ch : message) c.code.push_back(static_cast<uint8_t>(ch));

  return c.finish();
}

void write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void make_dos_programs(const std::string& dir) {
  write(std::filesystem::path(dir) / "DEMOS" / "HOLA" / "HOLA.COM", hola_com());
}

}  // namespace demo
