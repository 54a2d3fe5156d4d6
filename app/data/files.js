/* The farm's data as files: the JSON backup, the restore from such a file, and the
   sales export for spreadsheets. The page never touches the disk itself; files go
   out as browser downloads and come in through the file chooser. */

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

function backupText(data) {
  return JSON.stringify(data, null, 2);
}

function backup() {
  download(backupText(state), 'application/json', `pondrix-backup-${today()}.json`);
  toast('ব্যাকআপ ডাউনলোড হয়েছে');
}

// Numbers go out in their shortest exact form; texts (names may come from a
// restored file) are kept from being read as formulas.
function csvCell(value) {
  let text = value === null || value === undefined ? '' : String(value);
  if (typeof value === 'string' && FORMULA_START.test(text)) text = "'" + text;
  return '"' + text.replace(/"/g, '""') + '"';
}

function salesCSV(sales) {
  const rows = [CSV_HEADER, ...sales.map((sale) => CSV_COLUMNS.map((key) => sale?.[key]))];
  return '\uFEFF' + rows.map((row) => row.map(csvCell).join(',')).join('\n');
}

function exportCSV() {
  download(salesCSV(state.sales), 'text/csv', 'pondrix-sales.csv');
}

function parseBackup(text) {
  const data = JSON.parse(text.replace(/^\uFEFF/, ''));
  if (!isPlainObject(data) || !Array.isArray(data.ponds)) throw new Error('not a backup');
  return data;
}

async function restoreFrom(event) {
  const input = event.target;
  const file = input.files[0];
  if (!file) return;
  try {
    const data = parseBackup(await file.text());
    state = data;
    normalize();
    await persist();
    applySettings();
    renderPage();
    toast('রিস্টোর সম্পন্ন');
  } catch (error) {
    toast('ব্যাকআপ ফাইল সঠিক নয়', true);
  } finally {
    input.value = '';
  }
}
