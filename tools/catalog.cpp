// A catalog's records to JSON and back: each field of Cabecera and CD_FILE named, its text turned
// between UTF-8 and code page 850, and every value checked for its type and range.
#include "tools/catalog.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "platform/dos/cp850.h"
#include "tools/atomic_file.h"

namespace cdtools {
namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// Must not exceed the dimensions of CD_FILE::Comentario. record_from passes the line length to
// put_text as a plain number, so a larger value here would clear and write past the array.
constexpr int kLineas = 32;
constexpr int kLargoLinea = 36;

// The field's own size bounds the search for the closing zero, so a field filled to its last byte
// is still read correctly. Bytes after the first zero do not reach the JSON.
template <size_t N>
std::string text_of(const char (&field)[N]) {
  return cp850::to_utf8(std::string_view(field, strnlen(field, N)));
}

// Where a value sits, for messages: "record 3, field Nombre".
struct Where {
  std::string record;  // "header" or "record N"
  std::string field;
  std::string str() const { return record + ", field " + field; }
};

// Because it never returns, callers can carry on after it as if their check had passed. The
// message reads like "record 3, field Nombre: must be a text".
[[noreturn]] void refuse(const Where& w, const std::string& why) {
  throw Error(w.str() + ": " + why);
}

// Puts UTF-8 text into a zero-terminated code page 850 field of `size` bytes.
void put_text(const json& v, char* field, size_t size, const Where& w) {
  if (!v.is_string()) refuse(w, "must be a text");
  const auto& utf8 = v.get_ref<const std::string&>();
  std::string bytes;
  size_t bad = 0;
  // On failure `bad` is the byte offset of the character that could not be converted, not its
  // position in the text.
  if (!cp850::from_utf8(utf8, bytes, &bad)) {
    // next_utf8 moves the index it is given, so a copy is decoded and `bad` stays as the limit for
    // the count below.
    size_t i = bad;
    char32_t cp = cp850::next_utf8(utf8, i);
    size_t chars = 0;
    // Turns the byte offset into a character position by decoding up to it. In "año€" the euro
    // sign starts at byte 4, because ñ takes two bytes; three characters are counted and the
    // message says character 4.
    for (size_t k = 0; k < bad;) {
      cp850::next_utf8(utf8, k);
      ++chars;
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "character U+%04X (character %zu) is not in code page 850",
                  static_cast<unsigned>(cp), chars + 1);
    refuse(w, buf);
  }
  if (bytes.find('\0') != std::string::npos) refuse(w, "holds a zero character");
  // One byte is kept for the closing zero, so a 36-byte comment line takes 35 characters. The
  // length is measured after conversion, where ñ is one byte and not two.
  if (bytes.size() > size - 1)
    refuse(w, std::to_string(bytes.size()) + " characters, at most " + std::to_string(size - 1));
  // Clearing the whole field first supplies the closing zero and leaves no stale bytes behind a
  // short text.
  std::memset(field, 0, size);
  std::memcpy(field, bytes.data(), bytes.size());
}

template <size_t N>
void put_text(const json& v, char (&field)[N], const Where& w) {
  put_text(v, field, N, w);
}

// Strict on purpose of type: 0, 1 and "true" are refused, not converted.
bool get_bool(const json& v, const Where& w) {
  if (!v.is_boolean()) refuse(w, "must be true or false");
  return v.get<bool>();
}

// Both bounds are inclusive. A number written as 3.0 is refused too, since the parser holds it as
// floating point.
long long get_int(const json& v, long long lo, long long hi, const Where& w) {
  if (!v.is_number_integer()) refuse(w, "must be a whole number");
  long long n = v.get<long long>();
  if (n < lo || n > hi)
    refuse(w, std::to_string(n) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return n;
}

// Every key of an object must be one of `known`.
void check_keys(const json& obj, std::initializer_list<const char*> known, const std::string& rec) {
  // Only names are compared here, and case counts: "nombre" is refused where "Nombre" is known.
  // Without this a misspelt optional field would be silently left at zero. The values are checked
  // later, as they are read.
  for (const auto& [key, value] : obj.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) throw Error(rec + ": unknown field \"" + key + "\"");
  }
}

// An absent key counts as an empty object, so the fields inside it keep their defaults. A key that
// is present but null is refused. Otherwise the result refers into `parent`, which must outlive
// it.
const json& object_at(const json& parent, const char* key, const std::string& rec) {
  // Static because a reference to it is returned; a local object would be gone by then.
  static const json empty = json::object();
  auto it = parent.find(key);
  if (it == parent.end()) return empty;
  if (!it->is_object()) throw Error(rec + ", field " + key + ": must be an object");
  return *it;
}

// Leaves Records out: catalog_to_json adds it when it differs from the count of records found.
ojson header_json(const Cabecera& h) {
  ojson j;
  j["Nombre_del_Programa"] = text_of(h.Nombre_del_Programa);
  j["Comentario_Inicial"] = text_of(h.Comentario_Inicial);
  // Plain char may be signed. Without the cast a byte of 200 would be written as -56, which
  // header_from refuses.
  j["VerHi"] = static_cast<unsigned char>(h.VerHi);
  j["VerLow"] = static_cast<unsigned char>(h.VerLow);
  j["Reservado"] = static_cast<unsigned char>(h.Reservado);
  return j;
}

// ordered_json keeps the order of insertion, so the order of these statements is the order of the
// fields in the document. The keys must match the lists in record_from, or a document made here
// could not be read back.
ojson record_json(const CD_FILE& r) {
  ojson j;
  j["Nombre"] = text_of(r.Nombre);
  // A braced list made only of pairs that begin with a string becomes a JSON object, not an array.
  j["Typo"] = {{"T_Dibujo", r.Typo.T_Dibujo != 0},
               {"DOS_WINDOWS", r.Typo.DOS_WINDOWS != 0},
               {"Install", r.Typo.Install != 0},
               {"Ejecutable", r.Typo.Ejecutable != 0},
               {"Tipo_de_Programa", r.Typo.Tipo_de_Programa}};
  ojson lines = ojson::array();
  // Empty lines are written as well, which keeps each line at its own position when the list is
  // read back.
  for (const auto& line : r.Comentario) lines.push_back(text_of(line));
  j["Comentario"] = lines;
  j["N_Img"] = text_of(r.N_Img);
  j["Dir_P"] = text_of(r.Dir_P);
  const Install& in = r.Alt_Install;
  j["Alt_Install"] = {{"Usar_VGA_COPY", in.Usar_VGA_COPY != 0},
                      {"Usar_ARJ", in.Usar_ARJ != 0},
                      {"Usar_ZIP", in.Usar_ZIP != 0},
                      {"Usar_LHA", in.Usar_LHA != 0},
                      {"Usar_XCopy", in.Usar_XCopy != 0},
                      {"Usar_Install_P", in.Usar_Install_P != 0},
                      {"Manual_Automatico", in.Manual_Automatico != 0},
                      {"Reservado", in.Reservado != 0}};
  j["N_Install"] = text_of(r.N_Install);
  j["N_Exe"] = text_of(r.N_Exe);
  return j;
}

// Starts from a zeroed header, so a field the document omits becomes zero or an empty text.
// Records is accepted as a key but not read; both callers set it afterwards.
Cabecera header_from(const json& j) {
  Cabecera h{};
  const std::string rec = "header";
  check_keys(
      j, {"Nombre_del_Programa", "Comentario_Inicial", "VerHi", "VerLow", "Reservado", "Records"},
      rec);
  auto w = [&](const char* f) { return Where{rec, f}; };
  if (j.contains("Nombre_del_Programa"))
    put_text(j["Nombre_del_Programa"], h.Nombre_del_Programa, w("Nombre_del_Programa"));
  if (j.contains("Comentario_Inicial"))
    put_text(j["Comentario_Inicial"], h.Comentario_Inicial, w("Comentario_Inicial"));
  // Values 128..255 keep their bit pattern in the char, and header_json casts them back to the
  // same number.
  if (j.contains("VerHi")) h.VerHi = static_cast<char>(get_int(j["VerHi"], 0, 255, w("VerHi")));
  if (j.contains("VerLow")) h.VerLow = static_cast<char>(get_int(j["VerLow"], 0, 255, w("VerLow")));
  if (j.contains("Reservado"))
    h.Reservado = static_cast<char>(get_int(j["Reservado"], 0, 255, w("Reservado")));
  return h;
}

// Builds one record from zeroed storage, so optional fields left out stay zero or empty. `n`
// counts from 1 and is used only in messages.
CD_FILE record_from(const json& j, size_t n) {
  CD_FILE r{};
  std::string rec = "record " + std::to_string(n);
  if (!j.is_object()) throw Error(rec + ": must be an object");
  // Adds the name to later messages, as in record 3 ("Ajedrez"). The type test comes first because
  // get<std::string> would throw the library's own exception on another type; put_text reports
  // that case below.
  if (j.contains("Nombre") && j["Nombre"].is_string())
    rec += " (\"" + j["Nombre"].get<std::string>() + "\")";
  check_keys(
      j, {"Nombre", "Typo", "Comentario", "N_Img", "Dir_P", "Alt_Install", "N_Install", "N_Exe"},
      rec);
  auto w = [&](const std::string& f) { return Where{rec, f}; };

  // The one field a record must have. An empty text is still accepted.
  if (!j.contains("Nombre")) throw Error(rec + ": field Nombre is missing");
  put_text(j["Nombre"], r.Nombre, w("Nombre"));

  const json& t = object_at(j, "Typo", rec);
  check_keys(t, {"T_Dibujo", "DOS_WINDOWS", "Install", "Ejecutable", "Tipo_de_Programa"},
             rec + ", field Typo");
  auto bit = [&](const json& o, const char* name, const std::string& set) -> unsigned char {
    // contains must be asked first: reading a missing key of a const object with [] is not
    // allowed. The condition covers both tests, so an absent flag gives 0. `set` only builds the
    // name for messages, such as "Typo.Install".
    return o.contains(name) && get_bool(o[name], w(set + "." + name)) ? 1 : 0;
  };
  r.Typo.T_Dibujo = bit(t, "T_Dibujo", "Typo") & 1;
  r.Typo.DOS_WINDOWS = bit(t, "DOS_WINDOWS", "Typo") & 1;
  r.Typo.Install = bit(t, "Install", "Typo") & 1;
  r.Typo.Ejecutable = bit(t, "Ejecutable", "Typo") & 1;
  // get_int has already held the value to 0..15, so the mask does not change it.
  if (t.contains("Tipo_de_Programa"))
    r.Typo.Tipo_de_Programa = static_cast<unsigned char>(get_int(t["Tipo_de_Programa"], 0, 15,
                                                                 w("Typo.Tipo_de_Programa"))) &
                              15;

  if (j.contains("Comentario")) {
    const json& c = j["Comentario"];
    if (!c.is_array()) refuse(w("Comentario"), "must be a list of lines");
    // Must come before the loop, which indexes r.Comentario without a check of its own. A shorter
    // list is fine: with 3 lines the other 29 stay empty.
    if (c.size() > kLineas)
      refuse(w("Comentario"),
             std::to_string(c.size()) + " lines, at most " + std::to_string(kLineas));
    for (size_t k = 0; k < c.size(); ++k)
      put_text(c[k], r.Comentario[k], kLargoLinea, w("Comentario line " + std::to_string(k + 1)));
  }
  if (j.contains("N_Img")) put_text(j["N_Img"], r.N_Img, w("N_Img"));
  if (j.contains("Dir_P")) put_text(j["Dir_P"], r.Dir_P, w("Dir_P"));

  const json& a = object_at(j, "Alt_Install", rec);
  check_keys(a,
             {"Usar_VGA_COPY", "Usar_ARJ", "Usar_ZIP", "Usar_LHA", "Usar_XCopy", "Usar_Install_P",
              "Manual_Automatico", "Reservado"},
             rec + ", field Alt_Install");
  r.Alt_Install.Usar_VGA_COPY = bit(a, "Usar_VGA_COPY", "Alt_Install") & 1;
  r.Alt_Install.Usar_ARJ = bit(a, "Usar_ARJ", "Alt_Install") & 1;
  r.Alt_Install.Usar_ZIP = bit(a, "Usar_ZIP", "Alt_Install") & 1;
  r.Alt_Install.Usar_LHA = bit(a, "Usar_LHA", "Alt_Install") & 1;
  r.Alt_Install.Usar_XCopy = bit(a, "Usar_XCopy", "Alt_Install") & 1;
  r.Alt_Install.Usar_Install_P = bit(a, "Usar_Install_P", "Alt_Install") & 1;
  r.Alt_Install.Manual_Automatico = bit(a, "Manual_Automatico", "Alt_Install") & 1;
  r.Alt_Install.Reservado = bit(a, "Reservado", "Alt_Install") & 1;

  if (j.contains("N_Install")) put_text(j["N_Install"], r.N_Install, w("N_Install"));
  if (j.contains("N_Exe")) put_text(j["N_Exe"], r.N_Exe, w("N_Exe"));
  return r;
}

}  // namespace

