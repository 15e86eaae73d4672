// Catalog files (DATOS\CD_D01.dat ...) to readable JSON and back, through the system's own
// records (Cabecera, CD_FILE). Texts are UTF-8 in the JSON and code page 850 in the file.
#pragma once

#include <string>

namespace cdtools {

// The whole binary file as a JSON document: the header, then every complete record.
// A few trailing bytes that make no whole record are reported in *note (else left empty).
std::string catalog_to_json(const std::string& dat, std::string* note = nullptr);

// A JSON document as the binary file. Refuses (Error naming the record and the field) any text
// that does not fit its field or has a character code page 850 lacks, an unknown field, or a
// value of the wrong kind.
std::string catalog_from_json(const std::string& json_text);

// The same a piece at a time, for catalogs too large to hold whole: the header (the document's
// "Cabecera" object) for a file of `records` records, and one record (a "Programas" entry,
// numbered from 1 in errors).
std::string catalog_header_from_json(const std::string& header_json, size_t records);
std::string catalog_record_from_json(const std::string& record_json, size_t number);

}  // namespace cdtools
