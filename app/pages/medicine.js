/* Medicine and lime. Stock and use are free texts with their own units; the cost
   enters no total. An entry for every pond is shared by the crops of its day. */

function renderMedicine(el) {
  setActions(addButton('medicineForm', '+ ঔষধ/চুন যোগ'));
  el.innerHTML = cards(records('medicine'), (m) => `<div class="stock-card">
    <b>${esc(m.name)}</b>
    <div class="small" style="margin-top:7px">মজুত ${esc(m.stock)} • প্রয়োগ ${esc(m.used)}</div>
    <div class="small">${fmtDate(m.date)} • ${esc(m.pond)}</div>
    <div style="color:var(--amber);font-weight:700;margin-top:5px">${money(m.cost)}</div>
    ${actionRow(rowButtons('medicineForm', 'medicine', m))}
  </div>`);
}

function medicineForm(id) {
  recordDialog({
    list: 'medicine', prefix: 'M', id, titles: ['ঔষধ/চুন যোগ', 'ঔষধ/চুন সম্পাদনা'],
    defaults: () => ({ name: '', stock: '', used: '', date: today(), pond: '', cost: 0 }),
    inputs: [
      recordInput('নাম', 'name'),
      recordInput('মজুত', 'stock'),
      recordInput('প্রয়োগ', 'used'),
      recordInput('তারিখ', 'date', 'date'),
      recordInput('পুকুর', 'pond', 'text', false, () => [...pondNames(), ALL_PONDS]),
      recordInput('খরচ', 'cost', 'number'),
    ],
    added: { html: medicineToBookBox(), step: writeMedicineExpense },
  });
}

// A new entry's cost also goes into the expense book, unless the owner unticks it. Crop
// costs count the entry itself, and the category stays outside the shared costs, so the
// cost is counted once.
function medicineToBookBox() {
  return '<div class="field full checkfield"><label><input type="checkbox" name="toBook" checked> খরচ বইয়েও লিখুন</label></div>';
}

// Written the way the specified dialog writes: a save no copy takes keeps it in memory.
function writeMedicineExpense(form, entry) {
  if (!form.get('toBook') || num(entry.cost) <= 0) return;
  state.expenses.unshift({
    id: uid('E'), date: entry.date, category: 'ঔষধ/চুন', title: 'ঔষধ/চুন — ' + textOf(entry.name), amount: num(entry.cost), note: textOf(entry.pond),
  });
}
