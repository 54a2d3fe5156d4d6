/* The records of the farm held, changed one at a time. Every change a handler makes goes
   through these helpers, and each records in the undo log how to take it back, so that a
   save that fails leaves memory exactly as stored (changeFarm puts it back). keepRecord
   alone has no way back: it is the specified dialogs' own, whose failed save keeps the
   change in memory. Never builds markup, notifies or redraws. */

// What a change records through replaceRecord and prependRecord is put back when its
// save fails, so that a refused save leaves the farm in memory as it is stored.
let undoSteps = null;

function putBack() {
  while (undoSteps?.length) undoSteps.pop()();
}

// Sets a key of the farm itself (not of a record), undone like the record helpers.
function setFarmKey(key, value) {
  const had = Object.hasOwn(state, key);
  const before = state[key];
  const farm = state;
  farm[key] = value;
  undoSteps?.push(() => { if (had) farm[key] = before; else delete farm[key]; });
}

// A whole new farm in place of the one held (a restore, an empty start).
function replaceState(next) {
  const before = state;
  state = next;
  undoSteps?.push(() => { state = before; });
}

// Puts a new copy of a record in the old one's place. Handlers build copies rather
// than change records in place, so that the old ones can come back.
function replaceRecord(list, old, next) {
  const items = state[list];
  const at = items.indexOf(old);
  if (at < 0) return;
  items[at] = next;
  undoSteps?.push(() => { if (items[at] === next) items[at] = old; });
}

// Puts change(record)'s copy in place of each record of a list it changes (it returns the
// record itself to leave it), in one pass however long the list. Returns how many changed.
function updateRecords(list, change) {
  const items = Array.isArray(state[list]) ? state[list] : [];
  const changed = [];
  items.forEach((old, at) => {
    const next = isPlainObject(old) ? change(old) : old;
    if (next === old) return;
    items[at] = next;
    changed.push([at, old, next]);
  });
  undoSteps?.push(() => { for (const [at, old, next] of changed) if (items[at] === next) items[at] = old; });
  return changed.length;
}

function removeRecord(list, record) {
  const items = state[list];
  const at = items.indexOf(record);
  if (at < 0) return;
  items.splice(at, 1);
  undoSteps?.push(() => { items.splice(at, 0, record); });
}

// A new record at the front of its list, as every list keeps them. A list that is
// missing (one added only at its first record) is made.
function prependRecord(list, record) {
  if (!Array.isArray(state[list])) {
    const had = Object.hasOwn(state, list);
    const before = state[list];
    state[list] = [];
    undoSteps?.push(() => { if (had) state[list] = before; else delete state[list]; });
  }
  const items = state[list];
  items.unshift(record);
  undoSteps?.push(() => { const at = items.indexOf(record); if (at >= 0) items.splice(at, 1); });
}

// Through the record helpers, so that a save that fails puts the list back; a list the
// farm does not have yet is made at its first record.
function upsert(list, record) {
  const old = Array.isArray(state[list]) ? state[list].find((item) => item?.id === record.id) : undefined;
  if (old) replaceRecord(list, old, record); else prependRecord(list, record);
}

// A record of a specified list in its place, or new at the front, with no way back: a
// save that no copy takes leaves it in memory, as the specified dialogs always have.
function keepRecord(list, record) {
  const items = state[list];
  const at = items.findIndex((item) => item?.id === record.id);
  if (at >= 0) items[at] = record; else items.unshift(record);
}
