/* What every register page shares: the page-head button, the table or the cards,
   the row buttons and the dialog that edits one record. A page only describes its
   columns and inputs. Buttons carry data attributes, never inline script, so that
   no record text can reach code; one listener serves them all. */

function addButton(form, label) {
  return `<button type="button" class="primary" data-form="${form}">${label}</button>`;
}

function editButton(form, record) {
  return `<button type="button" class="secondary" data-form="${form}" data-id="${esc(record.id)}">সম্পাদনা</button>`;
}

function deleteButton(list, record) {
  return `<button type="button" class="danger" data-del="${list}" data-id="${esc(record.id)}">মুছুন</button>`;
}

function rowButtons(form, list, record) {
  return editButton(form, record) + ' ' + deleteButton(list, record);
}

// Rows per block of a long table. A long list is drawn as one leading table (the
// header and the first block) and further blocks of rows, each its own table that the
// browser lays out only when it comes into view (content-visibility: auto does not
// apply to table row groups). alignTableBlocks gives every block the leading table's
// column widths, so the whole reads as one table; find and print see every row.
const ROWS_PER_BLOCK = 100;

// columns: [header, (record) => cell markup, class of the cell or (record) => class].
// Colour and weight go on the cell itself: a long list has tens of thousands of
// rows, and every element fewer per row is parsed faster.
function table(records, columns) {
  const head = columns.map(([header]) => `<th>${header}</th>`).join('');
  const open = columns.map(([, , cls]) => (typeof cls === 'string' ? `<td class="${cls}">` : cls ? null : '<td>'));
  const rows = records.map((record) => {
    let row = '<tr>';
    for (let i = 0; i < columns.length; i++) {
      const [, cell, cls] = columns[i];
      row += (open[i] ?? `<td class="${cls(record)}">`) + cell(record) + '</td>';
    }
    return row + '</tr>';
  });
  const lead = `<table><thead><tr>${head}</tr></thead><tbody>${rows.slice(0, ROWS_PER_BLOCK).join('')}</tbody></table>`;
  if (rows.length <= ROWS_PER_BLOCK) return `<div class="tablewrap">${lead}</div>`;
  const blocks = [];
  for (let i = ROWS_PER_BLOCK; i < rows.length; i += ROWS_PER_BLOCK) {
    blocks.push(`<div class="rowblock"><table><tbody>${rows.slice(i, i + ROWS_PER_BLOCK).join('')}</tbody></table></div>`);
  }
  return `<div class="tablewrap blocked">${lead}${blocks.join('')}</div>`;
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

function cards(records, card) {
  return `<div class="cards-list">${records.map(card).join('')}</div>`;
}

function actionRow(html) {
  return `<div class="actionrow" style="margin-top:8px">${html}</div>`;
}

function onRegisterClick(event) {
  if (!started) return;
  const target = event.target.closest('[data-form], [data-del]');
  if (!target) return;
  const id = target.hasAttribute('data-id') ? target.dataset.id : undefined;
  if (target.dataset.form) openDialog(target.dataset.form, id);
  else del(target.dataset.del, id);
}

// One input of a record dialog. type: 'text' | 'number' | 'date', or a list of options.
function recordInput(label, key, type = 'text', full = false) {
  return { label, key, type, full };
}

function inputMarkup(input, value) {
  const extra = input.full ? 'full' : '';
  return Array.isArray(input.type)
    ? selectField(input.label, input.key, input.type, value, extra)
    : field(input.label, input.key, value, input.type, extra);
}

// Opens the dialog for a new record (no id) or for the stored record with that id.
// The saved record is a copy of the old one with the dialog's keys written over it,
// so keys the dialog does not know survive.
function recordDialog({ list, prefix, id, titles: [titleNew, titleEdit], defaults, inputs }) {
  const stored = id === undefined ? undefined : state[list].find((r) => r?.id === id);
  const record = stored || defaults();
  const html = inputs.map((input) => inputMarkup(input, record[input.key])).join('');
  modal(stored ? titleEdit : titleNew, html, (form) => {
    // Built from the record as stored now: another window may have changed it.
    const now = stored && state[list].find((r) => r?.id === id);
    const next = { ...(now || record) };
    for (const input of inputs) {
      const value = form.get(input.key);
      next[input.key] = input.type === 'number' ? num(value) : value;
    }
    if (next.id === undefined) next.id = uid(prefix);
    upsert(list, next);
  });
}

document.addEventListener('click', onRegisterClick);
window.addEventListener('resize', () => alignTableBlocks(byId('content')));
