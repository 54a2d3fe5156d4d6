/* The backup file, worked out: its text (the backup button's, and the automatic file's
   built in slices), the automatic files' names, whose file is whose, which is the newest
   save, which old files go, and when a write is due. Texts and figures in, values out;
   never reads `state`, the document, storage, the folder or the clock. */

const AUTO_FILE = /^pondrix-auto-(\d{4}-\d{2}-\d{2})\.json$/;
// Written first, then moved to the day's name: a write cut short never spoils a good file.
const AUTO_TEMP = 'pondrix-auto-writing.tmp';
// What the browser leaves of a write into an automatic file cut short.
const AUTO_SWAP = /^pondrix-auto-\d{4}-\d{2}-\d{2}\.json.*\.crswap$/;
const AUTO_KEEP = 30;
const AUTO_AFTER_CHANGE_MS = 5000;
const AUTO_LONGEST_WAIT_MS = 60000;
const AUTO_CHUNK_CHARS = 1 << 20;

function autoFileName(day) {
  return `pondrix-auto-${day}.json`;
}

// A write killed half way leaves its temporary file, and the browser's swap files beside
// it and beside the day's file (megabytes each): nothing else would ever remove them.
function isWriteLeftover(name) {
  return name === AUTO_TEMP || (name.startsWith(AUTO_TEMP) && name.endsWith('.crswap')) || AUTO_SWAP.test(name);
}

// A burst of changes is written once, AUTO_AFTER_CHANGE_MS after its last change; a change
// never waits longer than AUTO_LONGEST_WAIT_MS, however long the burst. since: when the
// oldest change not yet written was saved.
function autoWriteDelay(now, since) {
  return Math.max(0, Math.min(AUTO_AFTER_CHANGE_MS, since + AUTO_LONGEST_WAIT_MS - now));
}

// The backup button's file: the farm as JSON, two spaces a level.
function backupText(data) {
  return JSON.stringify(data, null, 2);
}

// Exactly JSON.stringify(farm, null, 2), the backup button's text, in pieces: each record
// of a long list is turned into text on its own, so that building a ten-year farm's file
// can pause and never hold the page. Texts in JSON hold no raw line breaks, so indenting
// a nested record's text by its depth is safe.
// pause, when given, is awaited every 200 records: the caller's chance to yield and to
// throw when the farm changed meanwhile. end, when given, holds keys written last, in its
// order, in place of the farm's own.
async function backupChunks(farm, pause = async () => {}, end = null) {
  const parts = [];
  let size = 0;
  const chunks = [];
  const add = (text) => {
    parts.push(text);
    size += text.length;
    if (size >= AUTO_CHUNK_CHARS) { chunks.push(parts.join('')); parts.length = 0; size = 0; }
  };
  // Keys JSON leaves out: nothing that storage or a parsed file gives, but the text must match.
  const source = end ? { ...farm, ...end } : farm;
  const last = end ? Object.keys(end) : [];
  const keys = [...Object.keys(farm).filter((key) => !last.includes(key)), ...last]
    .filter((key) => !['undefined', 'function', 'symbol'].includes(typeof source[key]));
  if (!keys.length) return ['{}'];
  add('{');
  for (const [n, key] of keys.entries()) {
    add(`${n ? ',' : ''}\n  ${JSON.stringify(key)}: `);
    const value = source[key];
    if (!Array.isArray(value) || !value.length || typeof value.toJSON === 'function') {
      add(JSON.stringify(value, null, 2).replace(/\n/g, '\n  '));
      continue;
    }
    add('[');
    for (let i = 0; i < value.length; i++) {
      const item = JSON.stringify(value[i], null, 2) ?? 'null';
      add(`${i ? ',' : ''}\n    ${item.replace(/\n/g, '\n    ')}`);
      if (i % 200 === 0) await pause();
    }
    add('\n  ]');
  }
  add('\n}');
  if (parts.length) chunks.push(parts.join(''));
  return chunks;
}

// The keys an automatic file ends with, whatever the farm's own order: its identity, then
// the stamp of the save it holds. A farm stored before saves were stamped counts as the
// oldest save.
function fileEnd(farm, stamp) {
  return { farmId: farm.farmId, savedAt: stamp || 1 };
}

// Written by this page the identity and the stamp are the last keys: the file's end says
// them. An end without them is no answer: the file is read whole.
const FILE_END = /\n  "farmId": ("(?:[^"\\\n]|\\.)*")(?:,\n  "savedAt": ([^,\n]*))?\n}\s*$/;

// { id, savedAt } from the last characters of a file: its farmId ('' for none) and its
// save's stamp (0 for none); null when they are not there.
function endMark(tail) {
  const end = FILE_END.exec(tail);
  return end ? { id: textOf(JSON.parse(end[1])), savedAt: stampOf(end[2] === undefined ? undefined : safeJSON(end[2])) } : null;
}

// The same, read from the whole text of a file in any layout.
function wholeMark(text) {
  return { id: textOf(topLevelValue(text, 'farmId') ?? ''), savedAt: stampOf(topLevelValue(text, 'savedAt')) };
}

function stampOf(value) {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0;
}

function safeJSON(text) {
  try { return JSON.parse(text); } catch { return undefined; }
}

// One key of a backup file's top object, without parsing a ten-year farm: in the backup's
// own layout (two spaces a level) a top key is the only one at the line's second column,
// and its value ends on its line or at the first line back at that column. Any other
// layout is parsed whole.
function topLevelValue(text, key) {
  if (!text.startsWith('{\n  "')) {
    try { return JSON.parse(text.replace(/^\uFEFF/, ''))?.[key]; } catch { return undefined; }
  }
  const head = `\n  ${JSON.stringify(key)}: `;
  const at = text.indexOf(head);
  if (at < 0) return undefined;
  const from = at + head.length;
  const open = text[from] === '{' || text[from] === '[' ? text[from] : '';
  let end = text.indexOf('\n', from);
  if (open && end === from + 1) {
    end = text.indexOf('\n  ' + (open === '{' ? '}' : ']'), from);
    if (end >= 0) end += 4;
  }
  try { return JSON.parse(text.slice(from, end < 0 ? undefined : end).replace(/,$/, '')); } catch { return undefined; }
}

// A file's identity decides whose it is; the names a profile wrote into the folder speak
// only for files without one. mark: the file's { id, savedAt }.
function isFarmsFile(mark, name, farmId, names) {
  return mark.id ? mark.id === farmId : Boolean(names?.includes(name));
}

// Newest save first: files with a stamp by it, then those without by their day.
function byNewestSave(a, b) {
  return b.savedAt - a.savedAt || (a.day < b.day ? 1 : a.day > b.day ? -1 : 0);
}

// The names of this farm's files (ours) of past days and today beyond the newest
// AUTO_KEEP, by the dates in their names. files: newest day first. The owner's own files,
// another farm's and those dated after today (a clock that ran ahead) stay.
function autoFilesToRemove(files, today) {
  let kept = 0;
  return files.filter((f) => f.ours && f.day <= today && ++kept > AUTO_KEEP).map((f) => f.name);
}
