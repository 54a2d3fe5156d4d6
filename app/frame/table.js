/* Long tables. A list is drawn as one leading table (the header and the first block of
   rows) and further blocks of rows, each its own table that the browser lays out only
   when it comes into view (content-visibility: auto does not apply to table row
   groups). alignTableBlocks gives every block the leading table's column widths, so
   the whole reads as one table.

   A list longer than one slice shows its first screen at once and fills in the rest in
   slices, one task each, so the page answers input while a ten-year log is drawn. The
   page is still drawn whole from `state` on every change: a newer redraw cancels a
   fill under way. Once a fill is done every row is in the document, so the browser's
   find sees them all; printing completes the fill first. */

const ROWS_PER_BLOCK = 100;
// Up to this many rows a table is drawn whole at once, as a short list always was.
const ROWS_DRAWN_AT_ONCE = 1000;
// The rows drawn at once when a long list is filled: more than a screen holds, and
// enough for the leading table's columns to take the widths every block copies.
const FIRST_SCREEN_ROWS = 50;
// What one slice of a fill takes at the least: under the 50 ms in which a person feels
// a stall, with room for the last block and a garbage collection, and long enough that
// the frames drawn between slices cost little.
const SLICE_MS = 30;

let fillsToStart = [];
let fills = [];
let fillRun = 0;
let fillWaiters = [];

// columns: [header, (record) => cell markup, class of the cell or (record) => class].
// Colour and weight go on the cell itself: a long list has tens of thousands of
// rows, and every element fewer per row is parsed faster. rowClass, when given, gives
// a row a class of its own (or none, for ''). A page that holds several lists sets
// drawnAtOnce and firstRows lower, so that their rows together stay within one quick
// drawing: a table's layout costs about a millisecond a row on a farm's PC.
function table(records, columns, rowClass, { drawnAtOnce = ROWS_DRAWN_AT_ONCE, firstRows = FIRST_SCREEN_ROWS } = {}) {
  const head = columns.map(([header]) => `<th>${header}</th>`).join('');
  const rows = rowMaker(columns, rowClass);
  const leadTable = (count) => `<table><thead><tr>${head}</tr></thead><tbody>${rows(records, 0, count)}</tbody></table>`;
  if (records.length <= ROWS_PER_BLOCK) return `<div class="tablewrap">${leadTable(ROWS_PER_BLOCK)}</div>`;
  if (records.length <= drawnAtOnce) {
    return `<div class="tablewrap blocked">${leadTable(ROWS_PER_BLOCK)}${blocks(rows, records, ROWS_PER_BLOCK, records.length)}</div>`;
  }
  fillsToStart.push({ rows, records, next: firstRows, group: null, slices: 0, groupSlices: 0 });
  return `<div class="tablewrap blocked" data-fill="${fillsToStart.length - 1}">${leadTable(firstRows)}</div>`;
}

// A part of a page below its first screen, drawn in the first slice after that screen
// is painted, its own long tables filling on from there: a page of several lists under
// a screen of cards shows its top at once.
function belowFirstScreen(makeHtml) {
  fillsToStart.push({ later: makeHtml });
  return `<div data-fill="${fillsToStart.length - 1}"></div>`;
}

// A list under a page's first screen: drawn once that screen is painted, from a short
// lead, and past one block filled in slices, so that a page of several lists stays quick.
function tableBelowFirstScreen(records, columns, rowClass) {
  return belowFirstScreen(() => table(records, columns, rowClass, { drawnAtOnce: ROWS_PER_BLOCK, firstRows: 15 }));
}

function drawLater(fill) {
  fills.shift();
  fillsToStart = [];
  fill.wrap.innerHTML = fill.later();
  const inner = fillsToStart.map((f, n) => ({ ...f, wrap: fill.wrap.querySelector(`[data-fill="${n}"]`) })).filter((f) => f.wrap);
  fillsToStart = [];
  alignTableBlocks(byId('content'));
  fills.unshift(...inner);
}

function rowMaker(columns, rowClass) {
  const open = columns.map(([, , cls]) => (typeof cls === 'string' ? `<td class="${cls}">` : cls ? null : '<td>'));
  return (records, from, to) => {
    let html = '';
    for (let r = from; r < to && r < records.length; r++) {
      const record = records[r];
      const cls = rowClass ? rowClass(record) : '';
      html += cls ? `<tr class="${cls}">` : '<tr>';
      for (let i = 0; i < columns.length; i++) {
        const [, cell, cls] = columns[i];
        html += (open[i] ?? `<td class="${cls(record)}">`) + cell(record) + '</td>';
      }
      html += '</tr>';
    }
    return html;
  };
}

function blocks(rows, records, from, to) {
  let html = '';
  for (let i = from; i < to; i += ROWS_PER_BLOCK) {
    html += `<div class="rowblock"><table><tbody>${rows(records, i, Math.min(i + ROWS_PER_BLOCK, to))}</tbody></table></div>`;
  }
  return html;
}

// The content area to draw into. Taking apart a page of tens of thousands of rows
// costs more than drawing the next first screen, so such a page only turns
// transparent (hiding it, even with display: none, walks every row it holds) and a
// fresh, empty content area is put before it. Once that screen is painted, the old
// page is hidden and taken apart a slice at a time: removing it whole would block
// input for as long.
let contentIsLong = false;