std::string catalog_to_json(const std::string& dat, std::string* note) {
  if (note) note->clear();
  // A file of exactly the header's size is accepted and gives an empty Programas list.
  if (dat.size() < sizeof(Cabecera))
    throw Error("shorter than the " + std::to_string(sizeof(Cabecera)) + "-byte header");
  Cabecera h;
  // Copied out, not cast in place, since the string's bytes need not be aligned for the struct. It
  // relies on the struct having the same layout in memory as in the file.
  std::memcpy(&h, dat.data(), sizeof h);
  ojson doc;
  doc["Cabecera"] = header_json(h);
  ojson list = ojson::array();
  size_t body = dat.size() - sizeof(Cabecera);
  // Whole division drops an incomplete tail. With two records and 5 more bytes, n is 2 and the
  // note reports the 5 bytes.
  size_t n = body / sizeof(CD_FILE);
  for (size_t i = 0; i < n; ++i) {
    CD_FILE r;
    std::memcpy(&r, dat.data() + sizeof(Cabecera) + i * sizeof(CD_FILE), sizeof r);
    list.push_back(record_json(r));
  }
  // Records is the count of records minus one; it is written out only when the file says
  // otherwise, so that a document can gain or lose records without keeping it in step.
  int32_t records = h.Records;
  // The cast comes before the subtraction, so a file without records compares with -1 and not with
  // a wrapped unsigned value.
  if (records != static_cast<int32_t>(n) - 1) doc["Cabecera"]["Records"] = records;
  doc["Programas"] = list;
  if (note && body % sizeof(CD_FILE) != 0)
    *note = std::to_string(body % sizeof(CD_FILE)) + " bytes after the last record were left out";
  return doc.dump(2) + "\n";
}

