/* Display formats and record identifiers.
   The only place where numbers, dates and ids become text, and the only file that makes
   an Intl formatter: every page shows figures through these, so the whole interface keeps
   one notation. Digits, grouping and month names come from the browser's own CLDR data
   for bn-BD; this file must never carry digit or month tables of its own, and never
   reads the farm, the document or storage. */

const LOCALE = 'bn-BD';
const NUMBER_FORMAT = new Intl.NumberFormat(LOCALE);
const DATE_FORMAT = new Intl.DateTimeFormat(LOCALE, { day: '2-digit', month: 'short', year: 'numeric' });
// Figures with exactly two decimals (FCR, cost per kilogram).
const TWO_DECIMALS = new Intl.NumberFormat(LOCALE, { minimumFractionDigits: 2, maximumFractionDigits: 2 });
// The frame's clock, and the time of the last automatic backup.
const CLOCK_FORMAT = new Intl.DateTimeFormat(LOCALE, { day: '2-digit', month: 'short', hour: '2-digit', minute: '2-digit' });
const AUTO_TIME = new Intl.DateTimeFormat(LOCALE, { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });
// The months of the chart: short under the bars, long in their titles.
const MONTH_SHORT = new Intl.DateTimeFormat(LOCALE, { month: 'short' });
const MONTH_LONG = new Intl.DateTimeFormat(LOCALE, { month: 'long', year: 'numeric' });
const ISO_DAY = /^\d{4}-\d{2}-\d{2}$/;
const DATE_TEXTS = new Map();
const NUMBER_TEXTS = new Map();
const NUMBER_TEXTS_MAX = 20000;
const MARKUP_CHARS = /[&<>"']/;
const MARKUP_CHARS_ALL = /[&<>"']/g;
const ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

// Anything that is not a non-zero number counts as 0: a damaged or hand-edited
// record then shows zero instead of breaking a page. (NaN and -0 are falsy.)
function num(value) {
  if (typeof value === 'object' && value !== null) return objectNumber(value);
  const n = Number(value);
  return n ? n : 0;
}

// A hand-edited value such as {"valueOf": 1} makes Number() throw; it counts as 0.
function objectNumber(value) {
  try { return num(Number(value)); } catch { return 0; }
}

// The text form of any stored value. Objects show as their JSON text: String() gives
// "[object Object]" for them, and throws for one that carries a "toString" key.
function textOf(value) {
  if (value === null || value === undefined) return '';
  if (typeof value !== 'object') return String(value);
  try { return JSON.stringify(value); } catch { return ''; }
}




// A long log repeats the same few hundred amounts: each is formatted once (as dates
// are below). The cache is emptied when it grows large, so odd data cannot swell it.
function localeNumber(value) {
  const n = num(value);
  let text = NUMBER_TEXTS.get(n);
  if (text === undefined) {
    if (NUMBER_TEXTS.size >= NUMBER_TEXTS_MAX) NUMBER_TEXTS.clear();
    NUMBER_TEXTS.set(n, (text = NUMBER_FORMAT.format(n)));
  }
  return text;
}

// Bags, costs and amounts are kept to two decimals, as paisa are.
function twoDecimals(value) {
  return Math.round(value * 100) / 100;
}

function money(value) { return localeNumber(value) + ' ৳'; }
function kg(value) { return localeNumber(value) + ' কেজি'; }
function pcs(value) { return localeNumber(value) + ' পিস'; }



function uid(prefix) {
  const time = Date.now().toString(36);
  const tail = Math.random().toString(36).slice(2, 7);
  return prefix + '-' + time + '-' + tail;
}

// Read as local midnight and formatted in the same zone, so the day shown is the
// day stored in every time zone.
// A text that is not a date is shown as it stands, escaped: every caller puts the
// result straight into markup, and a restored file may hold anything in a date.
function fmtDate(value) {
  if (!value) return '';
  const text = textOf(value);
  if (!ISO_DAY.test(text)) return esc(text);
  // A long log repeats the same few thousand days; formatting each once keeps
  // drawing it linear in the rows with a small constant.
  let shown = DATE_TEXTS.get(text);
  if (shown === undefined) DATE_TEXTS.set(text, (shown = formatDay(text)));
  return shown;
}


function formatDay(text) {
  const day = new Date(text + 'T00:00:00');
  // The browser rolls an impossible day such as 2026-02-30 over into March;
  // such a text is not a date.
  if (isNaN(day.getTime()) || day.getDate() !== Number(text.slice(8))) return esc(text);
  return DATE_FORMAT.format(day);
}

function esc(value) {
  const text = textOf(value);
  return MARKUP_CHARS.test(text) ? text.replace(MARKUP_CHARS_ALL, (c) => ESCAPES[c]) : text;
}

function sum(list, pick) {
  let total = 0;
  for (const item of list) total += num(pick(item));
  return total;
}