function freshContent() {
  const old = byId('content');
  if (!contentIsLong) return old;
  contentIsLong = false;
  const fresh = old.cloneNode(false);
  old.removeAttribute('id');
  old.style.opacity = '0';
  old.before(fresh);
  requestAnimationFrame(() => setTimeout(() => {
    old.style.display = 'none';
    takeApart(old, [...old.querySelectorAll('.rowblock')]);
  }, 0));
  return fresh;
}

function takeApart(old, parts) {
  const began = performance.now();
  while (parts.length && performance.now() - began < SLICE_MS) parts.pop().remove();
  if (parts.length) setTimeout(() => takeApart(old, parts), 0);
  else old.remove();
}

// Called by renderPage before the renderer: whatever an older drawing left unfilled
// is dropped with it.
function cancelFills() {
  fillRun++;
  fillsToStart = [];
  fills = [];
}

// Called by renderPage once the renderer's markup is in the document: aligns the
// blocks and starts the fills.
function startFills(root) {
  fills = fillsToStart.map((fill, n) => ({ ...fill, wrap: root.querySelector(`[data-fill="${n}"]`) }))
    .filter((fill) => fill.wrap);
  fillsToStart = [];
  if (!fills.length) {
    alignTableBlocks(root);
    fillsDone();
    return;
  }
  contentIsLong = true;
  // A long list is laid out and its columns measured once, in the frame that paints
  // its first screen, not in the task that drew it; the first slice follows that paint.
  const run = fillRun;
  requestAnimationFrame(() => {
    if (run !== fillRun) return;
    alignTableBlocks(root);
    nextSlice(run);
  });
}

// A fresh task for every slice: input and painting get their turn in between.
const sliceChannel = new MessageChannel();
let sliceTask = null;
sliceChannel.port1.onmessage = () => {
  // A message of a cancelled fill may still be queued: each message runs at most the
  // one task that is due.
  const task = sliceTask;
  sliceTask = null;
  task?.();
};

function nextSlice(run) {
  sliceTask = () => fillSlice(run);
  sliceChannel.port2.postMessage(0);
}

// Adds blocks until the slice has taken SLICE_MS: a block is a few milliseconds, so a
// slice ends close to it however fast the PC is, and a block slowed by garbage
// collection ends its slice early.
function fillSlice(run) {
  if (run !== fillRun) return;
  const began = performance.now();
  while (fills.length && performance.now() - began < SLICE_MS) {
    if (fills[0].later) drawLater(fills[0]); else addBlock(fills[0]);
  }
  if (fills.length) {
    if (!fills[0].later) endSlice(fills[0]);
    nextSlice(run);
  } else {
    fillsDone();
  }
}

// Blocks are filled into a group that rendering skips (content-visibility: hidden), so
// the frames drawn between slices have nothing to lay out or paint. A group is shown
// once it holds as many slices as every group before it: the rows below the first
// screen come at once, and the whole list in a handful of layouts.
function addBlock(fill) {
  fill.group ??= rowGroup(fill.wrap);
  const to = Math.min(fill.next + ROWS_PER_BLOCK, fill.records.length);
  fill.group.insertAdjacentHTML('beforeend', blocks(fill.rows, fill.records, fill.next, to));
  fill.next = to;
  if (to < fill.records.length) return;
  showGroup(fill);
  fills.shift();
}

function rowGroup(wrap) {
  const group = document.createElement('div');
  group.className = 'rowgroup filling';
  wrap.append(group);
  return group;
}

function endSlice(fill) {
  fill.groupSlices++;
  fill.slices++;
  if (fill.groupSlices * 2 > fill.slices) {
    showGroup(fill);
    fill.groupSlices = 0;
  }
}

function showGroup(fill) {
  fill.group?.classList.remove('filling');
  fill.group = null;
}

// Draws at once whatever is still to fill: before printing, and for whoever needs
// every row now.
function completeFills() {
  while (fills.length) {
    const fill = fills[0];
    if (fill.later) {
      drawLater(fill);
      continue;
    }
    (fill.group ?? fill.wrap).insertAdjacentHTML('beforeend', blocks(fill.rows, fill.records, fill.next, fill.records.length));
    showGroup(fill);
    fills.shift();
  }
  fillRun++;
  fillsDone();
}

// Resolves once the page on screen holds every row (a redraw on the way only moves
// that moment on).
function whenFilled() {
  return fills.length || fillsToStart.length ? new Promise((resolve) => fillWaiters.push(resolve)) : Promise.resolve();
}

function fillsDone() {
  const waiters = fillWaiters;
  fillWaiters = [];
  for (const resolve of waiters) resolve();
}

// Measures the leading table's columns once and hands the widths to every block
// through one style rule, so no block has to be laid out for it.
function alignTableBlocks(root) {
  const rules = [];
  root.querySelectorAll('.blocked').forEach((wrap, n) => {
    wrap.dataset.blocks = n;
    const lead = wrap.querySelector('table');
    const cells = lead.tBodies[0].rows[0]?.cells || lead.tHead.rows[0].cells;
    const scope = `.blocked[data-blocks="${n}"] .rowblock`;
    rules.push(`${scope} table{width:${lead.getBoundingClientRect().width}px}`);
    [...cells].forEach((cell, i) => rules.push(`${scope} td:nth-child(${i + 1}){width:${cell.getBoundingClientRect().width}px}`));
  });
  let sheet = byId('blockWidths');
  if (!sheet) {
    sheet = document.createElement('style');
    sheet.id = 'blockWidths';
    document.head.appendChild(sheet);
  }
  sheet.textContent = rules.join('\n');
}

window.addEventListener('resize', () => alignTableBlocks(byId('content')));
window.addEventListener('beforeprint', completeFills);
