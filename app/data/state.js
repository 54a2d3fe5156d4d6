/* The farm state: one open JSON tree. Keys the program does not know travel along
   untouched at every level, and values keep the type they were stored with. */

const LISTS = ['ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses', 'payments'];

// The first start shows the demo farm; the start-up load may replace it.
var state = seed();

function isPlainObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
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
