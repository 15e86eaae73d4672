// A directory's listings of its files, as CDs of programs carry them: DESCRIPT.ION (a line a file,
// the name quoted when it holds blanks), FILES.BBS (`NAME.ZIP  description`, continuation lines
// indented) and 00_INDEX.TXT / INDEX.TXT (name, size, date, description; continuations
// indented). A file named in several takes the first of that order.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace cdtools {

enum class ListingKind { Descript, FilesBbs, Index };

// The listing kind a file's name is, with its place in the order; false when it is none.
bool listing_kind_of(const std::string& name, ListingKind* kind, int* rank);

// The file name in upper case -> its description's lines (UTF-8), from a listing's cleaned lines.
using Listing = std::map<std::string, std::vector<std::string>>;
Listing parse_listing(ListingKind kind, const std::vector<std::string>& lines);

// Adds what `more` describes that `into` does not.
void merge_listing(Listing& into, const Listing& more);

}  // namespace cdtools
