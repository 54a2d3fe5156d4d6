/* The farm state: one open JSON tree. Keys the program does not know travel along
   untouched at every level, and values keep the type they were stored with. */

const LISTS = ['ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses', 'payments'];
// Lists a farm has only from its first record on: a farm that never keeps them is
// stored, backed up and exported exactly as before they existed.
const OPTIONAL_LISTS = ['stockings', 'samplings', 'harvests', 'suppliers', 'supplierPayments'];

// The first start shows the demo farm; the start-up load may replace it.
var state = seed();

function isPlainObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// The entries of a list that are records. A hand-edited or old file may put null,
// a number or a list among them: the pages pass over those and the data keep them.
function records(key) {
  return Array.isArray(state[key]) ? state[key].filter(isPlainObject) : [];
}

// The farm with every record list emptied: settings and any other key as they are.
function emptiedFarm(farm) {
  const empty = { ...farm };
  for (const key of LISTS) empty[key] = [];
  for (const key of OPTIONAL_LISTS) if (Object.hasOwn(farm, key)) empty[key] = [];
  return empty;
}

// Runs on every load, restore and save. It repairs only the shape the pages rely
// on: ten lists and the seven settings. Records are not examined, `version` is
// neither read nor added.
function normalize() {
  for (const key of LISTS) {
    if (!Array.isArray(state[key])) state[key] = [];
  }
  // A stored value wins over the default whatever its type. A stored settings
  // value that is not an object (text, list) adds nothing: spreading a text
  // would invent keys "0", "1", ...
  const stored = isPlainObject(state.settings) ? state.settings : {};
  state.settings = Object.assign(defaultSettings(), stored);
}

// A cancelled sale or collection stays in its list and on its page, marked, and counts
// in no figure. Any stored `cancelled` value marks it, text or not.
function isCancelled(record) {
  return record.cancelled !== undefined;
}

// The records of a list that count: those not cancelled.
function counted(key) {
  return records(key).filter((r) => !isCancelled(r));
}
