/* What every register page shares: the page-head button, the table or the cards,
   the row buttons and the dialog that edits one record. A page only describes its
   columns and inputs. Its buttons are wired as every button is (frame/actions.js). */

function addButton(form, label) {
  return actionButton(form, label, 'primary');
}

function editButton(form, record) {
  return actionButton(form, 'সম্পাদনা', 'secondary', record);
}

function deleteButton(list, record) {
  return `<button type="button" class="danger" data-action="del" data-list="${list}" data-id="${esc(record.id)}">মুছুন</button>`;
}

function rowButtons(form, list, record) {
  return editButton(form, record) + ' ' + deleteButton(list, record);
}

// A cancelled sale, collection, purchase or payment keeps its row, muted (a sale's amounts struck through),
// with the tag in place of the button.
function cancelAction(form, record) {
  return isCancelled(record) ? '<span class="tag cancelled-tag">বাতিল</span>'
    : actionButton(form, 'বাতিল', 'danger', record);
}

function cards(records, card) {
  return `<div class="cards-list">${records.map(card).join('')}</div>`;
}

function actionRow(html) {
  return `<div class="actionrow" style="margin-top:8px">${html}</div>`;
}

// One input of a record dialog. type: 'text' | 'number' | 'date', or a list of options.
// suggestions: a function giving texts offered under a free-text input.
function recordInput(label, key, type = 'text', full = false, suggestions = null) {
  return { label, key, type, full, suggestions };
}

function inputMarkup(input, value) {
  const extra = input.full ? 'full' : '';
  return Array.isArray(input.type)
    ? selectField(input.label, input.key, input.type, value, extra)
    : field(input.label, input.key, value, input.type, extra, { suggestions: input.suggestions?.(), optional: input.optional });
}

// The ponds' names, offered where a pond is typed as free text.
function pondNames() {
  return records('ponds').map((p) => p.name);
}

// Opens the dialog for a new record (no id) or for the stored record with that id.
// The saved record is a copy of the old one with the dialog's keys written over it,
// so keys the dialog does not know survive. An edit writes only the inputs the owner
// changed, onto the record as stored when it saves: a due, a total or a stock moved by
// another window meanwhile stays as that window left it. missing: the refusal when the
// record was deleted meanwhile; check(record): a refusal of the list's own.
// undoable: a list this project added, whose failed save puts memory back; the specified
// lists keep a change no copy took in memory, as they always have. added: markup and a
// step of the new record's dialog only (step(form, record) runs in the same save).
// edited(before, after): a step of an edit's save; what it returns is added to the notice.
// named: the record is known by its name, so a name that shows nothing is refused.
function recordDialog({ list, prefix, id, titles: [titleNew, titleEdit], defaults, inputs, missing = 'তথ্য পাওয়া যায়নি', check, undoable = false, added, edited, named = false }) {
  const stored = id === undefined ? undefined : records(list).find((r) => r.id === id);
  const record = stored || defaults();
  const html = inputs.map((input) => inputMarkup(input, record[input.key])).join('') + (stored ? '' : added?.html ?? '');
  modal(stored ? titleEdit : titleNew, html, (form) => {
    const now = stored && records(list).find((r) => r.id === id);
    if (stored && !now) throw new Error(missing);
    const next = { ...(now || record) };
    for (const input of inputs) {
      const value = form.get(input.key);
      if (stored && value === opened.get(input.key) && showedStored(input.key)) continue;
      next[input.key] = input.type === 'number' ? num(value) : value;
    }
    if (named && !nameKey(next.name)) throw new Error('নাম দিন');
    finiteFigures(next);
    check?.(next);
    if (next.id === undefined) next.id = uid(prefix);
    if (undoable) upsert(list, next); else keepRecord(list, next);
    if (!stored) added?.step(form, next);
    else return edited?.(now, next);
  });
  const opened = new FormData(byId('modalForm'));
  // An input that could not show the stored value (a category no option has) saves what
  // it shows, as it always has.
  const showedStored = (key) => opened.get(key) === textOf(record[key]);
}

