/* The farm's data as files: the JSON backup, the restore from such a file, and the
   sales export for spreadsheets. The page never touches the disk itself; files go
   out as browser downloads and come in through the file chooser. The restore's question
   and notices are the page's (pages/backup.js): nothing here notifies or redraws. */

const CSV_COLUMNS = ['invoice', 'date', 'customer', 'fish', 'qty', 'rate', 'total', 'paid', 'due'];

const CSV_HEADER = ['Invoice', 'Date', 'Customer', 'Fish', 'QtyKg', 'Rate', 'Total', 'Paid', 'Due'];

// A spreadsheet runs a cell that starts with one of these as a formula.
const FORMULA_START = /^[=+\-@\t\r]/;

function download(content, type, name) {
  const url = URL.createObjectURL(new Blob([content], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(url);
}

// The backup button's file. Whatever is about to replace the whole farm takes one
// first, so that nothing replaced is beyond reach.
function downloadBackup() {
  download(backupText(state), 'application/json', `pondrix-backup-${today()}.json`);
  rememberBackup();
}

// When the backup button's file was last taken on this PC (0: never). The time lives under
// a key of its own beside the farm, never inside the farm or the backup file.
let lastBackupAt = readLastBackup();

function readLastBackup() {
  return num(readKey(BACKUP_KEY));
}

function rememberBackup() {
  lastBackupAt = Date.now();
  writeKey(BACKUP_KEY, String(lastBackupAt)); // or shown for this session only
  for (const follow of whenBackupTaken) follow();
}

// What follows a backup file taken (the page shows when).
const whenBackupTaken = [];

// Numbers go out in their shortest exact form; texts (names may come from a
// restored file) are kept from being read as formulas.
function csvCell(value) {
  let text = textOf(value);
  if (typeof value === 'string' && FORMULA_START.test(text)) text = "'" + text;
  return '"' + text.replace(/"/g, '""') + '"';
}

function salesCSV(sales) {
  const rows = [CSV_HEADER, ...sales.map((sale) => CSV_COLUMNS.map((key) => sale?.[key]))];
  return '\uFEFF' + rows.map((row) => row.map(csvCell).join(',')).join('\n');
}

function exportCSV(sales = counted('sales')) {
  download(salesCSV(sales), 'text/csv', 'pondrix-sales.csv');
}

// A file is a backup when it is an object with a ponds list and every entry of every
// list is a record: a null or a number among them would replace the farm with one
// that no page can draw. What storage cannot hold faithfully is mended before anything
// is stored: keys that name an object's prototype, and a second record of one id.
// The stamp an automatic file carries is the file's, not the farm's.
function parseBackup(text) {
  const data = JSON.parse(text.replace(/^\uFEFF/, ''));
  if (!isPlainObject(data) || !Array.isArray(data.ponds)) throw new Error('not a backup');
  if (!cleanTree(data, BACKUP_DEPTH)) throw new Error('not a backup');
  for (const key of LISTS) {
    if (Array.isArray(data[key]) && !data[key].every(isPlainObject)) throw new Error('not a backup');
  }
  delete data.savedAt;
  for (const key of [...LISTS, ...OPTIONAL_LISTS]) if (Array.isArray(data[key])) giveOwnIds(data, key);
  return data;
}

// No farm nests deeper than a few levels. A file nested thousands of levels deep parses,
// but the browser cannot store it, and every later save would fail.
const BACKUP_DEPTH = 64;

// A parsed "__proto__" is a key of its own, kept in memory but lost or turned into the
// prototype by a copy: the window would show another farm than storage holds.
const PROTOTYPE_KEYS = ['__proto__', 'constructor', 'prototype'];

// Takes the prototype's keys out of every object and tells whether the tree nests no
// deeper than the limit (the object itself is level 1). Walked level by level without
// recursion, so that the depth it checks cannot overflow the check, and only objects are
// kept: a ten-year farm holds millions of plain values.
function cleanTree(value, limit) {
  let level = [value];
  for (let depth = 1; level.length; depth++) {
    if (depth > limit) return false;
    const next = [];
    for (const item of level) {
      if (!Array.isArray(item)) for (const key of PROTOTYPE_KEYS) if (Object.hasOwn(item, key)) delete item[key];
      const children = Array.isArray(item) ? item : Object.values(item);
      for (const child of children) if (child !== null && typeof child === 'object') next.push(child);
    }
    level = next;
  }
  return true;
}

// The prefix of the ids each list gives its new records.
const ID_PREFIXES = {
  ponds: 'P', fish: 'F', fry: 'FR', feed: 'FD', feeding: 'FG', medicine: 'M', customers: 'C', sales: 'S',
  expenses: 'E', payments: 'PAY', stockings: 'ST', samplings: 'SM', harvests: 'HV', suppliers: 'SU', supplierPayments: 'SP',
};

// A record whose id an earlier record of its list carries gets a new one: a delete removes
// every record of an id. What refers to that id stays with the first.
function giveOwnIds(farm, key) {
  const seen = new Set();
  farm[key].forEach((record, at) => {
    if (!isPlainObject(record) || !Object.hasOwn(record, 'id')) return;
    const id = textOf(record.id);
    if (!seen.has(id)) { seen.add(id); return; }
    let fresh;
    do fresh = uid(ID_PREFIXES[key]); while (seen.has(fresh));
    seen.add(fresh);
    farm[key][at] = { ...record, id: fresh };
  });
}
