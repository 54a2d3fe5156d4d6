// Assembles the page's sources into one document with its style and script inline,
// so it works from a file address with no network at all.
// Usage: node app/build.mjs [output file]   (default dist/app.html)
import { readFileSync, writeFileSync, mkdirSync, copyFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const APP = dirname(fileURLToPath(import.meta.url));

// Classic scripts sharing one global scope: the order is the order of definition.
// LOGIC: pure functions of a farm, loaded first. CORE needs no document: the unit tests
// load it alone into a V8 context.
export const LOGIC = [
  'logic/format.js',
  'logic/names.js',
  'logic/days.js',
  'logic/farm.js',
  'logic/stock.js',
  'logic/ration.js',
  'logic/crops.js',
  'logic/ledger.js',
  'logic/backupfile.js',
];
export const CORE = [
  ...LOGIC,
  'data/demo.js',
  'data/state.js',
];
export const SCRIPTS = [
  ...CORE,
  'data/keys.js',
  'data/storage.js',
  'data/records.js',
  'data/folder.js',
  'data/sync.js',
  'data/files.js',
  'data/autobackup.js',
  'frame/dom.js',
  'frame/table.js',
  'frame/frame.js',
  'frame/keyboard.js',
  'frame/dialog.js',
  'frame/validity.js',
  'frame/actions.js',
  'pages/register.js',
  'pages/ponds.js',
  'pages/fish.js',
  'pages/suppliers.js',
  'pages/purchases.js',
  'pages/fry.js',
  'pages/medicine.js',
  'pages/ration.js',
  'pages/production.js',
  'pages/feed.js',
  'pages/feeding.js',
  'pages/sales.js',
  'pages/ledger.js',
  'pages/customers.js',
  'pages/backup.js',
  'pages/dashboard.js',
  'pages/expenses.js',
  'pages/chart.js',
  'pages/reports.js',
  'pages/settings.js',
  'frame/start.js',
];
export const STYLES = ['frame/style.css'];
// Files that lie beside the page in both modes (the launcher writes them too); sw.js
// serves web mode only. assets/companions.txt is their one list.
export const COMPANIONS = readFileSync(join(APP, '..', 'assets', 'companions.txt'), 'utf8').split('\n').filter(Boolean);

const read = (file) => readFileSync(join(APP, file), 'utf8');

function joinSources(files, closingTag) {
  return files.map((file) => {
    const text = read(file);
    // A literal closing tag inside the sources would end the inline element early.
    if (text.toLowerCase().includes(closingTag)) throw new Error(`${file} contains ${closingTag}`);
    return `/* ${file} */\n${text}`;
  }).join('\n');
}

export function buildPage() {
  return read('page.html')
    .replace('/*@STYLE@*/', () => joinSources(STYLES, '</style'))
    .replace('/*@SCRIPT@*/', () => joinSources(SCRIPTS, '</script'));
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const out = resolve(process.argv[2] || join(APP, '..', 'dist', 'app.html'));
  mkdirSync(dirname(out), { recursive: true });
  writeFileSync(out, buildPage());
  for (const name of COMPANIONS) copyFileSync(join(APP, '..', 'assets', name), join(dirname(out), name));
  copyFileSync(join(APP, 'sw.js'), join(dirname(out), 'sw.js'));
  console.log(`built ${out}`);
}