std::string catalog_from_json(const std::string& json_text) {
  json doc;
  try {
    // The library's parse exceptions are turned into Error, the type used for the other refusals
    // here.
    doc = json::parse(json_text);
  } catch (const json::exception& e) {
    throw Error(std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) throw Error("the document must be an object");
  check_keys(doc, {"Cabecera", "Programas"}, "document");
  // With no Cabecera in the document this yields a zeroed header, whose Records is filled in
  // below.
  Cabecera h = header_from(object_at(doc, "Cabecera", "document"));

  std::vector<CD_FILE> records;
  if (doc.contains("Programas")) {
    const json& list = doc["Programas"];
    if (!list.is_array()) throw Error("field Programas: must be a list of records");
    // A refused record throws out of the loop, so no partial file is returned: the output is put
    // together only after the records have passed.
    for (size_t i = 0; i < list.size(); ++i) records.push_back(record_from(list[i], i + 1));
  }
  // The header counts the records minus one; a document may set another count on purpose.
  h.Records = static_cast<int32_t>(records.size()) - 1;
  // Looked up again because header_from returns only the struct, which does not tell whether
  // Records was given.
  const json& hj = object_at(doc, "Cabecera", "document");
  if (hj.contains("Records"))
    h.Records = static_cast<int32_t>(
        get_int(hj["Records"], INT32_MIN, INT32_MAX, Where{"header", "Records"}));

  // The structs' bytes are the file format, header first and then the records with nothing between
  // them. catalog_to_json relies on the same layout.
  std::string out(reinterpret_cast<const char*>(&h), sizeof h);
  for (const CD_FILE& r : records) out.append(reinterpret_cast<const char*>(&r), sizeof r);
  return out;
}

}  // namespace cdtools

namespace cdtools {

// The count comes from `records` alone; a Records key inside the object is accepted but has no
// effect. The caller must then append exactly that many records.
std::string catalog_header_from_json(const std::string& header_json, size_t records) {
  json j;
  try {
    j = json::parse(header_json);
  } catch (const json::exception& e) {
    throw Error(std::string("not valid JSON: ") + e.what());
  }
  Cabecera h = header_from(j);
  // 10 records are stored as 9, and none as -1; casting first keeps the zero case from wrapping.
  h.Records = static_cast<int32_t>(records) - 1;
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

// Returns exactly sizeof(CD_FILE) bytes, ready to follow the header or an earlier record. `number`
// appears only in messages and is not stored.
std::string catalog_record_from_json(const std::string& record_json, size_t number) {
  json j;
  try {
    j = json::parse(record_json);
  } catch (const json::exception& e) {
    throw Error(std::string("not valid JSON: ") + e.what());
  }
  CD_FILE r = record_from(j, number);
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

}  // namespace cdtools
