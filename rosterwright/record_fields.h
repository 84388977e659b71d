// The numeric edits of the record pages: which edit shows which field of
// the record, its label, and the range its text is clamped into when the
// page is stored. The tables are in the order the page stores them; the
// name edit comes before them.
#pragma once
#include <vector>

#include "formats/oob.h"

template <typename Record>
struct RecordField {
  const char* edit;   // the edit's object name
  const char* label;  // caption beside it on the page
  int maxLength;      // characters the edit takes
  int low;
  int high;
  int (*get)(const Record&);
  // Stores a value already within [low, high] in the field's width.
  void (*set)(Record&, int);
};

const std::vector<RecordField<OobWeaponRecord>>& WeaponFields();
const std::vector<RecordField<OobUnitRecord>>& UnitFields();
const std::vector<RecordField<OobFormationRecord>>& FormationFields();
