// Reading a crystal (cell, space group, atom sites) from a small-molecule CIF file, with a
// German message naming the file and what is missing when it cannot be used.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/space_group.h"

namespace weissenberg {

struct CifAtom {
    std::string label;         // _atom_site_label, e.g. "Na1"
    std::string element;       // element symbol, e.g. "Na"; "X" when the type names no element
    double x = 0.0, y = 0.0, z = 0.0;  // fractional coordinates
    double occupancy = 1.0;    // chemical occupancy (not divided by the site's multiplicity)
    double uIso = 0.0;         // isotropic displacement parameter U, Å² (0 when not given)
    int multiplicity = 0;      // _atom_site_symmetry_multiplicity; 0 when not given
    std::string wyckoff;       // _atom_site_Wyckoff_symbol as given, e.g. "c" or "4c"; empty when not given
};

struct CifCrystal {
    std::string blockName;                      // the data block read, without "data_"
    double a = 0.0, b = 0.0, c = 0.0;           // cell edges, Å
    double alpha = 0.0, beta = 0.0, gamma = 0.0;  // cell angles, degrees
    SpaceGroupChoice spaceGroup;                // a table setting, or the file's own operations
    std::string spaceGroupItem;                 // the CIF item it came from, e.g. "_space_group_IT_number"
    std::vector<CifAtom> atoms;                 // empty when the file lists no atom sites
    // German console lines on how the setting was read: operations not in the table, an
    // origin choice the file left open, operations that form no group.
    std::vector<std::string> notes;
};

struct CifReading {
    std::optional<CifCrystal> crystal;  // set when the file could be used
    std::string error;                  // otherwise: one German sentence naming the file
};

// Reads one data block of the file (any file that can be read to its end, a pipe such as
// /dev/stdin too; at most 64 MB). Without a block name the file's only block is read; of
// several blocks the one that has a cell (_cell_length_a) is taken, as in the usual journal
// file with a block of publication data beside the structure; several blocks with a cell
// are an error that asks for a block name. The space group comes from the first of these
// that names a setting:
// - the symmetry operations (_space_group_symop_operation_xyz or _symmetry_equiv_pos_as_xyz),
//   used as given, also when the table has no setting with exactly these (a group with its
//   origin moved, say; a note names it); an operation that is no usable triplet refuses the
//   file; operations that form no group leave the choice to the items below, with a note;
// - the Hall symbol, the Hermann-Mauguin symbol (_space_group_name_H-M_alt or
//   _symmetry_space_group_name_H-M), the number (_space_group_IT_number or
//   _symmetry_Int_Tables_number, read as spaceGroupFromNumber reads it, but on rhombohedral
//   axes for an R group whose cell has alpha = beta = gamma). Where such a name leaves the
//   origin choice open (P n n n, F d -3 m, ...), the choice whose site multiplicities fit the
//   file's _atom_site_symmetry_multiplicity or _atom_site_Wyckoff_symbol is taken, otherwise
//   origin choice 1; a note says which.
CifReading readCifFile(const std::string& path, const std::string& blockName = "");

// The same for CIF text already read; path only names the file in messages.
CifReading readCifText(const std::string& text, const std::string& path, const std::string& blockName = "");

}  // namespace weissenberg
