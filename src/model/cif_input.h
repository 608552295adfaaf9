// Reading a crystal (cell, space group, atom sites) from a small-molecule CIF file, with a
// message naming the file and what is missing when it cannot be used, and notes on how the
// setting was read. Messages carry what happened and its values; the session words them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/space_group.h"

namespace weissenberg {

// What a message about a CIF file says. Its values, in order, are listed with each kind;
// "list" marks where the message's list of pieces stands (joined by ", ").
enum class CifMessageKind {
    none,
    // The file cannot be used; the first value is the file's path.
    fileMissing,            // path
    fileIsDirectory,        // path
    fileUnreadable,         // path
    fileTooLarge,           // path (more than 64 MB)
    notCif,                 // path, list: the parser's message
    notCifAtColumn,         // path, line, column, list: the parser's message
    notCifInBlock,          // path, line, data block, list: the checker's message
    noBlock,                // path
    blockNotFound,          // path, the block asked for, the blocks there (joined by ", ")
    noBlockWithCell,        // path, the number of blocks
    severalBlocksWithCell,  // path, the blocks with a cell (joined by ", ")
    // Something in a data block cannot be used; the first values are the block and the path.
    noCell,                 // block, path
    missingItem,            // block, path, item
    notANumber,             // block, path, item, the value as written
    notPositive,            // block, path, item, the value read
    angleOutOfRange,        // block, path, item, the value read
    flatCell,               // block, path, alpha, beta, gamma
    unusableOperation,      // block, path, the operation, its item, list: one triplet problem
    noGroup,                // block, path
    unknownGroup,           // block, path, list: what was tried (triedOperations, triedValue)
    atomWithoutPlace,       // block, path, the atom's label
    atomsUnreadable,        // block, path, list: the reader's message
    // Notes on how the setting was read.
    movedOrigin,            // operations' item, the table setting's name, the file's origin in it
    operationsOfOtherGroup, // the file's symbol, its item, the operations' group
    unknownSetting,         // operations' item, their number
    unknownSettingNamed,    // operations' item, their number, the item the name came from
    operationsNoGroup,      // operations' item, the item the group came from
    originBySites,          // symbol, its item, the choice (1 or 2), the setting, list: the evidence
    originFirst,            // symbol, its item, the setting, symbol (no evidence in the file)
    originFirstUndecided,   // symbol, its item, the setting, list: the evidence, symbol
    // Pieces of a list.
    triedOperations,        // item, number of operations (they form no group)
    triedValue,             // item, its value (naming no group)
    multiplicityEvidence,   // (_atom_site_symmetry_multiplicity given)
    wyckoffEvidence,        // (_atom_site_Wyckoff_symbol given)
    parserMessage,          // gemmi's own message, as it says it
    tripletTooLong,         // the longest length
    tripletLongNumber,
    tripletManyTerms,
    tripletBadCharacter,    // the character
    tripletNotThree,
    tripletNoForm,
    tripletRotationEntries,
    tripletNoLatticeRotation,
};
inline constexpr std::size_t kCifMessageKindCount = static_cast<std::size_t>(CifMessageKind::tripletNoLatticeRotation) + 1;

struct CifMessage {
    CifMessageKind kind = CifMessageKind::none;
    std::vector<std::string> values;  // as the kind lists them
    std::vector<CifMessage> list;     // the pieces the kind's list names
};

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
    // For the console, how the setting was read: operations not in the table, an origin
    // choice the file left open, operations that form no group.
    std::vector<CifMessage> notes;
};

struct CifReading {
    std::optional<CifCrystal> crystal;  // set when the file could be used
    CifMessage error;                   // otherwise: why not (kind none when the crystal is set)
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
